#!/usr/bin/env bash
# The browser build's programs under node give what the native ones give:
# the run-time files byte for byte, and for every committed key script the
# same exit status, the same trace and the same pictures pixel for pixel.
# Usage: wasm_runner.sh NATIVE_BUILD WEB_BUILD
set -u
native=$(cd "${1:?usage: wasm_runner.sh NATIVE_BUILD WEB_BUILD}" && pwd)
web=$(cd "${2:?usage: wasm_runner.sh NATIVE_BUILD WEB_BUILD}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() {  # what, then the command that passes
    local what=$1
    shift
    if "$@"; then passed=$((passed + 1)); else echo "FAIL: $what"; failed=$((failed + 1)); fi
}

for file in EGAVGA.BGI TRIP.CHR; do
    check "bgi/$file differs from the native one" cmp -s "$native/bgi/$file" "$web/bgi/$file"
done

same_pictures() {  # native_dir wasm_dir
    local shot differing
    for shot in "$1"/*.png; do
        [ -e "$shot" ] || continue
        differing=$(compare -metric AE "$shot" "$2/$(basename "$shot")" null: 2>&1) || true
        [ "$differing" = 0 ] || { echo "$(basename "$shot"): $differing pixels differ"; return 1; }
    done
    [ "$(ls "$1")" = "$(ls "$2")" ]
}

for script in "$root"/tests/flows/scripts/*.txt; do
    name=$(basename "$script" .txt)
    (cd "$native" && ./zoltbikes-headless --script "$script" --out "$work/native/$name" >/dev/null 2>&1)
    native_status=$?
    (cd "$web" && node zoltbikes-headless.js --script "$script" --out "$work/wasm/$name" >/dev/null 2>&1)
    wasm_status=$?
    check "$name: exit status $wasm_status, native $native_status" [ "$wasm_status" = "$native_status" ]
    check "$name: traces differ" cmp -s "$work/native/$name/trace.txt" "$work/wasm/$name/trace.txt"
    check "$name: pictures differ" same_pictures "$work/native/$name" "$work/wasm/$name"
done
echo "wasm_runner: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
