#!/usr/bin/env bash
# A replayed handshake keeps no stopped peer alive: while one runner of a
# match is stopped (SIGSTOP), someone who overheard the handshake sends its
# hello (or the host's welcome) again and again from the stopped side's own
# address and port. The other side still ends at its 5 s of silence, and the
# stopped side, let go again, ends at once instead of waiting 5 s more. Both
# directions run side by side. Raw sockets need root: the test runs in a
# network namespace of its own (unshare -n), so nothing leaves it.
# Usage: net_replayed.sh BUILD_DIR
set -u
raw_sockets_for="overhearing and forging source addresses"
source "$(dirname "$0")/support/own_namespace.sh"
build=$(cd "${1:?usage: net_replayed.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/support/net_match.sh"
pids=()
trap 'for pid in "${pids[@]}"; do kill -CONT "$pid"; kill "$pid"; done 2>/dev/null; stop_net_test' EXIT
cd "$build" || fail "no build directory"

# replayed KIND STOPPED : a match whose side STOPPED (host or join) is
# stopped once the KIND (hello or welcome) has been overheard, and replayed
# meanwhile; prints how long the other side waited and how long the stopped
# side took to end once let go.
replayed() {
    local kind=$1 stopped=$2
    run_side_on "$scripts/player1.txt" "${kind}_host" --host 0
    poll 100 grep -q 'on port' "$work/${kind}_host.err" || fail "$kind: the host did not start"
    local port
    port=$(printed_port "$work/${kind}_host.err")
    "$build/tests/net_test_peer" replay "$kind" "$port" 30 >"$work/${kind}_replay.out" 2>&1 &
    pids+=($!)
    poll 100 grep -q listening "$work/${kind}_replay.out" || fail "$kind: the replayer does not listen"
    run_side_on "$scripts/player2.txt" "${kind}_join" --join "127.0.0.1:$port"
    local host_pid="${kind}_host_pid" join_pid="${kind}_join_pid"
    pids+=("${!host_pid}" "${!join_pid}")
    local stopped_pid=${!join_pid} other_pid=${!host_pid} other=${kind}_host
    [ "$stopped" = host ] && stopped_pid=${!host_pid} other_pid=${!join_pid} other=${kind}_join
    # Once the handshake is overheard the match is on.
    poll 100 grep -q overheard "$work/${kind}_replay.out" || fail "$kind: the handshake was not overheard"
    kill -STOP "$stopped_pid"
    local stopped_at
    stopped_at=$(date +%s%N)
    poll 150 eval '! kill -0 "$other_pid" 2>/dev/null' || fail "$kind: $other still runs, kept alive by the replays"
    local waited
    waited=$(ms_since "$stopped_at")
    wait "$other_pid"
    [ $? -eq 3 ] || fail "$kind: $other did not end as a session ends"
    grep -q 'has not answered for 5 seconds' "$work/$other.err" || fail "$kind: $other did not blame the silence"
    kill -CONT "$stopped_pid"
    local let_go_at
    let_go_at=$(date +%s%N)
    poll 100 eval '! kill -0 "$stopped_pid" 2>/dev/null' || fail "$kind: the stopped side never ended"
    local came_back
    came_back=$(ms_since "$let_go_at")
    [ "$came_back" -lt 2000 ] || fail "$kind: the stopped side, let go, took $came_back ms to end"
    echo "replayed $kind: the other side ended $waited ms after the stop, the stopped one $came_back ms after it was let go"
}

replayed hello join
replayed welcome host
echo "net_replayed: 2 passed, 0 failed"
