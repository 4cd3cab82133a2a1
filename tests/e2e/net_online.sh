#!/usr/bin/env bash
# Two runners meet in a room of the lobby on 127.0.0.1 (--online, then
# --online CODE) and play one match over a data channel, each typing its
# own player's keys: both end on the same pictures and tones, record the
# same keys, and the recording replays alone to them again. Meanwhile a
# code no room has is refused in words; so is a lobby that is not there.
# Prints the way the two took and their figures.
# Usage: net_online.sh BUILD_DIR
set -u
build=$(cd "${1:?usage: net_online.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/support/net_match.sh"
trap stop_net_test EXIT

start_lobby
lobby_url="http://127.0.0.1:$lobby_port"
run_side player1 --online --lobby "$lobby_url" --record "$work/player1.rec"
run_side player2 --online "$(room_of player1)" --lobby "$lobby_url" --record "$work/player2.rec"

# While the two play, the refusals.
# A code that names no room.
run_side_on "$scripts/player2.txt" no_room --online ZZZZ-ZZZZ --lobby "$lobby_url"
finish no_room
[ "$status" -eq 3 ] || fail "a join of no room ended with $status"
grep -q 'No room has that code' "$work/no_room.err" || fail "a join of no room was not told so"

# No lobby at that address: the stand-in's port, which no TCP listens on.
start_stand_in silent
run_side_on "$scripts/player2.txt" no_lobby --online --lobby "http://127.0.0.1:$stand_in_port"
finish no_lobby
[ "$status" -eq 3 ] || fail "a call to no lobby ended with $status"
grep -q "No lobby answers at http://127.0.0.1:$stand_in_port" "$work/no_lobby.err" || fail "the desktop was not told of no lobby"

both_play_one_match
same_recordings_replay "through the lobby"
grep -q 'network: directly to .* (local) over UDP' "$work/player2.err" || fail "the two did not meet directly on one machine"
echo "player 1: $(grep -h 'network:' "$work/player1.err")"
echo "player 2: $(grep -h 'network:' "$work/player2.err")"
echo "net_online: 3 passed, 0 failed"
