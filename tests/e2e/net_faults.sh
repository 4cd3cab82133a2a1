#!/usr/bin/env bash
# Faults in play between two machines end the session cleanly on the side
# that is left, with one clear line and exit status 3, within the 5 s of
# silence allowed; each FAULT is a test of its own, so that they run side by
# side:
#   leaves      the other side leaving mid-match
#   dies        the other side killed mid-match
#   garbage     a peer that sends only garbage
#   rule-breaker  a peer that sends only packets that break the rules
#   versions    a caller of another version, and strangers, leave a waiting
#               host waiting; a host of another version refuses us
#   desync      two programs that no longer draw the same match (both stop)
#   unanswered  a call nobody answers gives up after its 20 s
# The same faults play exactly, in milliseconds, on the loopback network
# (tests/platform/net/net_scenarios_test.cpp); these hold the real sockets to them.
# Usage: net_faults.sh BUILD_DIR FAULT
set -u
build=$(cd "${1:?usage: net_faults.sh BUILD_DIR FAULT}" && pwd)
fault=${2:?usage: net_faults.sh BUILD_DIR FAULT}
source "$(dirname "$0")/support/net_match.sh"
trap stop_net_test EXIT
passed=0

# ends_with NAME TEXT : the runner NAME ends, soon, with status 3 and TEXT.
ends_with() {
    local pid_variable="${1}_pid"
    poll 250 eval '! kill -0 "${!pid_variable}" 2>/dev/null' || fail "$1 still runs"
    finish "$1"
    [ "$status" -eq 3 ] || fail "$1 ended with $status, not 3"
    grep -q "$2" "$work/$1.err" || fail "$1 did not say '$2'"
    passed=$((passed + 1))
}

case $fault in
leaves)
    # Player 2 leaves during the first round.
    start_host player1
    run_side player2_leaves --join "127.0.0.1:$host_port"
    ends_with player1 "The other player left the match"
    finish player2_leaves
    [ "$status" -eq 0 ] || fail "the side that left ended with $status"
    ;;
dies)
    # Player 2's machine dies during the first round, once it has steered.
    start_host player1
    run_side player2 --join "127.0.0.1:$host_port" --record "$work/player2.rec"
    poll 200 grep -q ' Left$' "$work/player2.rec" 2>/dev/null || fail "player 2 never steered"
    kill -9 "$player2_pid"
    wait "$player2_pid" 2>/dev/null
    player2_pid=""
    ends_with player1 "has not answered for 5 seconds"
    # The match stood still those 5 s: the summary's longest stall says so.
    grep -Eq 'longest stall [4-9][0-9]{3} ms' "$work/player1.err" || fail "the stall that ended the match was not counted"
    ;;
garbage)
    # A peer that calls, then sends only garbage: every packet dropped, counted.
    start_host player1
    start_stand_in garbage "$host_port" 7
    ends_with player1 "has not answered for 5 seconds"
    grep -Eq ' [1-9][0-9]* malformed' "$work/player1.err" || fail "the garbage was not counted"
    ;;
rule-breaker)
    # A peer whose packets all come but all break the rules: the end says so.
    start_host player1
    start_stand_in rule-breaker "$host_port" 7
    ends_with player1 "packets break the rules: [0-9]* refused in 5 seconds"
    ;;
versions)
    # A caller of another version is refused and told our version; the
    # waiting host goes on waiting, as it does through strangers' refusals,
    # goodbyes and data from ports of their own; then a real joiner plays.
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
    ;;
desync)
    # Player 2's machine alone has a computer rider: the pictures part, both stop.
    start_host player1
    run_side player2_computer --join "127.0.0.1:$host_port"
    ends_with player1 "no longer show the same match"
    ends_with player2_computer "no longer show the same match"
    ;;
unanswered)
    # A call nobody answers gives up after its 20 s.
    start_stand_in silent
    run_side player2 --join "127.0.0.1:$stand_in_port"
    ends_with player2 "Nobody answered at 127.0.0.1 port [0-9]* for 20 seconds"
    ;;
*) fail "no such fault: $fault" ;;
esac

echo "net_faults $fault: $passed passed, 0 failed"
