#!/bin/bash
# The options the window and the runner share are read by one parser: the
# same mistake gives both the same message on standard error and exit
# status 2 (the page's program reads them with it too; its tests check its
# refusals on the page).
set -u
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The first line of standard error, without the program's name, and the status.
said() {  # program words...
    local program=$1
    shift
    "$build/$program" "$@" >/dev/null 2>"$work/err"
    local status=$?
    local message
    message=$(head -n 1 "$work/err")
    echo "$status ${message#*: }"
}

same() {  # expected-start-of-message words...
    local expected=$1
    shift
    local window runner
    window=$(said zoltbikes "$@")
    runner=$(said zoltbikes-headless "$@")
    [ "$window" = "$runner" ] || fail "$*: the window says '$window', the runner '$runner'"
    case $window in
        "2 $expected"*) ;;
        *) fail "$*: '$window', expected status 2 and '$expected'" ;;
    esac
}

same "the player is 1 or 2, not '3'" --computer 3
same "the player is 1 or 2, not ''" --computer
same "the level is 1 to " --computer 2:99
same "--computer: player 2 chosen twice" --computer 2:1 --computer 2:5
same "--record needs a file" --record
same "--join needs ADDRESS or ADDRESS:PORT (port 1..65535)" --join
same "only one of --host, --join and --online" --host --join 10.0.0.1
same "--computer cannot be combined with --host, --join or --online: it cannot ride against another machine, which would not know the computer's keys" \
    --host 0 --computer 2
same "unknown option '--bogus'" --bogus

[ "$failures" = 0 ] && echo "both hosts read the shared options alike"
