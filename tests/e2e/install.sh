#!/bin/bash
# Install and uninstall: the game, the runner, their bgi/ files, the example
# bots, the launchers, the desktop entry, the icon and the manual pages land
# under the prefix, the manual names the files there, the launchers start the
# game and the runner from anywhere, the game with a bot named from where the
# player is, and uninstall removes every file and directory again.
set -u
build=$(cd "$1" && pwd)
work=$(mktemp -d)
prefix="$work/prefix"
source "$(dirname "$0")/support/window.sh"
source "$(dirname "$0")/support/installed_runner.sh"
trap stop_window_test EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "install"
for file in bin/zoltbikes bin/zoltbikes-headless lib/zoltbikes/zoltbikes lib/zoltbikes/zoltbikes-headless \
            lib/zoltbikes/bgi/EGAVGA.BGI lib/zoltbikes/bgi/TRIP.CHR lib/zoltbikes/NOTICE \
            lib/zoltbikes/bots/tiny_bot.py lib/zoltbikes/bots/strong_bot.py \
            share/applications/zoltbikes.desktop share/icons/hicolor/scalable/apps/zoltbikes.svg \
            share/man/man6/zoltbikes.6.gz share/man/man6/zoltbikes-headless.6.gz; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done

grep -q '^Exec=zoltbikes --computer 2$' "$prefix/share/applications/zoltbikes.desktop" ||
  fail "desktop entry: no action against the computer"

for place in bgi/ bots/; do
  zcat "$prefix/share/man/man6/zoltbikes.6.gz" | grep -qxF ".I $prefix/lib/zoltbikes/$place" ||
    fail "the manual page's FILES do not name $prefix/lib/zoltbikes/$place"
done
check_installed_runner "$prefix/bin/zoltbikes-headless" "$build"

# Nothing on standard error: the launcher's game found its bgi/ files.
start_xvfb
cd / && start_game "$prefix/bin/zoltbikes" && wait_for_title && quit_with_q
[ -s "$work/game.err" ] && fail "the launched game said: $(cat "$work/game.err")"

# A bot named by a path relative to where the player started the game, here
# the installed example bot copied there: it steers (its turns are in the
# recording) and nothing is said about it.
mkdir -p "$work/player/mine"
cp "$prefix/lib/zoltbikes/bots/tiny_bot.py" "$work/player/mine/"
cd "$work/player" &&
  start_game "$prefix/bin/zoltbikes" --computer 1 --bot 2:'python3 mine/tiny_bot.py' --record played.txt &&
  wait_for_title
for _ in $(seq 150); do
  grep -q '^botkey ' "$work/player/played.txt" 2>/dev/null && break
  game_ended && break
  xdotool mousemove --window "$window" 20 20 windowfocus --sync "$window" key space 2>/dev/null
  sleep 0.2
done
grep -q '^botkey ' "$work/player/played.txt" || fail "the bot never steered: $(cat "$work/game.err")"
kill "$game" && wait "$game"
game=""
grep -v '^zoltbikes: recording to ' "$work/game.err" | grep . && fail "the game with a bot said more"

cmake --build "$build" --target uninstall >/dev/null || fail "uninstall"
left=$(find "$prefix" 2>/dev/null)
[ -z "$left" ] || fail "left after uninstall: $left"

[ $failures -eq 0 ] && echo "install and uninstall: passed"
