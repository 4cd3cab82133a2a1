#!/usr/bin/env bash
# Strangers that forge the peer's address cannot end or disturb a match:
# while two runners play, a raw socket sends each of them refusals,
# goodbyes, data and calls with guessed secrets, from the other runner's
# own address and port. Both play the match to its end, the same on both
# sides. Raw sockets need root: the test runs in a network namespace of its
# own (unshare -n), so nothing leaves it.
# Usage: net_forged.sh BUILD_DIR
set -u
raw_sockets_for="forging source addresses"
source "$(dirname "$0")/support/own_namespace.sh"
build=$(cd "${1:?usage: net_forged.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/support/net_match.sh"
trap stop_net_test EXIT
cd "$build" || fail "no build directory"

# The UDP port a process has bound.
port_of() { ss -Hunap | grep "pid=$1," | awk '{print $4}' | sed 's/.*://' | head -1; }

start_host player1
run_side player2 --join "127.0.0.1:$host_port" --record "$work/player2.rec"
poll 100 eval '[ -n "$(port_of "$player2_pid")" ]' || fail "player 2 has no port"
join_port=$(port_of "$player2_pid")
# Mid-match: once player 2 has steered.
poll 200 grep -qs ' Left$' "$work/player2.rec" || fail "player 2 never steered"
"$build/tests/net_test_peer" forge "$join_port" "$host_port" 6 >"$work/forge_host.out" 2>&1 &
forger1=$!
"$build/tests/net_test_peer" forge "$host_port" "$join_port" 6 >"$work/forge_join.out" 2>&1 &
forger2=$!
wait "$forger1" || fail "the forger failed: $(cat "$work/forge_host.out")"
wait "$forger2" || fail "the forger failed: $(cat "$work/forge_join.out")"
both_play_one_match
echo "net_forged: $(cat "$work/forge_host.out") to the host, $(cat "$work/forge_join.out") to the joiner"
echo "  player 1: $(grep -h 'network:' "$work/player1.err")"
echo "  player 2: $(grep -h 'network:' "$work/player2.err")"
