#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP mid-match end the runner as the end of its
# script would: its trace is written whole and says so, its recording ends
# with its closing line and replays, the other machine is told goodbye (it
# says the player left, not that it fell silent), and the runner ends by
# that signal. One pair of runners a signal, side by side.
# Usage: runner_signals.sh BUILD_DIR
set -u
build=$(cd "${1:?usage: runner_signals.sh BUILD_DIR}" && pwd)
source "$(dirname "$0")/support/net_match.sh"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
runner=$build/zoltbikes-headless
signals=(TERM INT HUP)

for sig in "${signals[@]}"; do
    mkdir -p "$work/host-$sig" "$work/join-$sig"
    # A background job of a shell without job control ignores SIGINT, which the runner would keep.
    env --default-signal=INT "$runner" --script "$scripts/player1.txt" --out "$work/host-$sig" --host 0 \
        --record "$work/host-$sig.rec" 2>"$work/host-$sig.err" &
    pids+=($!)
    printf -v "host_$sig" %s "$!"
done
for sig in "${signals[@]}"; do
    poll 100 grep -q 'on port' "$work/host-$sig.err" || fail "$sig: the host did not start: $(cat "$work/host-$sig.err")"
    "$runner" --script "$scripts/player2.txt" --out "$work/join-$sig" \
        --join "127.0.0.1:$(printed_port "$work/host-$sig.err")" 2>"$work/join-$sig.err" &
    pids+=($!)
    printf -v "join_$sig" %s "$!"
done
# Mid-match: player 1 has started the match and a second has passed.
for sig in "${signals[@]}"; do
    poll 150 grep -q ' a$' "$work/host-$sig.rec" || fail "$sig: the match did not start"
done
sleep 1
for sig in "${signals[@]}"; do
    host_variable=host_$sig
    kill -"$sig" "${!host_variable}"
done

for sig in "${signals[@]}"; do
    host_variable=host_$sig join_variable=join_$sig
    wait "${!host_variable}"
    status=$?
    [ "$status" -eq $((128 + $(kill -l "$sig"))) ] || fail "$sig: the runner ended with $status, not by the signal"
    trace=$work/host-$sig/trace.txt
    [ "$(tail -c 1 "$trace" | od -An -c | tr -d ' ')" = '\n' ] || fail "$sig: the trace ends inside a line"
    tail -n 1 "$trace" | grep -Eq "^[0-9]+\.[0-9]{3} stopped by SIG$sig$" ||
        fail "$sig: the trace ends '$(tail -n 1 "$trace")'"
    [ "$(grep -c ' tone ' "$trace")" -gt 10 ] || fail "$sig: the trace lost the match's tones"
    tail -n 2 "$work/host-$sig.rec" | head -n 1 | grep -qx '# the session was closed' ||
        fail "$sig: the recording ends '$(tail -n 2 "$work/host-$sig.rec")'"
    mkdir -p "$work/replay-$sig"
    "$runner" --script "$work/host-$sig.rec" --out "$work/replay-$sig" 2>"$work/replay-$sig.err" ||
        fail "$sig: the recording does not replay: $(cat "$work/replay-$sig.err")"
    wait "${!join_variable}"
    status=$?
    [ "$status" -eq 3 ] || fail "$sig: the other side ended with $status, not 3"
    grep -q 'The other player left the match' "$work/join-$sig.err" ||
        fail "$sig: the other side was not told: $(cat "$work/join-$sig.err")"
done
pids=()
[ $failures -eq 0 ] && echo "runner signals: ${#signals[@]} passed"
[ $failures -eq 0 ]
