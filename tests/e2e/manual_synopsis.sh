#!/usr/bin/env bash
# The manual page's synopsis of each program offers the options its --help
# does, no more and no fewer. Usage: manual_synopsis.sh BUILD_DIR
set -u
build=$(cd "${1:?usage: manual_synopsis.sh BUILD_DIR}" && pwd)
page=$(dirname "$0")/../../tools/install/zoltbikes.6
failures=0

options() { grep -oE -- '--[a-z][a-z-]*' | sort -u; }
for program in zoltbikes zoltbikes-headless; do
    # The usage: its first lines, down to the list of options.
    helped=$("$build/$program" --help | awk '/^  -/ { exit } { print }' | options)
    # The synopsis: from the program's name to the next paragraph or section.
    written=$(awk -v name=".B $program" '/^\.SH SYNOPSIS/ { on = 1; next } /^\.SH/ { on = 0 }
                                           on && $0 == name { mine = 1; next } on && /^\.PP/ { mine = 0 } on && mine' "$page" |
              sed 's/\\-/-/g' | options)
    [ -n "$helped" ] || { echo "FAIL: $program --help names no option"; failures=1; }
    if [ "$helped" != "$written" ]; then
        echo "FAIL: $program: the manual's synopsis and --help differ (< --help, > manual):"
        diff <(echo "$helped") <(echo "$written")
        failures=1
    fi
done
[ $failures -eq 0 ] && echo "manual synopsis: passed"
exit $failures
