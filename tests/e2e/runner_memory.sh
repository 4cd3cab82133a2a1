#!/bin/bash
# The runner's memory stays flat however long its script: 30 matches or 300
# shots take what one match or 10 shots take (within 2 MB for the longer
# script's own commands), and under 50 MB (bench/runner_memory.sh measures
# the long runs).
set -u
build=$(cd "$1" && pwd)
# A sanitized build holds freed memory in quarantine, which is not the
# runner's: none is kept here.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0:thread_local_quarantine_size_kb=0"
figures=$(bash "$(dirname "$0")/../../bench/runner_memory.sh" "$build" --matches "1 30" --shots 10 &&
          bash "$(dirname "$0")/../../bench/runner_memory.sh" "$build" --matches "" --shots 300) || exit 1
echo "$figures"
kb() { grep "^$1:" <<<"$figures" | head -1 | sed 's/^[^:]*: \([0-9]*\) KB.*/\1/'; }
failures=0
for pair in "1 matches:30 matches" "10 shots:300 shots"; do
    short=$(kb "${pair%%:*}")
    long=$(kb "${pair##*:}")
    [ "$long" -le $((short + 2048)) ] || { echo "FAIL: ${pair##*:} took $long KB, ${pair%%:*} $short KB"; failures=1; }
    [ "$long" -lt 51200 ] || { echo "FAIL: ${pair##*:} took $long KB, more than 50 MB"; failures=1; }
done
exit "$failures"
