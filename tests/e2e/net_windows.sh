#!/usr/bin/env bash
# Two real windows under one virtual X server play a match against each
# other over 127.0.0.1, each typed into with its own player's keys: both
# show the same picture at the first round's end, at the game over and back
# at the title. Then player 2's program is killed: player 1's window says
# why the match ended and goes back to the title, where q ends it. Last, a
# window plays a runner whose computer rider the window knows nothing of:
# both stop, and the window keeps its recording for a bug report.
# Usage: net_windows.sh BUILD_DIR
set -u
build=$(cd "${1:?usage: net_windows.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
source "$(dirname "$0")/support/window.sh"
source "$(dirname "$0")/support/net_match.sh"
players=()
stop() {
    local pid
    for pid in "${players[@]}"; do kill "$pid" 2>/dev/null; done
    stop_window_test
}
trap stop EXIT

shoot() { import -window "$(window_of "$1")" "$work/$2_player$1.png"; }
# Both windows show the same picture (polled: the two run up to an input
# delay apart).
same_picture() {
    for _ in $(seq 30); do
        shoot 1 "$1"
        shoot 2 "$1"
        cmp -s <(convert "$work/$1_player1.png" rgb:-) <(convert "$work/$1_player2.png" rgb:-) &&
            [ "$(convert "$work/$1_player1.png" -format '%[fx:maxima>0]' info:)" = 1 ] && return 0
        sleep 0.2
    done
    fail "the windows differ at $1"
}

cd "$build" || fail "no build directory"
start_xvfb
start_player --host 0
poll 100 grep -q 'on port' "$work/player1.err" || fail "player 1 did not start"
port=$(sed -n 's/.*on port \([0-9]*\)$/\1/p' "$work/player1.err")
start_player --join "127.0.0.1:$port"
poll 150 both_playing || fail "the two never met"
# Side by side, at the game's own size, so that neither hides the other.
xdotool windowsize "$(window_of 1)" 640 480 windowmove "$(window_of 1)" 0 0
xdotool windowsize "$(window_of 2)" 640 480 windowmove "$(window_of 2)" 640 0
sleep 2

# Like the runners' match: player 1 starts, turns east into the wall in each
# countdown and answers the prompts; player 2 steers from its own keyboard.
type_into 1 Return
sleep 1.2
type_into 1 a
type_into 2 Left
sleep 6
same_picture round1_end
for _ in 1 2; do
    type_into 1 space
    sleep 1.2
    type_into 1 a
    type_into 2 Right
    sleep 6
done
type_into 1 space
sleep 2
same_picture game_over
type_into 1 space
sleep 2
same_picture title_after
# Kept for a look: what both windows showed.
for shot in round1_end game_over; do cp "$work/${shot}_player1.png" "$build/net_windows_$shot.png"; done

# Player 2's machine dies: player 1 is told and plays alone again.
kill -9 "${players[1]}"
poll 150 eval '[ -n "$(xdotool search --name "^ZoltBikes$" 2>/dev/null)" ]' ||
    fail "player 1's window did not go back to playing alone"
grep -q 'has not answered for 5 seconds' "$work/player1.err" || fail "player 1 was not told why"
sleep 3
window=$(xdotool search --name '^ZoltBikes$' | head -1)
game=${players[0]}
quit_with_q
players=()
[ -z "$(ls -A "$work/state1/zoltbikes/recordings" 2>/dev/null)" ] || fail "a recording was kept with nothing to report"

# The window against a runner with a secret computer rider.
start_player --host 0
poll 100 grep -q 'on port' "$work/player1.err" || fail "player 1 did not start again"
port=$(sed -n 's/.*on port \([0-9]*\)$/\1/p' "$work/player1.err")
"$build/zoltbikes-headless" --script "$(dirname "$0")/net/player2_computer.txt" --out "$work/runner" \
    --join "127.0.0.1:$port" >"$work/runner.out" 2>"$work/runner.err" &
players+=($!)
poll 150 eval '[ -n "$(xdotool search --name "player 1, round trip" 2>/dev/null)" ]' || fail "the runner never came"
sleep 2
type_into 1 Return
poll 300 grep -q 'no longer show the same match' "$work/player1.err" || fail "the window did not see the two part"
wait "${players[1]}"
[ $? -eq 3 ] || fail "the runner did not stop with status 3"
grep -q 'no longer show the same match' "$work/runner.err" || fail "the runner did not say why it stopped"
kept=$(ls "$work"/state1/zoltbikes/recordings/* 2>/dev/null | head -1)
[ -n "$kept" ] && grep -q "$kept" "$work/player1.err" || fail "the window kept no recording, or did not say where"
grep -q '^at .* Enter$' "$kept" || fail "the kept recording has not the match's keys"
poll 150 eval '[ -n "$(xdotool search --name "^ZoltBikes$" 2>/dev/null)" ]' || fail "the window did not go back to the title"
sleep 3
window=$(xdotool search --name '^ZoltBikes$' | head -1)
game=${players[0]}
quit_with_q
players=()
echo "net_windows: 2 passed, 0 failed"
