#!/bin/bash
# Every file the programs read, given as every kind of file: each reader
# answers within a bounded time and memory, refusing what is not a regular
# file of a sane size in one line that names it, and never waits on a FIFO
# or reads a device without end.
#   readers: the driver and the font (bgi/), the runner's script (a
#   recording played there too), the window's --replay, the key map
#   kinds: regular, empty, huge, endless device, FIFO, directory, symlink
#   loop, unreadable (not as root, who reads every file)
set -u
build=$(cd "$1" && pwd)
runner="$build/zoltbikes-headless"
window="$build/zoltbikes"
work=$(mktemp -d)
trap 'kill "${xvfb:-}" 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/support/window.sh"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

kinds=(regular empty huge device fifo directory loop unreadable)
[ "$(id -u)" = 0 ] && echo "unreadable: skipped, root reads every file" && kinds=("${kinds[@]/unreadable/}")

# Makes the file of `kind` at `path`; a regular one is a copy of `good`.
make_kind() {  # kind path good
    rm -rf "$2"
    case $1 in
    regular) cp "$3" "$2" ;;
    empty) : >"$2" ;;
    huge) truncate -s 3G "$2" ;;  # sparse: no disk taken
    device) ln -s /dev/zero "$2" ;;
    fifo) mkfifo "$2" ;;
    directory) mkdir "$2" ;;
    loop) ln -s "$(basename "$2")" "$2" ;;
    unreadable) cp "$3" "$2" && chmod 000 "$2" ;;
    esac
}

# What a refusal says for each kind (the regular file is not refused).
reason() {
    case $1 in
    empty) echo "empty" ;;
    huge) echo "bytes, more than the" ;;
    device) echo "a device, not a regular file" ;;
    fifo) echo "a FIFO, not a regular file" ;;
    directory) echo "a directory, not a regular file" ;;
    loop) echo "Too many levels of symbolic links" ;;
    unreadable) echo "Permission denied" ;;
    esac
}

# Runs a command with a time bound, its peak memory measured; the answer
# must come in time, within 200 MB (the window's libraries take 100; under
# the sanitizers, which shadow every byte, 300), and hold the line `expected`
# naming `file`.
peak_bound=200000
grep -qs '^ZOLT_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt" && peak_bound=300000
judge() {  # what expected-status expected-line file command...
    local what=$1 status=$2 line=$3 file=$4
    shift 4
    ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
        timeout 20 /usr/bin/time -f '%M' -o "$work/peak" "$@" >/dev/null 2>"$work/err"
    local got=$?
    sed -i '/^Command exited with non-zero status/d' "$work/peak"
    [ "$got" = "$status" ] || fail "$what: exit status $got, expected $status: $(head -c 300 "$work/err")"
    [ "$(tail -1 "$work/peak")" -lt "$peak_bound" ] 2>/dev/null || fail "$what: peak memory $(tail -1 "$work/peak") KB"
    [ -z "$line" ] && return
    local named
    named=$(grep -cF -e "$line" "$work/err")
    [ "$named" = 1 ] || fail "$what: $named lines saying '$line': $(head -c 300 "$work/err")"
    grep -F -e "$line" "$work/err" | grep -qF -e "$file" || fail "$what: the line does not name $file"
    [ "$(wc -l <"$work/err")" -le 2 ] || fail "$what: more than a line: $(head -c 300 "$work/err")"
}

printf 'wait 300\n' >"$work/script.txt"
printf '# ZoltBikes test recording\nat 300\n' >"$work/recording.txt"
printf 'player1.left = J\n' >"$work/keys.good"

# The driver and the font, from a bgi/ folder beside the current directory.
for file in EGAVGA.BGI TRIP.CHR; do
    for kind in "${kinds[@]}"; do
        [ -n "$kind" ] || continue
        rm -rf "$work/run" && mkdir -p "$work/run/bgi" && cp "$build"/bgi/* "$work/run/bgi/"
        make_kind "$kind" "$work/run/bgi/$file" "$build/bgi/$file"
        # Without its font the game draws with the built-in one; without its driver it cannot start.
        status=1
        [ "$file" = TRIP.CHR ] && status=0
        if [ "$kind" = regular ]; then
            judge "$file $kind" 0 "" "" env -C "$work/run" "$runner" --script "$work/script.txt" --out "$work/out"
        else
            judge "$file $kind" "$status" "$(reason "$kind")" "bgi/$file" \
                env -C "$work/run" "$runner" --script "$work/script.txt" --out "$work/out"
        fi
    done
done

# The runner's script and the window's recording.
for kind in "${kinds[@]}"; do
    [ -n "$kind" ] || continue
    make_kind "$kind" "$work/given.txt" "$work/recording.txt"
    case $kind in
    regular) judge "script $kind" 0 "" "" env -C "$build" "$runner" --script "$work/given.txt" --out "$work/out" ;;
    empty) judge "script $kind" 0 "" "" env -C "$build" "$runner" --script "$work/given.txt" --out "$work/out" ;;  # a script that does nothing
    *) judge "script $kind" 2 "$(reason "$kind")" "given.txt" "$runner" --script "$work/given.txt" --out "$work/out" ;;
    esac
    # A regular recording plays in a window, below.
    [ "$kind" = regular ] && continue
    judge "replay $kind" 2 "$(reason "$kind")" "given.txt" "$window" --replay "$work/given.txt"
done

# The key map and a regular recording, in the window on a virtual display.
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    echo "key map: skipped, Xvfb and xdotool are not installed"
else
    start_xvfb
    export XDG_CONFIG_HOME="$work/config"
    mkdir -p "$XDG_CONFIG_HOME/zoltbikes"
    for kind in "${kinds[@]}"; do
        [ -n "$kind" ] || continue
        make_kind "$kind" "$XDG_CONFIG_HOME/zoltbikes/keys.conf" "$work/keys.good"
        expected="$(reason "$kind")"
        [ "$kind" = empty ] && expected=""  # an empty key map maps nothing, as no file does
        judge "key map $kind" 0 "$expected" "keys.conf" "$window" --replay "$work/recording.txt"
    done
fi

[ "$failures" = 0 ] || exit 1
echo "ok: every reader answered every kind of file"
