#!/usr/bin/env bash
# A whole match against the computer in the real window under a virtual X
# server: the person (player 1) only types Space, which starts the match and
# answers every prompt, and rides on until it crashes; the computer rides
# player 2. The game-over screen comes (its picture is left in
# BUILD_DIR/sdl_against_computer.png), Space returns to the title and "q" ends
# the program with exit code 0. Usage: sdl_against_computer.sh BUILD_DIR.
set -u
build=$(cd "${1:?usage: sdl_against_computer.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
source "$(dirname "$0")/support/window.sh"
trap stop_window_test EXIT

# Light-green pixels tell the screens apart in this window: about 1500 in
# play (the labels), 2300 on the title, 2800 at a round's prompt (both "Press
# a key" lines), 5800 on the game over (its huge title). Space is typed only
# at the title and at the prompts, so that none answers the game over unseen.
light_green_pixels() {
    xwd -root -silent | convert xwd:- "$work/screen.png" &&
        convert "$work/screen.png" -fill black +opaque '#55FF55' -fill white -opaque '#55FF55' \
            -format '%[fx:round(mean*w*h)]' info:
}

start_xvfb
cd "$work" || fail "no scratch directory"
start_game "$build/zoltbikes" --computer 2 --scale integer
wait_for_title
started=$(date +%s%N)
over=0
for _ in $(seq 600); do
    pixels=$(light_green_pixels)
    if [ "$pixels" -gt 4000 ]; then over=1; break; fi
    game_ended && fail "the program ended during the match"
    [ "$pixels" -gt 2000 ] && xdotool key --window "$window" space
    sleep 0.2
done
[ $over -eq 1 ] || fail "no game-over screen within two minutes"
echo "game over after $(ms_since "$started") ms"
cp "$work/screen.png" "$build/sdl_against_computer.png"
# Player 2's line, in yellow: the computer won, as a person who never steers
# always lets it.
[ "$(convert "$work/screen.png" -fill black +opaque '#FFFF55' -fill white -opaque '#FFFF55' \
      -format '%[fx:round(mean*w*h)]' info:)" -gt 200 ] || fail "the computer did not win"
xdotool key --window "$window" space
quit_with_q
echo "sdl_against_computer: 1 passed, 0 failed"
