#!/usr/bin/env bash
# Two real windows under one virtual X server play a match against each
# other over 127.0.0.1, each typed into with its own player's keys: both
# show the same picture at every round's end (its prompt), at the game over
# (the same winner's, as the goldens show it) and back at the title (with
# that winner's game counted). Each step waits for the screen it needs. Then
# player 2's program gets SIGTERM: player 1's window says why the match ended
# and goes back to the title, where q ends it; both keep the match's
# recording (PART match; PART online: the same, the two meeting in a room
# of the lobby and playing over its data channel). Apart (PART parted), on a display of its own
# and side by side with the match, a window plays a runner whose computer
# rider the window knows nothing of: both stop, and the window keeps its
# recording for a bug report.
# Usage: net_windows.sh BUILD_DIR match|online|parted
set -u
build=$(cd "${1:?usage: net_windows.sh BUILD_DIR match|online|parted}" && pwd)
part=${2:?usage: net_windows.sh BUILD_DIR match|online|parted}
source "$(dirname "$0")/support/net_match.sh"
trap stop_windows_test EXIT

shoot() { import -window "$(window_of "$1")" "$work/$2_player$1.png"; }
# Screens told apart by the runner's pictures (tests/goldens), in player N's
# window: the title by its last lines drawn ("Player 2 games"), a round's
# prompt by its "Press a key" in the bottom window, written over the view,
# and riding by the play frame without that prompt.
goldens=$(cd "$(dirname "$0")/../goldens" && pwd)
check=$build/tests/recording_check
snap() { import -window "$1" "$work/now.png" 2>/dev/null; }
shows() {  # WINDOW GOLDEN [X Y W H]
    snap "$1" && "$check" picture "$work/now.png" "$goldens/$2" "${@:3}" >/dev/null
}
titled() { shows "$1" title.png 505 213 90 49; }
prompting() {
    snap "$1" && "$check" text "$work/now.png" "$goldens/against_computer_round_end.png" 252 166 138 11 >/dev/null
}
riding() { shows "$1" against_computer_round_end.png 32 5 95 11 && ! prompting "$1"; }
# The game-over golden player N's window shows, if any.
game_over_of() {
    local golden
    for golden in game_over_player1_won game_over_player2_won game_over_both_lose; do
        shows "$(window_of "$1")" "$golden.png" && echo "$golden" && return 0
    done
    return 1
}
on_both() { "$1" "$(window_of 1)" && "$1" "$(window_of 2)"; }
# Types KEY into player 1's window until both windows ride (a key typed while
# a screen is still being drawn is thrown away, as it should be).
start_riding() {
    for _ in $(seq 10); do
        type_into 1 "$1"
        poll 50 on_both riding && return 0
    done
    fail "the windows did not start a round after $1"
}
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
case $part in
match | online)
if [ "$part" = online ]; then
    start_lobby
    start_player --online --lobby "http://127.0.0.1:$lobby_port"
    start_player --online "$(room_of player1)" --lobby "http://127.0.0.1:$lobby_port"
else
    start_player --host 0
    poll 100 grep -q 'on port' "$work/player1.err" || fail "player 1 did not start"
    port=$(sed -n 's/.*on port \([0-9]*\)$/\1/p' "$work/player1.err")
    start_player --join "127.0.0.1:$port"
fi
poll 150 both_playing || fail "the two never met"
# Side by side, at the game's own size, so that neither hides the other.
xdotool windowsize "$(window_of 1)" 640 480 windowmove "$(window_of 1)" 0 0
xdotool windowsize "$(window_of 2)" 640 480 windowmove "$(window_of 2)" 640 0
poll 100 on_both titled || fail "the windows did not show the title"

# Like the runners' match: player 1 starts, turns east into the wall in each
# round and answers the prompts; player 2 steers from its own keyboard. A
# match ends when a player has lost three bikes: three rounds or more.
start_riding Return
turn=Left
over=""
for round in 1 2 3 4 5; do
    type_into 1 a
    type_into 2 "$turn"
    turn=Right
    poll 300 on_both prompting || fail "no prompt in both windows at round $round's end"
    same_picture "round${round}_end"
    type_into 1 space
    for _ in $(seq 100); do
        over=$(game_over_of 1) && break
        riding "$(window_of 1)" && break
        sleep 0.1
    done
    [ -n "$over" ] && break
    poll 50 on_both riding || fail "round $((round + 1)) did not start in both windows"
done
[ -n "$over" ] || fail "no game over after five rounds"
echo "both windows at $over after $round rounds"
poll 100 eval '[ "$(game_over_of 2)" = "$over" ]' || fail "player 2's window does not show $over as player 1's does"
same_picture game_over
case $over in
    game_over_player1_won) title=title_won_by_1.png ;;
    game_over_player2_won) title=title_won_by_2.png ;;
    *) title=title.png ;;
esac
type_into 1 space
poll 100 eval 'shows "$(window_of 1)" $title && shows "$(window_of 2)" $title' ||
    fail "the windows are not back at the title with the match counted ($title)"
same_picture title_after
# Kept for a look: what both windows showed.
for shot in round1_end game_over; do cp "$work/${shot}_player1.png" "$build/net_windows_${part}_$shot.png"; done

# Player 2's program is ended with SIGTERM, as closing its window ends it:
# it says goodbye, so player 1 is told at once that the other player left,
# and both keep the match's recording, player 2's ending where it closed.
kill -TERM "${players[1]}"
wait "${players[1]}"
[ $? -eq 0 ] || fail "player 2 did not end as a closed window does"
poll 30 grep -q 'The other player left' "$work/player1.err" ||
    fail "player 1 was not told at once that player 2 left"
for player in 1 2; do
    kept=$(ls "$work"/state$player/zoltbikes/recordings/* 2>/dev/null | head -1)
    [ -n "$kept" ] && grep -q "$kept" "$work/player$player.err" ||
        fail "player $player kept no recording of the match the other left, or did not say where"
    grep -q '^at .* Enter$' "$kept" || fail "player $player's recording has not the match's keys"
done
grep -A1 '^# the session was closed$' "$kept" | grep -q '^at ' || fail "player 2's recording does not end where it closed"
poll 150 eval '[ -n "$(xdotool search --name "^ZoltBikes$" 2>/dev/null)" ]' ||
    fail "player 1's window did not go back to playing alone"
window=$(xdotool search --name '^ZoltBikes$' | head -1)
poll 100 titled "$window" || fail "player 1's window did not show the title again"

game=${players[0]}
quit_with_q
;;

parted)
# The window against a runner with a secret computer rider.
start_player --host 0
poll 100 grep -q 'on port' "$work/player1.err" || fail "player 1 did not start"
port=$(sed -n 's/.*on port \([0-9]*\)$/\1/p' "$work/player1.err")
"$build/zoltbikes-headless" --script "$(dirname "$0")/net/player2_computer.txt" --out "$work/runner" \
    --join "127.0.0.1:$port" >"$work/runner.out" 2>"$work/runner.err" &
players+=($!)
poll 150 eval '[ -n "$(xdotool search --name "player 1, round trip" 2>/dev/null)" ]' || fail "the runner never came"
poll 100 titled "$(window_of 1)" || fail "the window did not show the title against the runner"
parted() { grep -q 'no longer show the same match' "$work/player1.err"; }
for _ in $(seq 10); do
    type_into 1 Return
    poll 50 eval 'parted || riding "$(window_of 1)"' && break
done
poll 300 parted || fail "the window did not see the two part"
wait "${players[1]}"
[ $? -eq 3 ] || fail "the runner did not stop with status 3"
grep -q 'no longer show the same match' "$work/runner.err" || fail "the runner did not say why it stopped"
kept=$(ls "$work"/state1/zoltbikes/recordings/* 2>/dev/null | head -1)
[ -n "$kept" ] && grep -q "$kept" "$work/player1.err" || fail "the window kept no recording, or did not say where"
grep -q '^at .* Enter$' "$kept" || fail "the kept recording has not the match's keys"
poll 150 eval '[ -n "$(xdotool search --name "^ZoltBikes$" 2>/dev/null)" ]' || fail "the window did not go back to the title"
window=$(xdotool search --name '^ZoltBikes$' | head -1)
poll 100 titled "$window" || fail "the window did not show the title after the two parted"

game=${players[0]}
quit_with_q
;;
*) fail "no such part: $part" ;;
esac
echo "net_windows $part: 1 passed, 0 failed"
