#!/usr/bin/env bash
# The window program under a virtual X server, started by its path from
# another directory (so it finds bgi/ beside itself): it opens one window
# titled ZoltBikes, shows the title screen, and "q" ends it with exit code 0.
# Usage: sdl_window.sh BUILD_DIR (the directory that holds zoltbikes and bgi/).
set -u
build=$(cd "${1:?usage: sdl_window.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
source "$(dirname "$0")/support/window.sh"
trap stop_window_test EXIT

start_xvfb
cd "$work" || fail "no scratch directory"
started=$(date +%s%N)
start_game "$build/zoltbikes"
wait_for_window
echo "window after $(ms_since "$started") ms"
wait_for_title
echo "picture after $(ms_since "$started") ms"
title_settled || fail "the title never settled"
xwd -root -silent | convert xwd:- "$build/sdl_window.png"
quit_with_q
[ -s "$work/game.out" ] || [ -s "$work/game.err" ] && fail "printed something"
echo "sdl_window: 1 passed, 0 failed"
