# The check that an installed runner works, sourced by the install and
# package tests. It keeps its files in $work and calls fail() there.

# `runner` (an installed launcher), started from an empty directory far from
# any bgi/, plays a committed script to its golden picture and to the trace
# of the runner in `build` (the golden trace keeps only a digest of the
# crash's thousands of tones).
check_installed_runner() {
    local runner=$1 build=$2 tests
    tests=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
    mkdir -p "$work/anywhere"
    (cd "$work/anywhere" && "$runner" --script "$tests/flows/scripts/radar_match.txt" --out played \
        >"$work/runner.out" 2>"$work/runner.err") ||
        fail "$runner: exit status $?: $(cat "$work/runner.out" "$work/runner.err")"
    (cd "$build" && ./zoltbikes-headless --script "$tests/flows/scripts/radar_match.txt" --out "$work/built") ||
        fail "the built runner failed"
    cmp -s "$work/anywhere/played/trace.txt" "$work/built/trace.txt" || fail "$runner: the trace differs from the built runner's"
    [ "$(compare -metric AE "$work/anywhere/played/match.png" "$tests/goldens/radar_match.png" null: 2>&1)" = 0 ] ||
        fail "$runner: the picture differs from tests/goldens/radar_match.png"
}
