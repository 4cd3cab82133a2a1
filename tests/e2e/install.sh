#!/bin/bash
# Install and uninstall: the game, its bgi/ files, the launcher, the desktop
# entry, the icon and the manual page land under the prefix, the launcher
# starts the game from anywhere, and uninstall removes every file again.
set -u
build=$(cd "$1" && pwd)
work=$(mktemp -d)
prefix="$work/prefix"
source "$(dirname "$0")/support/window.sh"
trap stop_window_test EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "install"
for file in bin/zoltbikes lib/zoltbikes/zoltbikes lib/zoltbikes/bgi/EGAVGA.BGI \
            lib/zoltbikes/bgi/TRIP.CHR lib/zoltbikes/NOTICE share/applications/zoltbikes.desktop \
            share/icons/hicolor/scalable/apps/zoltbikes.svg share/man/man6/zoltbikes.6.gz; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done

grep -q '^Exec=zoltbikes --computer 2$' "$prefix/share/applications/zoltbikes.desktop" ||
  fail "desktop entry: no action against the computer"

# Nothing on standard error: the launcher's game found its bgi/ files.
start_xvfb
cd / && start_game "$prefix/bin/zoltbikes" && wait_for_title && quit_with_q
[ -s "$work/game.err" ] && fail "the launched game said: $(cat "$work/game.err")"

cmake --build "$build" --target uninstall >/dev/null || fail "uninstall"
left=$(find "$prefix" -type f)
[ -z "$left" ] || fail "left after uninstall: $left"

[ $failures -eq 0 ] && echo "install and uninstall: passed"
