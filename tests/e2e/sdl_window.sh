#!/usr/bin/env bash
# The window program under a virtual X server: it opens one window titled
# ZoltBikes, shows the title screen, and "q" ends it with exit code 0.
# Usage: sdl_window.sh BUILD_DIR (the directory that holds zoltbikes and bgi/).
set -u
build=$(cd "${1:?usage: sdl_window.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
xvfb=""
game=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    cat "$work/game.out" "$work/game.err" 2>/dev/null
    exit 1
}
# Polls `command` every 0.1 s for at most `tenths` tries.
poll() {
    local tenths=$1
    shift
    for _ in $(seq "$tenths"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
ms_since() { echo $((($(date +%s%N) - $1) / 1000000)); }

# Xvfb picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
poll 100 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"

cd "$build" || fail "no build directory"
started=$(date +%s%N)
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null ./zoltbikes >"$work/game.out" 2>"$work/game.err" &
game=$!

find_window() { window=$(xdotool search --name '^ZoltBikes$' 2>/dev/null | head -1); [ -n "$window" ]; }
poll 100 find_window || fail "no window titled ZoltBikes"
echo "window after $(ms_since "$started") ms"

# The screen is black until the title screen has been drawn and presented.
lit() {
    xwd -root -silent | convert xwd:- "$work/screen.png" &&
        [ "$(convert "$work/screen.png" -format '%[fx:maxima>0]' info:)" = 1 ]
}
poll 100 lit || fail "the window stayed black"
echo "picture after $(ms_since "$started") ms"
sleep 1
xwd -root -silent | convert xwd:- "$build/sdl_window.png"

# A key typed while the title is still being drawn is thrown away, as it
# should be; on a loaded machine that can take longer, so q is typed again.
ended() { ! kill -0 "$game" 2>/dev/null; }
for _ in $(seq 10); do
    xdotool mousemove --window "$window" 20 20 windowfocus --sync "$window" key q
    poll 10 ended && break
done
ended || fail "still running after q"
wait "$game"
status=$?
game=""
[ "$status" -eq 0 ] || fail "exit code $status after q"
echo "sdl_window: 1 passed, 0 failed"
