#!/bin/bash
# The headless runner's peak memory (maximum resident set, from
# /usr/bin/time) for scripts of growing length: MATCHES... whole
# computer-against-computer matches in one script, then SHOTS shots. The
# figures should stay flat: the runner keeps no trace line or picture it has
# written. With --trace-to-null the trace goes to /dev/null (10,000 matches
# write about 24 GB of it).
#   bench/runner_memory.sh BUILD [--trace-to-null] [--matches "1 100 10000"] [--shots 20000]
set -eu
build=$(cd "$1" && pwd)
shift
matches="1 100 10000"
shots=20000
null=false
while [ $# -gt 0 ]; do
    case $1 in
    --trace-to-null) null=true; shift ;;
    --matches) matches=$2; shift 2 ;;
    --shots) shots=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs the script in $work/script.txt and prints "peak KB, seconds".
peak() {
    rm -rf "$work/out" && mkdir "$work/out"
    $null && ln -s /dev/null "$work/out/trace.txt"
    (cd "$build" && /usr/bin/time -f '%M %e' -o "$work/time" ./zoltbikes-headless --script "$work/script.txt" \
        --out "$work/out")
    read -r kb seconds <"$work/time"
    echo "$kb KB, $seconds s"
}

# At the title each Space starts a match the two computers play to its end,
# back at the title.
for count in $matches; do
    { echo "computer 1 1"; echo "computer 2 1"; for _ in $(seq "$count"); do printf 'untilkey\nkey Space\n'; done
      echo untilkey; } >"$work/script.txt"
    echo "$count matches: $(peak)"
done

{ echo "untilkey"; for i in $(seq "$shots"); do echo "shot s$i"; done; } >"$work/script.txt"
echo "$shots shots: $(peak)"
