#!/bin/bash
# A recording of the most a recording may be (64 MiB) takes the runner and
# the window's --replay at most three times its bytes, in the shapes that
# cost the most a byte: many short lines, and one line of keys.
set -u
build=$(cd "$1" && pwd)
# Under the sanitizers the memory is largely theirs, and reading 64 MiB
# takes minutes: the plain build measures it.
grep -q '^ZOLT_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt" && { echo "SKIP: a sanitized build"; exit 77; }
figures=$(bash "$(dirname "$0")/../../bench/recording_memory.sh" "$build") || { echo "FAIL: no figures"; exit 1; }
echo "$figures"
failures=0
while read -r shape program kb _ _ bytes _; do
    [ "$kb" -le $((3 * bytes / 1024)) ] || { echo "FAIL: $shape took the $program $kb KB"; failures=1; }
done <<<"$figures"
[ "$(wc -l <<<"$figures")" -eq 4 ] || { echo "FAIL: not four figures"; failures=1; }
exit "$failures"
