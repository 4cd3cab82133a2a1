#!/bin/bash
# Install and uninstall: the game, its bgi/ files, the launcher and the
# desktop entry land under the prefix, the launcher starts the game in its
# data directory from anywhere, and uninstall removes every file again.
set -u
build=$(cd "$1" && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "install"
for file in bin/zoltbikes lib/zoltbikes/zoltbikes lib/zoltbikes/bgi/EGAVGA.BGI \
            lib/zoltbikes/bgi/TRIP.CHR lib/zoltbikes/NOTICE share/applications/zoltbikes.desktop; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done

# Without a display the game stops at its first drawing call; what it says
# on standard error shows whether it found its bgi/ files first.
(cd / && env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy "$prefix/bin/zoltbikes" \
   >"$prefix/out.txt" 2>"$prefix/err.txt")
status=$?
[ $status -eq 1 ] || fail "launcher without a display: exit status $status"
grep -q "BGI Error: Graphics not initialized (use InitGraph)" "$prefix/out.txt" ||
  fail "launcher: no BGI message"
grep -qi "bgi" "$prefix/err.txt" && fail "launcher: run-time files not found: $(cat "$prefix/err.txt")"

cp "$build/install_manifest.txt" "$prefix/manifest.txt"
cmake --build "$build" --target uninstall >/dev/null || fail "uninstall"
left=$(find "$prefix" -type f ! -name '*.txt')
[ -z "$left" ] || fail "left after uninstall: $left"

[ $failures -eq 0 ] && echo "install and uninstall: passed"
