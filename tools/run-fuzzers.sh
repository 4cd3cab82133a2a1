#!/usr/bin/env bash
# Builds the libFuzzer targets in build/fuzz and runs each for SECONDS
# (default 30) on a copy of its seed corpus in tests/fuzz/corpus/; fails if
# any target finds a crash, which it leaves in build/fuzz/crashes/<target>/.
#   tools/run-fuzzers.sh [SECONDS]     (ZOLT_FUZZ_BUILD=DIR builds elsewhere)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
targets=(bot driver font hershey key_map recording script wire)
build=${ZOLT_FUZZ_BUILD:-build/fuzz}

CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOLT_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/%/_fuzz}"

# The targets run side by side; each keeps its log.
pids=()
for target in "${targets[@]}"; do
  work=$build/runs/$target
  rm -rf "$work" "$build/crashes/$target"
  mkdir -p "$work/corpus" "$build/crashes/$target"
  cp tests/fuzz/corpus/"$target"/* "$work/corpus/"
  dict=()
  [ -f tests/fuzz/"$target".dict ] && dict=(-dict=tests/fuzz/"$target".dict)
  "$build/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    "${dict[@]}" -artifact_prefix="$build/crashes/$target/" "$work/corpus" >"$work/log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log=$build/runs/$target/log
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$target: ok, $runs executions in ${seconds}s"
  else
    failed=1
    echo "$target: FAILED, see $log and $build/crashes/$target/"
    tail -n 30 "$log"
  fi
done
exit "$failed"
