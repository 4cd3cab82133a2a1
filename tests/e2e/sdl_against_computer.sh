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

# The screens told apart by the runner's pictures: the title and the game
# over as the goldens show them, pixel for pixel, and a round's prompt by its
# "Press a key" in player 2's window, written over whatever was there. Space
# is typed only at the title and at the prompts, so that none answers the
# game over unseen. The game over is player 2's: the computer won, as a
# person who never steers always lets it.
goldens=$(cd "$(dirname "$0")/../goldens" && pwd)
check=$build/tests/recording_check
shows() { "$check" picture "$work/screen.png" "$goldens/$1" integer >/dev/null; }
prompting() { "$check" text "$work/screen.png" "$goldens/against_computer_round_end.png" 252 166 138 11 integer >/dev/null; }

start_xvfb
cd "$work" || fail "no scratch directory"
start_game "$build/zoltbikes" --computer 2 --scale integer
wait_for_title
started=$(date +%s%N)
over=0
titled=0
for _ in $(seq 600); do
    import -window "$window" "$work/screen.png" 2>/dev/null || fail "no screenshot of the window"
    if shows game_over_player2_won.png; then over=1; break; fi
    game_ended && fail "the program ended during the match"
    if shows title.png; then
        titled=1
        xdotool key --window "$window" space
    elif prompting; then
        xdotool key --window "$window" space
    fi
    sleep 0.2
done
[ $titled -eq 1 ] || fail "the window never showed the title screen as the runner draws it"
[ $over -eq 1 ] || fail "no game-over screen of player 2 within two minutes"
echo "game over after $(ms_since "$started") ms"
cp "$work/screen.png" "$build/sdl_against_computer.png"
xdotool key --window "$window" space
quit_with_q
echo "sdl_against_computer: 1 passed, 0 failed"
