#!/bin/bash
# Peak memory (maximum resident set, from /usr/bin/time) of the runner and
# of the window's --replay reading recordings of MIB mebibytes (64, the most
# a recording may be, by default) in two shapes: one `at 1` line after
# another, and one line `key a a a ...`. Prints "SHAPE PROGRAM: KB KB, of
# BYTES bytes". The window runs on SDL's dummy video and audio drivers.
#   bench/recording_memory.sh BUILD [MIB]
set -eu
build=$(cd "$1" && pwd)
mib=${2:-64}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bytes=$((mib << 20))

# A recording of at most $bytes bytes: its header, then PREFIX and REPEATED
# over and over, then a line end.
make_recording() {  # file prefix repeated
    python3 - "$@" "$bytes" <<'PY'
import sys
path, prefix, repeated, size = sys.argv[1], sys.argv[2], sys.argv[3].replace('\\n', '\n'), int(sys.argv[4])
head = '# ZoltBikes 1 recording\n' + prefix
body = repeated * ((size - len(head) - 1) // len(repeated))
with open(path, 'w') as f:
    f.write(head + body + ('' if body.endswith('\n') else '\n'))
PY
}
make_recording "$work/at_lines.txt" '' 'at 1\n'
make_recording "$work/key_line.txt" 'key' ' a'

for shape in at_lines key_line; do
    file=$work/$shape.txt
    size=$(stat -c %s "$file")
    (cd "$build" && /usr/bin/time -f %M -o "$work/runner.kb" ./zoltbikes-headless --script "$file" --out "$work/out" 2>/dev/null)
    (cd "$build" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
        /usr/bin/time -f %M -o "$work/window.kb" ./zoltbikes --replay "$file" >/dev/null 2>&1)
    echo "$shape runner: $(cat "$work/runner.kb") KB, of $size bytes"
    echo "$shape window: $(cat "$work/window.kb") KB, of $size bytes"
done
