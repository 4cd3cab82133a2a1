#!/usr/bin/env bash
# The window's first size on common desktops, under a virtual X server of
# each size: it opens as large as fits comfortably (the largest 4:3 within
# 85 % of the screen, twice 640x480 where that is near), and the title screen
# fills it at 4:3: the title's lit part has the golden picture's shape. With
# --scale integer, a window between factors shows the factors nearest 4:3.
# Usage: window_sizes.sh BUILD_DIR (the directory that holds zoltbikes and bgi/).
set -u
build=$(cd "${1:?usage: window_sizes.sh BUILD_DIR}" && pwd)
goldens=$(cd "$(dirname "$0")/../goldens" && pwd)
work=$(mktemp -d)
source "$(dirname "$0")/support/window.sh"
trap stop_window_test EXIT
failures=0
fail() { echo "FAIL: $*"; cat "$work/game.err" 2>/dev/null; failures=$((failures + 1)); }

# The lit part's size in a picture: "WIDTH HEIGHT" (the smooth scaling's
# softened edges not counted).
lit_size() { convert "$1" -fuzz 20% -format '%@' info: | sed 's/^\([0-9]*\)x\([0-9]*\)+.*/\1 \2/'; }

read -r golden_width golden_height <<<"$(lit_size "$goldens/title.png")"
cd "$work" || exit 1
for screen in 1366x768:868x651 1600x900:1020x765 1280x1024:1088x816 1920x1080:1280x960; do
    desktop=${screen%:*}
    expected=${screen#*:}
    start_xvfb "$desktop"
    start_game "$build/zoltbikes"
    wait_for_window
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo "$desktop screen: window ${WIDTH}x$HEIGHT"
    [ "${WIDTH}x$HEIGHT" = "$expected" ] || fail "$desktop screen: window ${WIDTH}x$HEIGHT, expected $expected"
    if title_settled; then
        cp "$work/shot.png" "$build/window_$desktop.png"
        read -r lit_width lit_height <<<"$(lit_size "$work/shot.png")"
        # Scaled alike both ways, to a percent: the picture is 4:3 as the golden one is.
        awk -v w="$lit_width" -v h="$lit_height" -v gw="$golden_width" -v gh="$golden_height" \
            'BEGIN { r = (w / gw) / (h / gh); exit !(r > 0.99 && r < 1.01) }' ||
            fail "$desktop screen: the title's lit part is ${lit_width}x$lit_height, golden ${golden_width}x$golden_height"
    else
        fail "$desktop screen: the title never settled"
    fi
    quit_with_q
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    xvfb=""
done
# Integer scaling in a window between factors: the play screen's 640x200 at
# 1x2 (640x400, a fifth wide of 4:3) rather than 1x3 (a fifth narrow).
start_xvfb 1366x768
start_game "$build/zoltbikes" --scale integer
wait_for_title
xdotool windowmove --sync "$window" 0 0 windowsize --sync "$window" 1000 700
title_settled || fail "integer scaling: the title never settled"
xdotool mousemove --window "$window" 20 20 windowfocus --sync "$window" key Return
read -r golden_width golden_height <<<"$(lit_size "$goldens/default_round_mid.png")"
# The play screen once it is drawn: as wide as the golden's and twice as high.
play_screen_scaled() {
    shoot_window "$work/play.png" || return 1
    read -r lit_width lit_height <<<"$(lit_size "$work/play.png")"
    [ "$lit_width" -eq "$golden_width" ] && [ "$lit_height" -eq $((2 * golden_height)) ]
}
lit_width=0 lit_height=0
poll 50 play_screen_scaled ||
    fail "integer scaling in 1000x700: the play screen's lit part is ${lit_width}x$lit_height," \
         "golden ${golden_width}x$golden_height"
cp "$work/play.png" "$build/window_integer_1000x700.png"

[ $failures -eq 0 ] && echo "window_sizes: 5 passed, 0 failed"
[ $failures -eq 0 ]
