#!/usr/bin/env bash
# A whole match typed into the real window at a person's pace, recorded, and
# replayed: the runner's replay shows the window's pictures at every prompt
# (compared after scaling the screenshots down) and traces the tones that the
# window's sound holds; two replays are byte-identical; the window's own
# replay shows the first round end, ignores the keyboard and is left by
# holding Esc.
# Usage: recording.sh BUILD_DIR (the directory that holds zoltbikes, bgi/ and
# tests/recording_check).
set -u
build=$(cd "${1:?usage: recording.sh BUILD_DIR}" && pwd)
check=$build/tests/recording_check
work=$(mktemp -d)
source "$(dirname "$0")/support/window.sh"
trap stop_window_test EXIT
fail() {
    echo "FAIL: $*"
    cat "$work"/*.err 2>/dev/null
    # Keep what shows the fault.
    mkdir -p "$build/recording-failure" && cp -r "$work"/. "$build/recording-failure/"
    exit 1
}
running() { ! game_ended; }
# A person's pause: from $1 to $2 seconds, not in step with anything.
pause() { sleep "$(awk -v lo="$1" -v hi="$2" 'BEGIN { srand(); printf "%.3f", lo + rand() * (hi - lo) }')"; }
# import waits for ever on a window that has gone.
shoot() { timeout 5 import -window "$window" "$1" 2>/dev/null; }
# Light green in player 1's window: "Press a key" at a round end, and the
# big titles of the game over and the menu; never there during play.
prompt_shown() {
    [ "$(shoot png:- | convert png:- -crop 320x150+160+6 +repage \
        -fill black +opaque '#55FF55' -format '%[fx:maxima>0]' info: 2>/dev/null)" = 1 ]
}
# A prompt, drawn whole: shown and unchanged for 0.6 s (titles animate first).
wait_for_prompt() {
    local last="" same=0 now
    for _ in $(seq 300); do
        running || return 1
        if prompt_shown; then
            now=$(shoot rgb:- | md5sum)
            if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; fi
            last=$now
            [ $same -ge 3 ] && return 0
        fi
        sleep 0.2
    done
    return 1
}
type_key() { xdotool key "$1"; }
# Waits for the program to end by itself with exit code 0.
ends_cleanly() {
    poll 100 game_ended || fail "$1 did not end"
    wait "$game"
    local status=$?
    game=""
    [ "$status" -eq 0 ] || fail "$1 ended with exit code $status"
}

# The window at its default 640x480, as on an 800x600 desktop.
start_xvfb 800x600
cd "$build" || fail "no build directory"

# --- The session, recorded.
start_game env SDL_DISKAUDIOFILE="$work/sound.raw" ./zoltbikes --record "$work/session.txt"
wait_for_window
xdotool mousemove --window "$window" 20 20 windowfocus --sync "$window"
# Each round: both riders turn once soon after the countdown (P1 from the top
# going south, P2 from the bottom going north: no crash comes for a second),
# at a person's pace; then the prompt is shot and answered with q. After the
# last round the game over comes at once (no turns then), and q at the menu
# after it quits.
turns=("a Left" "d Right" "a Right" "d Left" "a Left")
wait_for_prompt || fail "the title never settled"
type_key Return
prompts=0
while running; do
    sleep 0.9
    if ! prompt_shown; then
        for key in ${turns[$((prompts % 5))]}; do
            pause 0.1 0.3
            type_key "$key"
        done
    fi
    wait_for_prompt || break
    prompts=$((prompts + 1))
    shoot "$work/window-$prompts.png"
    type_key q
    # Until the prompt has gone (the game over's gives way to the title's).
    for _ in $(seq 8); do running && prompt_shown || break; sleep 0.1; done
done
ends_cleanly "the recorded session"
[ "$prompts" -ge 5 ] || fail "only $prompts still pictures: no whole match (3 round ends, the game over, the title)"

# --- The runner's replay, with a shot where each q answered a still picture.
awk '/ q$/ { n++; print "at " $2; print "shot prompt-" n } { print }' "$work/session.txt" >"$work/shots.txt"
started=$(date +%s%N)
./zoltbikes-headless --script "$work/shots.txt" --out "$work/replay1" 2>"$work/replay1.err" ||
    fail "runner replay failed"
replay_ms=$((($(date +%s%N) - started) / 1000000))
./zoltbikes-headless --script "$work/shots.txt" --out "$work/replay2" 2>"$work/replay2.err" ||
    fail "second runner replay failed"
diff -r "$work/replay1" "$work/replay2" >/dev/null || fail "two replays of one recording differ"
tail -1 "$work/replay1/trace.txt" | grep -q ' exit 0$' || fail "the replay did not quit as the session did"
for n in $(seq "$prompts"); do
    "$check" picture "$work/window-$n.png" "$work/replay1/prompt-$n.png" || fail "picture $n differs"
done
"$check" tones "$work/replay1/trace.txt" "$work/sound.raw" || fail "the window's sound is not the traced tones"
# What the README says a recording costs: about 1 KB a minute and 20 bytes a keystroke.
bytes=$(wc -c <"$work/session.txt")
keys=$(grep -c '^at [0-9.]* .' "$work/session.txt")
seconds=$(tail -1 "$work/session.txt" | awk '{ printf "%d", $2 / 1000 + 1 }')
[ "$bytes" -le $((300 + 17 * seconds + 24 * keys)) ] ||
    fail "the recording takes $bytes bytes for $seconds seconds and $keys keys"
echo "recording: $bytes bytes, $(wc -l <"$work/session.txt") lines, $keys keys in $seconds s, $prompts prompts;" \
     "runner replay: $replay_ms ms"

# --- The window's replay: keys do nothing, the first round end shows, Esc held leaves.
start_game ./zoltbikes --replay "$work/session.txt"
replay_window() { window=$(xdotool search --name '^ZoltBikes \(replay\)$' 2>/dev/null | head -1); [ -n "$window" ]; }
poll 100 replay_window || fail "no window titled 'ZoltBikes (replay)'"
xdotool mousemove --window "$window" 20 20 windowfocus --sync "$window"
sleep 0.5
type_key q
type_key Escape
shows_round_end() {
    shoot "$work/watch.png" && "$check" picture "$work/watch.png" "$work/replay1/prompt-1.png" >/dev/null
}
poll 300 shows_round_end || fail "the window's replay never showed the first round end"
xdotool keydown Escape
sleep 1.3
xdotool keyup Escape
ends_cleanly "the replay, with Esc held,"
echo "recording: 1 passed, 0 failed"
