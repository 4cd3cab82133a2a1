#!/bin/bash
# Exit status and output of zoltbikes-headless: bad arguments and scripts give
# 2 naming the line, a missing bgi/ gives the library's message, where it was
# looked for, and 1 (bgi/ beside the runner is found from anywhere), a
# quit key gives 0 with the trace and the shots written.
set -u
build=$(cd "$1" && pwd)
runner="$build/zoltbikes-headless"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

expect_status() {  # expected actual what
    [ "$1" = "$2" ] || fail "$3: exit status $2, expected $1"
}

"$runner" >/dev/null 2>"$work/usage.err"
expect_status 2 $? "no arguments"
grep -q "usage:" "$work/usage.err" || fail "no arguments: no usage line"

# Each refused command line names its reason.
refused() {  # reason words...
    local reason=$1
    shift
    "$runner" "$@" >/dev/null 2>"$work/refused.err"
    expect_status 2 $? "$*"
    # The reason on a line of its own, then the usage on the next.
    head -n 1 "$work/refused.err" | grep '^zoltbikes-headless: ' | grep -qF -e "$reason" &&
        sed -n 2p "$work/refused.err" | grep -q '^usage: ' || fail "$*: message $(cat "$work/refused.err")"
}
refused "player 2 chosen twice" --script "$work/missing.txt" --out "$work/out" --computer 2:1 --computer 2:5
refused "unknown option '--bogus'" --bogus x
refused "--script needs a value" --out "$work/out" --script
refused "--out given twice" --script s --out a --out b
refused "--record is for a match against another machine" --script s --out a --record r
refused "cannot ride against another machine" --host 0 --computer 2 --script s --out a

"$runner" --help >"$work/help.out"
expect_status 0 $? "--help"
grep -q "usage:" "$work/help.out" || fail "--help: no usage line on standard output"

"$runner" --script "$work/missing.txt" --out "$work/out" 2>/dev/null
expect_status 2 $? "unreadable script"

printf 'wait 10\n\njump 3\n' >"$work/bad.txt"
"$runner" --script "$work/bad.txt" --out "$work/out" 2>"$work/bad.err"
expect_status 2 $? "bad script"
grep -q "line 3: unknown command 'jump'" "$work/bad.err" || fail "bad script: message $(cat "$work/bad.err")"

"$runner" --script "$work" --out "$work/out" 2>/dev/null
expect_status 2 $? "a directory as the script"

mkdir -p "$work/blocked/x.png"
printf 'wait 10\nshot x\n' >"$work/blocked.txt"
(cd "$build" && "$runner" --script "$work/blocked.txt" --out "$work/blocked" 2>"$work/blocked.err")
expect_status 2 $? "a shot that cannot be written"
grep -q "line 2: cannot write" "$work/blocked.err" || fail "unwritable shot: message $(cat "$work/blocked.err")"
[ -e "$work/blocked/trace.txt" ] || fail "unwritable shot: no trace.txt"

printf 'shot ../outside\n' >"$work/escape.txt"
"$runner" --script "$work/escape.txt" --out "$work/out" 2>/dev/null
expect_status 2 $? "shot name outside the output directory"
[ -e "$work/outside.png" ] && fail "a shot escaped the output directory"

# bgi/ is found below the current directory, else beside the runner; when
# neither holds it, the program's own message and one line saying where it looked.
mkdir "$work/nobgi" "$work/alone"
cp "$runner" "$work/alone/"
printf 'wait 1000\n' >"$work/wait.txt"
(cd "$work/nobgi" && "$work/alone/zoltbikes-headless" --script "$work/wait.txt" --out "$work/nobgi-out" \
    >"$work/nobgi.out" 2>"$work/nobgi.err")
expect_status 1 $? "missing bgi directory"
[ "$(cat "$work/nobgi.out")" = "BGI Error: Graphics not initialized (use InitGraph)" ] ||
    fail "missing bgi directory: stdout '$(cat "$work/nobgi.out")'"
[ "$(wc -l <"$work/nobgi.err")" -eq 1 ] &&
    grep -qF "looked in $work/nobgi/bgi and $work/alone/bgi" "$work/nobgi.err" &&
    grep -q '^zoltbikes-headless: bgi/EGAVGA.BGI: ' "$work/nobgi.err" ||
    fail "missing bgi directory: stderr '$(cat "$work/nobgi.err")'"
(cd "$work/nobgi" && "$runner" --script "$work/wait.txt" --out "$work/beside-out" 2>"$work/beside.err")
expect_status 0 $? "bgi/ beside the runner"

# A recording cut inside its last line plays up to the line before, saying so.
printf '# ZoltBikes 1 recording\nwait 100\nkey Ent' >"$work/cut.txt"
(cd "$build" && "$runner" --script "$work/cut.txt" --out "$work/cut" 2>"$work/cut.err")
expect_status 0 $? "a cut recording"
grep -qF "zoltbikes-headless: $work/cut.txt: line 3 is cut short" "$work/cut.err" ||
    fail "a cut recording: message '$(cat "$work/cut.err")'"

printf 'untilkey\nshot title\nkey q\nwait 1000\n' >"$work/quit.txt"
(cd "$build" && "$runner" --script "$work/quit.txt" --out "$work/quit")
expect_status 0 $? "quit key"
[ -s "$work/quit/title.png" ] || fail "quit key: no title.png"
tail -n 1 "$work/quit/trace.txt" | grep -Eq '^[0-9]+\.[0-9]{3} exit 0$' || fail "quit key: trace ends '$(tail -n 1 "$work/quit/trace.txt")'"

[ "$failures" = 0 ] && echo "all headless exit checks passed"
[ "$failures" = 0 ]
