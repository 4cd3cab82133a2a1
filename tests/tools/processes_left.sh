#!/usr/bin/env bash
# Every test ends every process it starts. CTest gives every test of a build
# tree ZOLT_TEST_RUN=MARKER in its environment, which whatever a test starts
# inherits, however far it is reparented; this check runs after all of them
# and fails on any process still carrying it, naming it, after a few seconds
# for those being ended, then ends them so that they hold nothing up. Other
# build trees' tests, and everything else on the machine, carry other
# markers or none, so tests run side by side never count each other's.
# Usage: processes_left.sh MARKER
set -u
marker=${1:?usage: processes_left.sh MARKER}

# The pids of the processes with the marker (none of this script's own: it
# runs without it).
left() { grep -lzxF "ZOLT_TEST_RUN=$marker" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3; }

for _ in $(seq 50); do
    pids=$(left)
    [ -z "$pids" ] && { echo "no process left by the tests"; exit 0; }
    sleep 0.1
done
echo "FAIL: processes the tests started are still running:"
for pid in $pids; do
    ps -o pid=,etime=,args= -p "$pid" 2>/dev/null
    kill -KILL "$pid" 2>/dev/null
done
exit 1
