#!/usr/bin/env bash
# Started with standard input, output or error closed, the window and the
# runner keep their messages out of the files they write: the recording
# still plays and the trace holds only the trace. Each run writes its file
# where a closed descriptor's number would have gone to the first file
# opened. Usage: closed_descriptors.sh BUILD_DIR.
set -u
build=$(cd "${1:?usage: closed_descriptors.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
window_pid=
trap '[ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# No bgi/ where these start, so the graphics library's message comes too.
mkdir "$work/alone" "$work/nobgi"
cp "$build/zoltbikes-headless" "$build/zoltbikes" "$work/alone/"
printf 'wait 100\n' >"$work/wait.txt"
# A recording cut inside its last line, which the runner says.
printf '# ZoltBikes 1 recording\nwait 100\nkey Ent' >"$work/cut.txt"

# Nothing but the file's own lines: no message of the program's in it.
clean() {  # what file
    grep -nE '^(zoltbikes|BGI Error|line [0-9]+ is cut)' "$2" && fail "$1: a message went into $2"
    return 0
}

runner() {  # what closing script
    local out="$work/out-$1"
    (cd "$work/nobgi" && eval "\"$work/alone/zoltbikes-headless\" --script \"$work/$3\" --out \"$out\" $2")
    [ -s "$out/trace.txt" ] || fail "$1: no trace"
    clean "$1" "$out/trace.txt"
}
runner stderr-closed '2>&-' wait.txt
runner stdout-closed '>&-' wait.txt
runner stdin-closed '<&-' cut.txt
runner cut-stderr-closed '2>&-' cut.txt

# The window: its "recording to" line and the graphics library's message
# would go into the recording; killed, it closes the recording, which the
# runner then plays.
window() {  # what closing directory
    local recording="$work/rec-$1.txt"
    (cd "$3" && eval "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
        exec \"$work/alone/zoltbikes\" --computer 2 --record \"$recording\" $2") &
    window_pid=$!
    for _ in $(seq 100); do
        grep -q '^computer 2' "$recording" 2>/dev/null && break
        kill -0 "$window_pid" 2>/dev/null || break
        sleep 0.05
    done
    sleep 0.3
    kill -TERM "$window_pid" 2>/dev/null
    wait "$window_pid"
    window_pid=
    [ -s "$recording" ] || { fail "$1: no recording"; return; }
    clean "$1" "$recording"
    "$build/zoltbikes-headless" --script "$recording" --out "$work/replay-$1" >/dev/null 2>"$work/replay-$1.err" ||
        fail "$1: the recording does not play: $(cat "$work/replay-$1.err")"
}
window stderr-closed '2>&-' "$build"
window stdout-closed '>&-' "$work/nobgi"
window both-closed '>&- 2>&-' "$work/nobgi"

[ $failures -eq 0 ] && echo "closed descriptors: passed"
[ $failures -eq 0 ]
