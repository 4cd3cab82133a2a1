#!/usr/bin/env bash
# Holds every folder to the includes it may have across folders, and the
# host libraries to the hosts that wrap them. An include of a header in
# another folder passes only when the rules below list that folder or that
# header for the including folder (or file); a folder's subfolders count as
# other folders. A folder without a rule fails: a new folder says here what
# it builds on.
set -u
cd "$(dirname "$0")/.."

# Including folder or file, then what it may include from other folders.
rules='
app                  match screens shared platform/graphics.h platform/key_codes.h platform/services.h
app/main.cpp         platform/host.h
match                view screens shared platform/computer_riders.h platform/graphics.h platform/key_codes.h platform/services.h
view                 shared platform/graphics.h
screens              shared platform/graphics.h platform/key_codes.h platform/services.h
shared               platform/graphics.h
platform
platform/realtime    platform
platform/headless    platform platform/net platform/realtime
platform/net         platform platform/realtime
platform/sdl         platform platform/realtime platform/net
platform/web         platform platform/realtime platform/headless platform/net
tools                platform
bench                app match view shared platform platform/headless tests/game_support/dense_arena.h
tests/support        platform platform/headless
tests/game_support   match shared platform platform/headless tests/support
tests/app            app shared platform platform/headless tests/support tests/game_support
tests/match          match shared platform platform/headless tests/support tests/game_support
tests/view           match view shared platform tests/support tests/game_support
tests/screens        screens shared platform platform/headless tests/support tests/game_support
tests/soak           match view shared platform tests/game_support
tests/flows          platform tests/support
tests/program        match shared platform platform/realtime platform/sdl tests/game_support
tests/platform       platform platform/headless tests/support
tests/platform/realtime  platform platform/realtime tests/support
tests/platform/sdl   platform platform/sdl tests/support
tests/platform/net   platform platform/net
tests/platform/web   platform platform/web
tests/net_tools      platform/net platform/realtime
tests/fuzz           platform platform/headless platform/net
tests/e2e            platform platform/realtime
'

# Host libraries: an include starting with the first word only in the folders named after it.
host_libraries='
SDL                  platform/sdl tests/platform/sdl tests/program
emscripten           platform/web
'

sources=$(find app match view screens shared platform tools bench tests \
               -name '*.h' -o -name '*.cpp' | sort)
# One line per include: including file, included name, "quoted" or "angle".
includes=$(grep -HE '^\s*#\s*include\s*["<]' $sources |
           sed -E 's/^([^:]*):\s*#\s*include\s*"([^"]*)".*/\1 \2 quoted/; s/^([^:]*):\s*#\s*include\s*<([^>]*)>.*/\1 \2 angle/')

printf '%s\n' "$includes" | awk -v rules="$rules" -v libraries="$host_libraries" '
function folder(path) { return path ~ /\// ? substr(path, 1, match(path, /\/[^\/]*$/) - 1) : "." }
BEGIN {
    n = split(rules, lines, "\n")
    for (i = 1; i <= n; ++i) {
        if (split(lines[i], words, " ") == 0) continue
        ruled[words[1]] = 1
        for (j = 2; j in words; ++j) allowed[words[1] SUBSEP words[j]] = 1
        delete words
    }
    n = split(libraries, lines, "\n")
    for (i = 1; i <= n; ++i) {
        if (split(lines[i], words, " ") == 0) continue
        for (j = 2; j in words; ++j) library[words[1] SUBSEP words[j]] = 1
        libraryNames[words[1]] = 1
        delete words
    }
    failures = 0
}
$3 == "angle" {
    for (name in libraryNames) {
        if (index($2, name) == 1 && !((name SUBSEP folder($1)) in library)) {
            print $1 ": includes <" $2 ">, which only " name "'"'"'s host may"; ++failures
        }
    }
    next
}
{
    from = folder($1)
    if (!(from in ruled)) {
        if (!(from in unruled)) print from ": no layering rule for this folder"
        unruled[from] = 1; ++failures; next
    }
    if ($2 !~ /\//) next  # beside the including file
    to = folder($2)
    if (to == from || ((from SUBSEP to) in allowed) || ((from SUBSEP $2) in allowed) ||
        (($1 SUBSEP $2) in allowed) || (($1 SUBSEP to) in allowed)) next
    print $1 ": includes \"" $2 "\", which " from " may not"; ++failures
}
END {
    if (failures) { print "layering: 0 passed, 1 failed (the rules are in tools/check-layering.sh)"; exit 1 }
    print "layering: 1 passed, 0 failed"
}'
