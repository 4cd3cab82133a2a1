#!/usr/bin/env bash
# Every test ends every process it starts. CTest gives every test of a build
# tree ZOLT_TEST_RUN=MARKER in its environment, which whatever a test starts
# inherits; this check runs after all of them and fails on any process left
# behind: one with the marker whose parent is gone (it was reparented, to
# init or a subreaper) rather than a test's own (marked, or CTest itself).
# A test still running, here or in another CTest run of the same tree, has
# all its processes hanging from it, so it is never counted; other build
# trees' tests carry other markers. After a few seconds for those being
# ended, it names what is left and ends it, with all it started.
# Usage: processes_left.sh MARKER
set -u
marker=${1:?usage: processes_left.sh MARKER}

# "PID PPID COMM" of every process with the marker (none of this script's
# own: it runs without it).
marked() {
    local environ pid stat rest
    for environ in $(grep -lzxF "ZOLT_TEST_RUN=$marker" /proc/[0-9]*/environ 2>/dev/null); do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        stat=$(cat "/proc/$pid/stat" 2>/dev/null) || continue
        rest=${stat##*) }
        set -- $rest
        echo "$pid $2 $(cat "/proc/$2/comm" 2>/dev/null)"
    done
}

# The pids of the left processes and of all they started.
left() {
    marked | awk '{ parent[$1] = $2; parentComm[$1] = $3 }
                  END {
                      for (pid in parent) if (!(parent[pid] in parent) && parentComm[pid] != "ctest") orphan[pid] = 1
                      do {
                          grew = 0
                          for (pid in parent) if (!(pid in orphan) && (parent[pid] in orphan)) { orphan[pid] = 1; grew = 1 }
                      } while (grew)
                      for (pid in orphan) print pid
                  }'
}

for _ in $(seq 50); do
    pids=$(left)
    [ -z "$pids" ] && { echo "no process left by the tests"; exit 0; }
    sleep 0.1
done
echo "FAIL: processes the tests started are still running:"
for pid in $pids; do
    ps -o pid=,ppid=,etime=,args= -p "$pid" 2>/dev/null
    kill -KILL "$pid" 2>/dev/null
done
exit 1
