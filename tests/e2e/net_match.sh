#!/usr/bin/env bash
# Two runners on 127.0.0.1 play one match, each typing its own player's
# keys: directly, directly over IPv6 ([::1]:PORT), and through a relay that makes the network bad (100 ms
# round trip, 20 ms of jitter each way, 5 % of the packets lost). Both sides
# end on the same pictures and tones and record the same keys, and the
# recording replayed by the runner alone gives those pictures and tones
# again. Prints each side's figures.
# Usage: net_match.sh BUILD_DIR
set -u
build=$(cd "${1:?usage: net_match.sh BUILD_DIR}" && pwd)
scripts=$(cd "$(dirname "$0")/net" && pwd)
work=$(mktemp -d)
source "$(dirname "$0")/support/window.sh"
source "$(dirname "$0")/support/net_match.sh"
trap stop_net_test EXIT

play() {
    local network=$1
    rm -rf "${work:?}"/player* "${work:?}"/replay*
    start_host player1 --record "$work/player1.rec"
    local port=$host_port
    if [ "$network" = bad ]; then
        start_stand_in relay "$host_port" 50 20 5
        port=$stand_in_port
    fi
    local address="127.0.0.1:$port"
    [ "$network" = ipv6 ] && address="[::1]:$port"
    run_side player2 --join "$address" --record "$work/player2.rec"
    finish player1
    [ "$status" -eq 0 ] || fail "$network network: player 1's runner ended with $status"
    finish player2
    [ "$status" -eq 0 ] || fail "$network network: player 2's runner ended with $status"
    [ -n "${stand_in:-}" ] && kill "$stand_in" && wait "$stand_in" 2>/dev/null
    stand_in=""
    same_match player1 player2
    same_recordings_replay "$network network"
    echo "$network network, player 1: $(grep -h 'network:' "$work/player1.err")"
    echo "$network network, player 2: $(grep -h 'network:' "$work/player2.err")"
}

play good
play ipv6
play bad
echo "net_match: 3 passed, 0 failed"
