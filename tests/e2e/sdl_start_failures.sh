#!/usr/bin/env bash
# How the window program fails to start: with no display, or one named that
# does not answer, it says so in one line and how to run without one, and
# ends with 1; with no bgi/ below the
# current directory nor beside itself it gives the graphics library's
# message, says where it looked, and ends with 1.
set -u
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# One line naming what is missing, exit status 1. DISPLAY given as "" is
# unset. In a sanitized build the D-Bus library's own leaks are not reported:
# they are not ours.
no_display() {  # DISPLAY reason
    local what="DISPLAY '$1'" status display=(-u DISPLAY)
    [ -n "$1" ] && display=(DISPLAY="$1")
    (cd "$work" && env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "${display[@]}" ASAN_OPTIONS=detect_leaks=0 \
        SDL_AUDIODRIVER=dummy "$build/zoltbikes" >"$work/nodisplay.out" 2>"$work/nodisplay.err")
    status=$?
    [ $status -eq 1 ] || fail "$what: exit status $status"
    [ -s "$work/nodisplay.out" ] && fail "$what: printed on standard output: $(cat "$work/nodisplay.out")"
    [ "$(wc -l <"$work/nodisplay.err")" -eq 1 ] || fail "$what: not one line: $(cat "$work/nodisplay.err")"
    grep -qF "needs a graphical display ($2); " "$work/nodisplay.err" && grep -q "zoltbikes-headless" "$work/nodisplay.err" ||
      fail "$what: message $(cat "$work/nodisplay.err")"
}
no_display "" "no display is named: DISPLAY is not set"
# A display number with no server.
number=$((500 + $$ % 400))
while [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done
no_display ":$number" "the display :$number named by DISPLAY could not be opened"

# The dummy video driver opens a window no one sees, so only bgi/ is missing.
mkdir "$work/alone" "$work/elsewhere"
cp "$build/zoltbikes" "$work/alone/"
(cd "$work/elsewhere" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$work/alone/zoltbikes" \
   >"$work/nobgi.out" 2>"$work/nobgi.err")
status=$?
[ $status -eq 1 ] || fail "no bgi/: exit status $status"
[ "$(cat "$work/nobgi.out")" = "BGI Error: Graphics not initialized (use InitGraph)" ] ||
  fail "no bgi/: standard output '$(cat "$work/nobgi.out")'"
grep -qF "looked in $work/elsewhere/bgi and $work/alone/bgi" "$work/nobgi.err" &&
  grep -q '^zoltbikes: bgi/EGAVGA.BGI: ' "$work/nobgi.err" ||
  fail "no bgi/: standard error '$(cat "$work/nobgi.err")'"

[ $failures -eq 0 ] && echo "window start failures: passed"
