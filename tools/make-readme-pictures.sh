#!/usr/bin/env bash
# Makes the README's pictures: runs every key script in docs/scripts/ through
# zoltbikes-headless and writes each shot as docs/pictures/NAME.png. The
# 640x200 play pictures are stretched to 640x480, as a 4:3 monitor shows
# them. Usage: tools/make-readme-pictures.sh [BUILD_DIR] (default: build),
# building the runner there first if needed. ZOLT_PICTURES_DIR writes the
# pictures elsewhere (the test that keeps the committed ones true does).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$root/build}" && cd "${1:-$root/build}" && pwd)
source "$root/tools/ensure-packages.sh"
ensure_packages "${game_packages[@]}" libpng-dev imagemagick

[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target zoltbikes-headless bgi_files >/dev/null

shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
pictures="${ZOLT_PICTURES_DIR:-$root/docs/pictures}"
mkdir -p "$pictures"
rm -f "$pictures"/*.png
cd "$build"  # where bgi/ is
for script in "$root"/docs/scripts/*.txt; do
  name=$(basename "$script" .txt)
  ./zoltbikes-headless --script "$script" --out "$shots/$name"
  rm "$shots/$name/trace.txt"
done
for shot in "$shots"/*/*.png; do
  stretch=()
  [ "$(identify -format %h "$shot")" = 200 ] && stretch=(-scale 100%x240%)
  # Stripped of dates and the like, so that unchanged screens give unchanged files.
  convert "$shot" "${stretch[@]}" -strip "$pictures/$(basename "$shot")"
  echo "docs/pictures/$(basename "$shot")"
done
