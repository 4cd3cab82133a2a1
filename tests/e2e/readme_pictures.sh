#!/bin/bash
# The README's pictures still show the screens as they are: each is made
# again from its script and compared pixel by pixel with the committed one.
# After a screen changes on purpose: tools/make-readme-pictures.sh
set -u
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
ZOLT_PICTURES_DIR="$fresh" "$root/tools/make-readme-pictures.sh" "$build" >/dev/null || exit 1
failures=0
for committed in "$root"/docs/pictures/*.png; do
  name=$(basename "$committed")
  differing=$(compare -metric AE "$committed" "$fresh/$name" null: 2>&1) || true
  if [ "$differing" != 0 ]; then
    echo "FAIL: $name differs in $differing pixels; run tools/make-readme-pictures.sh if the change is meant"
    failures=$((failures + 1))
  fi
done
count=$(ls "$root"/docs/pictures/*.png | wc -l)
echo "$((count - failures)) passed, $failures failed"
[ $failures -eq 0 ]
