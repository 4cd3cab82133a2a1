#!/usr/bin/env bash
# Faults in play between two machines end the session cleanly on the side
# that is left, with one clear line and exit status 3, within the 5 s of
# silence allowed: the other side leaving or killed mid-match, a peer that sends only
# garbage or only packets that break the rules, a host of another version, and two programs that no longer draw
# the same match (both stop). A caller of another version, and strangers,
# leave a waiting host waiting. A call nobody answers gives up after its
# 20 s, the same way.
# Usage: net_faults.sh BUILD_DIR
set -u
build=$(cd "${1:?usage: net_faults.sh BUILD_DIR}" && pwd)
scripts=$(cd "$(dirname "$0")/net" && pwd)
work=$(mktemp -d)
source "$(dirname "$0")/support/window.sh"
source "$(dirname "$0")/support/net_match.sh"
trap 'kill ${silent:-} ${unanswered_pid:-} 2>/dev/null; stop_net_test' EXIT
passed=0

# The call nobody answers runs beside the others, for its 20 s.
"$build/tests/net_test_peer" silent >"$work/silent.out" 2>&1 &
silent=$!
poll 100 grep -q '^port' "$work/silent.out" || fail "the silent peer did not start"
mkdir -p "$work/unanswered"
"$build/zoltbikes-headless" --script "$scripts/player2.txt" --out "$work/unanswered" \
    --join "127.0.0.1:$(printed_port "$work/silent.out")" >"$work/unanswered.out" 2>"$work/unanswered.err" &
unanswered_pid=$!

# ends_with NAME TEXT : the runner NAME ends, soon, with status 3 and TEXT.
ends_with() {
    local pid_variable="${1}_pid"
    poll 150 eval '! kill -0 "${!pid_variable}" 2>/dev/null' || fail "$1 still runs"
    finish "$1"
    [ "$status" -eq 3 ] || fail "$1 ended with $status, not 3"
    grep -q "$2" "$work/$1.err" || fail "$1 did not say '$2'"
    passed=$((passed + 1))
}

# Player 2 leaves during the first round.
start_host player1
run_side player2_leaves --join "127.0.0.1:$host_port"
ends_with player1 "The other player left the match"
finish player2_leaves
[ "$status" -eq 0 ] || fail "the side that left ended with $status"

# Player 2's machine dies during the first round.
start_host player1
run_side player2 --join "127.0.0.1:$host_port"
poll 100 grep -q 'network\|Calling' "$work/player2.err"
sleep 4
kill -9 "$player2_pid"
wait "$player2_pid" 2>/dev/null
player2_pid=""
ends_with player1 "has not answered for 5 seconds"
# The match stood still those 5 s: the summary's longest stall says so.
grep -Eq 'longest stall [4-9][0-9]{3} ms' "$work/player1.err" || fail "the stall that ended the match was not counted"

# A peer that calls, then sends only garbage: every packet dropped, counted.
start_host player1
start_stand_in garbage "$host_port" 7
ends_with player1 "has not answered for 5 seconds"
grep -Eq ' [1-9][0-9]* malformed' "$work/player1.err" || fail "the garbage was not counted"
wait "$stand_in"
stand_in=""

# A peer whose packets all come but all break the rules: the end says so.
start_host player1
start_stand_in rule-breaker "$host_port" 7
ends_with player1 "packets break the rules: [0-9]* refused in 5 seconds"
wait "$stand_in"
stand_in=""

# A caller of another version is refused and told our version; the waiting
# host goes on waiting, as it does through strangers' refusals, goodbyes and
# data from ports of their own; then a real joiner plays.
start_host player1
start_stand_in other-version-join "$host_port"
wait "$stand_in" || fail "the other version was not refused"
grep -q 'refused by version [0-9]' "$work/stand_in.out" || fail "the refusal did not name our version"
start_stand_in strangers "$host_port" 2
wait "$stand_in"
grep -q '^refused$' "$work/stand_in.out" || fail "the strangers' call of another version was not refused"
stand_in=""
kill -0 "$player1_pid" 2>/dev/null || fail "a stranger ended the waiting host"
run_side player2_leaves --join "127.0.0.1:$host_port"
ends_with player1 "The other player left the match"
grep -Eq 'calls of another version refused' "$work/player1.err" || fail "the refused calls were not counted"
finish player2_leaves

# A host of another version refuses us.
start_stand_in other-version-host
run_side player2 --join "127.0.0.1:$stand_in_port"
ends_with player2 "runs network version [0-9]*, this one [0-9]*"

# Player 2's machine alone has a computer rider: the pictures part, both stop.
start_host player1
run_side player2_computer --join "127.0.0.1:$host_port"
ends_with player1 "no longer show the same match"
ends_with player2_computer "no longer show the same match"

ends_with unanswered "Nobody answered at 127.0.0.1 port [0-9]* for 20 seconds"
kill "$silent"

echo "net_faults: $passed passed, 0 failed"
