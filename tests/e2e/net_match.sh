#!/usr/bin/env bash
# Two runners on 127.0.0.1 play one match, each typing its own player's
# keys, over the way NETWORK names: good (directly), ipv6 (directly to
# [::1]:PORT), bad (through a relay that makes a 100 ms round trip, 20 ms
# of jitter each way and 5 % of the packets lost). Both sides end on the
# same pictures and tones and record the same keys, and the recording
# replayed by the runner alone gives those pictures and tones again. Prints
# each side's figures. With `recording`, player 1's script is a recording
# of such a match (at lines): every key of it goes through the session, and
# both sides play the same match to its end.
# Usage: net_match.sh BUILD_DIR good|ipv6|bad|recording
set -u
build=$(cd "${1:?usage: net_match.sh BUILD_DIR NETWORK}" && pwd)
network=${2:?usage: net_match.sh BUILD_DIR good|ipv6|bad|recording}
source "$(dirname "$0")/support/net_match.sh"
trap stop_net_test EXIT

if [ "$network" = recording ]; then
    run_side_on "$scripts/player1_recorded.txt" player1 --host 0
    poll 100 grep -q 'on port' "$work/player1.err" || fail "player 1 did not start"
    run_side player2 --join "127.0.0.1:$(printed_port "$work/player1.err")"
    finish player1
    [ "$status" -eq 0 ] || fail "player 1's runner ended with $status"
    finish player2
    [ "$status" -eq 0 ] || fail "player 2's runner ended with $status"
    cmp -s <(tones "$work/player1") <(tones "$work/player2") || fail "the tone traces of the two sides differ"
    [ "$(tones "$work/player1" | wc -l)" -gt 100 ] || fail "hardly a match in player 1's trace"
    echo "net_match recording: 1 passed, 0 failed"
    exit 0
fi

start_host player1 --record "$work/player1.rec"
port=$host_port
if [ "$network" = bad ]; then
    start_stand_in relay "$host_port" 50 20 5
    port=$stand_in_port
fi
address="127.0.0.1:$port"
[ "$network" = ipv6 ] && address="[::1]:$port"
run_side player2 --join "$address" --record "$work/player2.rec"
both_play_one_match "$network network"
same_recordings_replay "$network network"
echo "$network network, player 1: $(grep -h 'network:' "$work/player1.err")"
echo "$network network, player 2: $(grep -h 'network:' "$work/player2.err")"
echo "net_match $network: 1 passed, 0 failed"
