# Helpers for tests of the real window under a virtual X server, sourced by
# the e2e scripts. They keep their files in $work and call fail() there.

# A failure ends the test with its reason and what the game printed; tests
# that go on after a failure, or keep more, define their own.
fail() {
    echo "FAIL: $*"
    cat "$work/game.out" "$work/game.err" 2>/dev/null
    exit 1
}

# Polls `command` every 0.1 s for at most `tenths` tries.
poll() {
    local tenths=$1
    shift
    for _ in $(seq "$tenths"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

ms_since() { echo $((($(date +%s%N) - $1) / 1000000)); }

# Starts Xvfb on a display it picks itself, with a screen of $1 (WIDTHxHEIGHT,
# 1280x1024 when not given), and exports DISPLAY; $xvfb is its pid. A server
# that does not answer within 5 s is replaced by another.
# Without -noreset the server resets when its last client leaves, and on a
# loaded machine drops a client that connects meanwhile: the game started
# just after a probe such as xdotool's would then find no display.
start_xvfb() {
    for _ in 1 2 3; do
        rm -f "$work/display"
        Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
        xvfb=$!
        poll 100 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
        export DISPLAY=":$(cat "$work/display")"
        poll 50 xdotool getdisplaygeometry >/dev/null 2>&1 && kill -0 "$xvfb" 2>/dev/null && return 0
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    done
    fail "no Xvfb display answered: $(cat "$work/xvfb.log")"
}

# Starts the game with the given command line, silent and with its output in
# $work/game.out and game.err; $game is its pid. In a sanitized build the X
# and D-Bus libraries' own leaks are not reported: they are not ours.
start_game() {
    ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "$@" \
        >"$work/game.out" 2>"$work/game.err" &
    game=$!
}

# Only a shown window: one made and replaced while the game starts is not it.
find_window() {
    window=$(xdotool search --onlyvisible --name '^ZoltBikes$' 2>/dev/null | head -1)
    [ -n "$window" ]
}

# The screen is black until the title screen has been drawn and presented.
screen_lit() {
    xwd -root -silent | convert xwd:- "$work/screen.png" &&
        [ "$(convert "$work/screen.png" -format '%[fx:maxima>0]' info:)" = 1 ]
}

game_ended() { ! kill -0 "$game" 2>/dev/null; }

# What a game that found no display met: whether the server still runs and
# answers, and what it logged.
display_state() {
    local running=no answering=no
    kill -0 "$xvfb" 2>/dev/null && running=yes
    xdotool getdisplaygeometry >/dev/null 2>&1 && answering=yes
    echo "Xvfb on $DISPLAY running: $running, answering: $answering; its log: $(cat "$work/xvfb.log")"
}

# Waits for the window; $window is its id. A game that ends first fails the
# test at once.
wait_for_window() {
    poll 100 eval 'find_window || game_ended'
    find_window && return 0
    if game_ended; then
        fail "the game ended before its window showed ($(display_state))"
    else
        fail "no window titled ZoltBikes"
    fi
    return 1
}

# Waits for the window and its first picture.
wait_for_title() {
    wait_for_window || return 1
    poll 100 screen_lit && return 0
    fail "the window stayed black"
    return 1
}

shoot_window() { timeout 5 import -window "$window" "$1" 2>/dev/null; }
# The title drawn whole: lit and unchanged for 0.6 s.
title_settled() {
    local last="" now same=0
    for _ in $(seq 100); do
        game_ended && return 1
        shoot_window "$work/shot.png" && now=$(convert "$work/shot.png" rgb:- | md5sum) || now=""
        if [ -n "$now" ] && [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; fi
        last=$now
        [ $same -ge 3 ] && [ "$(convert "$work/shot.png" -format '%[fx:maxima>0]' info:)" = 1 ] && return 0
        sleep 0.2
    done
    return 1
}

# Types q until the game ends (a key typed while the title is still being
# drawn is thrown away, as it should be, and a loaded machine takes longer),
# and checks that it ended with exit code 0.
quit_with_q() {
    for _ in $(seq 10); do
        xdotool mousemove --window "$window" 20 20 windowfocus --sync "$window" key q
        # A sanitized window on a loaded machine may take seconds to end.
        poll 30 game_ended && break
    done
    game_ended || fail "still running after q"
    wait "$game"
    local status=$?
    game=""
    [ "$status" -eq 0 ] || fail "exit code $status after q"
}

# Windows against each other, for the tests of play between two machines:
# start_player ARGS... starts one more, silent, its pid appended to
# $players, its output in $work/playerN.out and .err, its state (where it
# keeps recordings) in $work/stateN.
start_player() {
    local n=$((${#players[@]} + 1))
    ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null XDG_STATE_HOME="$work/state$n" \
        "$build/zoltbikes" "$@" >"$work/player$n.out" 2>"$work/player$n.err" &
    players+=($!)
}
window_of() { xdotool search --onlyvisible --name "^ZoltBikes - player $1" 2>/dev/null | head -1; }
both_playing() { [ -n "$(xdotool search --name 'player 2, round trip' 2>/dev/null)" ] &&
                 [ -n "$(xdotool search --name 'player 1, round trip' 2>/dev/null)" ]; }
# type_into PLAYER KEY...
type_into() {
    local window
    window=$(window_of "$1")
    shift
    xdotool windowfocus --sync "$window" key --delay 80 "$@"
}

stop_window_test() {
    [ -n "${game:-}" ] && kill "$game" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
