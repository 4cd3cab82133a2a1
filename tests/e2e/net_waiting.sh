#!/usr/bin/env bash
# The windows' waiting and failing against another machine. A call is given
# up with Esc, or with Q (which then does not quit the title it goes back
# to); a call nobody answers gives up by itself, says so and goes back to
# the title; two windows meet over IPv6 ([::1]:PORT) and, when one stalls
# mid-match, the other says within a second that it waits for it, and
# plays on when it comes back; stalled again, Esc stops the wait. A window
# waiting in a lobby's room (--online) shows the room's code, and Esc gives
# the room up: the lobby closes it.
# Prints how long the word took. Each PART (calls, stall, room) is a test of
# its own, on a display of its own, so that they run side by side.
# Usage: net_waiting.sh BUILD_DIR calls|stall|room
set -u
build=$(cd "${1:?usage: net_waiting.sh BUILD_DIR PART}" && pwd)
part=${2:?usage: net_waiting.sh BUILD_DIR calls|stall|room}
source "$(dirname "$0")/support/net_match.sh"
trap stop_windows_test EXIT
passed=0

shown_window_of_pid() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1; }
title_of() { xdotool getwindowname "$1" 2>/dev/null; }
lit() { [ "$(convert "$1" -format '%[fx:maxima>0]' info:)" = 1 ]; }
# Windows side by side: a shot of one that another covers is black.
place() { xdotool windowsize --sync "$1" 640 480 windowmove --sync "$1" "$2" 0; }
# shows_something WINDOW FILE : a shot of the window into FILE, lit (polled:
# a shot taken as the window presents may come out black).
shows_something() {
    local _
    for _ in $(seq 10); do
        import -window "$1" "$2" && lit "$2" && return 0
        sleep 0.1
    done
    return 1
}
# back_at_title N : player N's window went back to playing alone ($window
# and $game are then set for quit_with_q).
back_at_title() {
    game=${players[$(($1 - 1))]}
    window=$(shown_window_of_pid "$game")
    poll 50 eval '[ "$(title_of "$window")" = ZoltBikes ]'
}

cd "$build" || fail "no build directory"
start_xvfb

case $part in
calls)
start_stand_in silent

# The call nobody answers runs meanwhile: it takes its 20 seconds.
start_player --join "127.0.0.1:$stand_in_port"
unanswered_since=$(date +%s%N)
poll 100 eval '[ -n "$(shown_window_of_pid "${players[0]}")" ]' || fail "no window calling"
place "$(shown_window_of_pid "${players[0]}")" 0

# Esc, then Q, give up a call.
for key in Escape q; do
    start_player --join "127.0.0.1:$stand_in_port"
    n=${#players[@]}
    poll 100 eval '[ -n "$(shown_window_of_pid "${players[$n - 1]}")" ]' || fail "no window calling"
    poll 50 grep -q 'Calling' "$work/player$n.err" || fail "the window does not call"
    place "$(shown_window_of_pid "${players[$n - 1]}")" 640
    shows_something "$(shown_window_of_pid "${players[$n - 1]}")" "$work/calling.png" ||
        fail "the calling screen is black"
    xdotool windowfocus --sync "$(shown_window_of_pid "${players[$n - 1]}")" key "$key"
    back_at_title "$n" || fail "$key did not give the call up"
    grep -q 'gave up waiting' "$work/player$n.err" || fail "$key: the window did not say it gave up"
    sleep 1
    kill -0 "$game" 2>/dev/null || fail "$key gave up the call and quit the game too"
    quit_with_q
    passed=$((passed + 1))
done
cp "$work/calling.png" "$build/net_waiting_calling.png"

# The call nobody answered.
poll 300 grep -q 'Nobody answered' "$work/player1.err" || fail "the call never gave up"
waited=$(ms_since "$unanswered_since")
[ "$waited" -ge 19000 ] || fail "the call gave up after $waited ms, before its 20 s"
shows_something "$(shown_window_of_pid "${players[0]}")" "$work/unanswered.png" ||
    fail "the window did not say why it gave up"
cp "$work/unanswered.png" "$build/net_waiting_unanswered.png"
poll 100 back_at_title 1 || fail "the window did not go back to the title after the call"
quit_with_q
passed=$((passed + 1))
kill "$stand_in"
stand_in=""
;;

stall)
# Two windows over IPv6; player 2 stalls mid-round.
start_player --host 0
poll 100 grep -q 'on port' "$work/player1.err" || fail "player 1 did not start"
port=$(sed -n 's/.*on port \([0-9]*\)$/\1/p' "$work/player1.err")
start_player --join "[::1]:$port"
poll 150 both_playing || fail "the two never met over IPv6"
passed=$((passed + 1))
place "$(window_of 1)" 0
place "$(window_of 2)" 640
type_into 1 Return
# The match is on once the host's recording has the Enter.
poll 100 eval 'grep -qs " Enter$" "$work"/state1/zoltbikes/recordings/*.txt' || fail "the match did not start"
kill -STOP "${players[1]}"
stalled_at=$(date +%s%N)
host_window=$(window_of 1)
poll 50 eval 'title_of "$host_window" | grep -q "waiting for the other machine"' ||
    fail "a stalled peer was not announced"
announced=$(ms_since "$stalled_at")
[ "$announced" -lt 1000 ] || fail "the stall was announced after $announced ms"
shows_something "$host_window" "$work/stalled.png" || fail "the stalled window shows nothing"
cp "$work/stalled.png" "$build/net_waiting_stalled.png"
kill -CONT "${players[1]}"
poll 50 eval 'title_of "$host_window" | grep -q "round trip" && ! title_of "$host_window" | grep -q waiting' ||
    fail "the match did not go on when the peer came back"
import -window "$host_window" "$work/resumed.png"
cmp -s <(convert "$work/stalled.png" rgb:-) <(convert "$work/resumed.png" rgb:-) && fail "the notice stayed"
grep -q 'waiting for the other machine' "$work/player1.err" || fail "the terminal was not told of the wait"
passed=$((passed + 1))
# Stalled again: Esc stops waiting, and the window says so and goes back to the title.
kill -STOP "${players[1]}"
poll 50 eval 'title_of "$host_window" | grep -q "waiting for the other machine"' || fail "the second stall was not announced"
# Typed again while unheard: a key sent as the notice is put up may be lost.
for _ in $(seq 5); do
    type_into 1 Escape
    poll 30 grep -q 'You stopped waiting for the other player' "$work/player1.err" && break
done
grep -q 'You stopped waiting for the other player' "$work/player1.err" || fail "Esc did not stop the wait"
kill -CONT "${players[1]}"
passed=$((passed + 1))
for pid in "${players[@]}"; do kill "$pid"; done
echo "stalled peer announced after $announced ms"
;;

room)
# A room of the lobby, waited in and given up.
start_lobby
start_player --online --lobby "http://127.0.0.1:$lobby_port"
poll 100 grep -q 'starts zoltbikes --online' "$work/player1.err" || fail "the window got no room"
room=$(room_of player1)
poll 100 eval '[ -n "$(shown_window_of_pid "${players[0]}")" ]' || fail "no window in the room"
place "$(shown_window_of_pid "${players[0]}")" 0
shows_something "$(shown_window_of_pid "${players[0]}")" "$work/room.png" || fail "the room's screen is black"
cp "$work/room.png" "$build/net_waiting_room.png"
xdotool windowfocus --sync "$(shown_window_of_pid "${players[0]}")" key Escape
back_at_title 1 || fail "Esc did not give the room up"
run_side player2 --online "$room" --lobby "http://127.0.0.1:$lobby_port"
finish player2
grep -q 'No room has that code' "$work/player2.err" || fail "the room given up was still open"
quit_with_q
passed=$((passed + 1))
;;
*) fail "no such part: $part" ;;
esac

echo "net_waiting $part: $passed passed, 0 failed"
