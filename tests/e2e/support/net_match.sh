# Helpers for the tests of play between two machines: headless runners on
# 127.0.0.1, one per player, sourced by the e2e scripts once $build (the
# build directory) is set. It brings window.sh's helpers, a fresh $work for
# the sides' files and $scripts, the folder of the players' scripts.

source "$(dirname "${BASH_SOURCE[0]}")/window.sh"
scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../net" && pwd)
work=$(mktemp -d)

# run_side NAME ROLE... : starts a runner on $scripts/NAME.txt writing to
# $work/NAME/; its pid goes into the variable NAME_pid.
run_side() { run_side_on "$scripts/$1.txt" "$@"; }

# run_side_on SCRIPT NAME ROLE... : the same on another script.
run_side_on() {
    local script=$1 name=$2
    shift 2
    mkdir -p "$work/$name"
    # Emptied before the start: a poll must not read what a runner of the same name said before.
    : >"$work/$name.out"
    : >"$work/$name.err"
    "$build/zoltbikes-headless" --script "$script" --out "$work/$name" "$@" \
        >"$work/$name.out" 2>"$work/$name.err" &
    printf -v "${name}_pid" %s "$!"
}

# A failure ends the test with its reason and every side's whole output.
fail() {
    echo "FAIL: $*"
    show_sides
    exit 1
}

# What every side said on its stderr (and the stand-in on stdout), whole:
# the reason a side ended is there.
show_sides() {
    local file
    for file in "$work"/*.err "$work"/stand_in.out; do
        [ -s "$file" ] || continue
        echo "--- $(basename "$file"):"
        cat "$file"
    done
}

# The port a runner or stand-in printed (its stderr or stdout file).
printed_port() { sed -n 's/.*port \([0-9][0-9]*\)$/\1/p' "$1" | head -1; }

# start_host NAME [ARGS...] : player 1's runner on a free port, in $host_port.
start_host() {
    run_side "$1" --host 0 "${@:2}"
    poll 100 grep -q 'on port' "$work/$1.err" || fail "$1 did not start: $(cat "$work/$1.err")"
    host_port=$(printed_port "$work/$1.err")
}

# start_stand_in MODE ARGS... : the test peer; pid in $stand_in, port (if it
# prints one) in $stand_in_port.
start_stand_in() {
    : >"$work/stand_in.out"
    "$build/tests/net_test_peer" "$@" >"$work/stand_in.out" 2>"$work/stand_in.err" &
    stand_in=$!
    stand_in_port=""
    case "$1" in relay | other-version-host | silent)
        poll 100 grep -q '^port' "$work/stand_in.out" || fail "the stand-in did not start"
        stand_in_port=$(printed_port "$work/stand_in.out")
        ;;
    esac
}

# finish NAME : waits for a runner; its exit status in $status.
finish() {
    local pid_variable="${1}_pid"
    wait "${!pid_variable}"
    status=$?
}

# The tone lines of a trace, without the shots a script took.
tones() { grep -E ' (tone [0-9]+|off)$' "$1/trace.txt"; }

# Both sides saw the same match: the same pictures at the same points and
# the same tones at the same times.
same_match() {
    local shot
    for shot in round1_end round2_end round3_end game_over title_after; do
        cmp -s "$work/$1/$shot.png" "$work/$2/$shot.png" || fail "$shot differs between $1 and $2"
    done
    cmp -s <(tones "$work/$1") <(tones "$work/$2") || fail "the tone traces of $1 and $2 differ"
    [ "$(tones "$work/$1" | wc -l)" -gt 100 ] || fail "hardly a match in $1's trace"
}

# same_recordings_replay WHAT : the two sides recorded the same keys into
# $work/player1.rec and player2.rec, and the recording replayed by the
# runner alone gives player 1's pictures and tones again.
# both_play_one_match [WHAT] : both runners ended well, having shown one
# match.
both_play_one_match() {
    local player
    for player in player1 player2; do
        finish "$player"
        [ "$status" -eq 0 ] || fail "${1:+$1: }player ${player#player}'s runner ended with $status"
    done
    same_match player1 player2
}

same_recordings_replay() {
    # Below the header (the options differ), the two recordings are one.
    cmp -s <(tail -n +3 "$work/player1.rec") <(tail -n +3 "$work/player2.rec") ||
        fail "$1: the two sides recorded different keys"
    # The runner alone: a shot where each key that answers a prompt comes.
    awk '/ (Space|q)$/ { split("round1_end round2_end round3_end game_over title_after", name); n++
                         print "at " $2; print "shot " name[n] } { print }' \
        "$work/player1.rec" >"$work/replay.txt"
    mkdir -p "$work/replay"
    "$build/zoltbikes-headless" --script "$work/replay.txt" --out "$work/replay" 2>"$work/replay.err" ||
        fail "$1: the recording does not replay"
    same_match player1 replay
}

# start_lobby : the lobby on 127.0.0.1 (its dependencies installed as the
# lockfile pins them); its port in $lobby_port, its pid in
# $lobby. Skips the test (77) without Node.js.
start_lobby() {
    local root
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
    command -v node >/dev/null || { echo "SKIP: the lobby needs Node.js"; exit 77; }
    [ -d "$root/servers/lobby/node_modules" ] ||
        (cd "$root/servers/lobby" && npm ci --omit=dev --no-audit --no-fund --loglevel=error) >/dev/null ||
        fail "the lobby's packages did not install"
    mkdir -p "$work/page"
    node "$root/servers/lobby/lobby.mjs" --port 0 --page "$work/page" "$@" >"$work/lobby.out" 2>"$work/lobby.err" &
    lobby=$!
    poll 100 grep -q 'served at' "$work/lobby.out" || fail "the lobby did not start: $(cat "$work/lobby.err")"
    lobby_port=$(sed -n 's/.*served at http:[^ ]*:\([0-9]*\)\/.*/\1/p' "$work/lobby.out")
}

# room_of NAME : the room's code that runner NAME was given by the lobby.
room_of() {
    poll 100 grep -q 'starts zoltbikes --online' "$work/$1.err" || fail "$1 got no room"
    sed -n 's/.*starts zoltbikes --online \([A-Z0-9-]*\).*/\1/p' "$work/$1.err" | head -1
}

stop_net_test() {
    local pid
    for pid in ${player1_pid:-} ${player2_pid:-} ${player2_computer_pid:-} ${player2_leaves_pid:-} ${stand_in:-} \
               ${lobby:-}; do
        kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null
    rm -rf "$work"
}

# The windows a test starts, by pid, for stop_windows_test.
players=()

# Ends the windows (waking any the test stopped), the stand-in, the lobby
# and the X server.
stop_windows_test() {
    local pid
    for pid in "${players[@]}"; do kill -CONT "$pid" 2>/dev/null; kill "$pid" 2>/dev/null; done
    [ -n "${stand_in:-}" ] && kill "$stand_in" 2>/dev/null
    [ -n "${lobby:-}" ] && kill "$lobby" 2>/dev/null
    stop_window_test
}
