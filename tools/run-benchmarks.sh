#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them all, then times the real
# runner over a whole match. Usage: tools/run-benchmarks.sh [BUILD_DIR]
# [benchmark flags...]; BUILD_DIR defaults to build/benchmarks.
#
# Figures printed: Tick/quiet and Tick/dense, real CPU per play tick (both
# views, radar dots) with solid (solid:1) and outlined (solid:0) walls, and
# the tick on the virtual clock (modelled_ms; modelled_draw_ms without the
# pause); WholeMatch, a 3-round match in-process, and StartUpToTitle, start-up
# until the title waits for a key, each with its virtual time (virtual_s);
# BothRiderViews, the view passes alone; Field/* and FaceGrowth, the drawing
# layer alone beside its memset bound (bench/graphics_bench.cpp says more);
# TopLevelDecision, the strongest computer rider's decision for one tick on
# an open, a mid-round and a late arena (virtual_ns: what it adds to the
# virtual clock, always 0).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/benchmarks"
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
  build=$1
  shift
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target zolt_bench zoltbikes-headless bgi_files >/dev/null
cd "$build"
./bench/zolt_bench "$@"

# The executable as a person runs it, writing its pictures and trace.
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
runs=5
start=$(date +%s%N)
for _ in $(seq "$runs"); do
  ./zoltbikes-headless --script "$root/tests/flows/scripts/player2_wins.txt" --out "$out" >/dev/null
done
end=$(date +%s%N)
echo "zoltbikes-headless, whole match (player2_wins), wall time per run:" \
  "$(( (end - start) / runs / 1000000 )) ms"
