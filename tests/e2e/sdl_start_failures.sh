#!/usr/bin/env bash
# How the window program fails to start: with no display it says so in one
# line and how to run without one, and ends with 1; with no bgi/ below the
# current directory nor beside itself it gives the graphics library's
# message, says where it looked, and ends with 1.
set -u
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$build/zoltbikes" \
   >"$work/nodisplay.out" 2>"$work/nodisplay.err")
status=$?
[ $status -eq 1 ] || fail "no display: exit status $status"
[ -s "$work/nodisplay.out" ] && fail "no display: printed on standard output: $(cat "$work/nodisplay.out")"
[ "$(wc -l <"$work/nodisplay.err")" -eq 1 ] || fail "no display: not one line: $(cat "$work/nodisplay.err")"
grep -q "needs a graphical display.*zoltbikes-headless" "$work/nodisplay.err" ||
  fail "no display: message $(cat "$work/nodisplay.err")"

# The dummy video driver opens a window no one sees, so only bgi/ is missing.
mkdir "$work/alone" "$work/elsewhere"
cp "$build/zoltbikes" "$work/alone/"
(cd "$work/elsewhere" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$work/alone/zoltbikes" \
   >"$work/nobgi.out" 2>"$work/nobgi.err")
status=$?
[ $status -eq 1 ] || fail "no bgi/: exit status $status"
[ "$(cat "$work/nobgi.out")" = "BGI Error: Graphics not initialized (use InitGraph)" ] ||
  fail "no bgi/: standard output '$(cat "$work/nobgi.out")'"
grep -qF "looked in $work/elsewhere/bgi and $work/alone/bgi" "$work/nobgi.err" ||
  fail "no bgi/: standard error '$(cat "$work/nobgi.err")'"

[ $failures -eq 0 ] && echo "window start failures: passed"
