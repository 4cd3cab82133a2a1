#!/usr/bin/env bash
# Holds every folder to the includes it may have across folders, the host
# libraries to the hosts that wrap them, and every unit (a header with its
# source) out of circles. An include of a header in another folder passes
# only when the rules below list that folder or that header for the
# including folder (or file); a folder's subfolders count as other folders.
# A folder without a rule fails: a new folder says here what it builds on.
# A unit that reaches itself again through the includes of its files fails
# wherever its parts live. Checks the tree it is given (default: this one).
set -u
cd "${1:-$(dirname "$0")/..}"

# The platform's core, which every host builds on: files, rasteriser,
# machine, graphics library, scripts and recordings.
core='platform/files platform/raster platform/machine platform/graphics platform/scripts'

# What the real-time hosts (the window and the page) share: sound, keys and
# pads, the picture's scaling and latch, the pacing and work loop.
realtime='platform/audio platform/display platform/input platform/realtime'

# Including folder or file, then what it may include from other folders.
rules="
app                  match screens shared platform/graphics/graphics.h platform/machine/key_codes.h platform/machine/services.h
app/main.cpp         platform/machine/host.h
match                view screens shared platform/machine/computer_riders.h platform/graphics/graphics.h platform/machine/key_codes.h platform/machine/services.h
view                 shared platform/graphics/graphics.h
screens              shared platform/graphics/graphics.h platform/machine/key_codes.h platform/machine/services.h
shared               platform/graphics/graphics.h
platform/files
platform/raster
platform/machine
platform/graphics    platform/files platform/raster platform/machine
platform/scripts     platform/files platform/machine
platform/bots        platform/machine platform/scripts
platform/audio       platform/machine platform/realtime
platform/display     $core
platform/input       platform/machine platform/realtime
platform/realtime    $core platform/display
platform/headless    $core platform/bots platform/net platform/realtime platform/options
platform/net         platform/files platform/machine platform/realtime platform/net/webrtc
platform/net/webrtc  platform/machine platform/realtime platform/net
platform/options     $core platform/net platform/realtime
platform/sdl         $core $realtime platform/bots platform/net platform/options
platform/web         $core $realtime platform/headless platform/net platform/options
tools                $core
bench                app match view shared $core platform/bots platform/headless tests/game_support/dense_arena.h
tests/support        $core platform/headless
tests/game_support   match shared $core platform/headless tests/support
tests/app            app shared $core platform/headless tests/support tests/game_support
tests/match          match shared $core platform/headless tests/support tests/game_support
tests/view           match view shared $core tests/support tests/game_support
tests/screens        screens shared $core platform/headless tests/support tests/game_support
tests/soak           match view shared $core tests/game_support
tests/flows          $core tests/support
tests/program        match shared $core platform/bots platform/realtime platform/sdl tests/game_support
tests/platform/graphics  platform/files platform/raster platform/machine platform/graphics tests/support
tests/platform/machine   platform/machine tests/support
tests/platform/bots      platform/bots platform/machine platform/scripts
tests/platform/scripts   $core platform/headless tests/support
tests/platform/headless  $core platform/headless tests/support
tests/platform/audio     $core platform/audio platform/realtime tests/support
tests/platform/display   $core platform/display tests/support
tests/platform/input     $core platform/input tests/support
tests/platform/realtime  $core platform/realtime tests/support
tests/platform/sdl   $core platform/sdl platform/options tests/support
tests/platform/net   $core platform/net platform/realtime tests/support
tests/platform/web   $core platform/input platform/web tests/support
tests/net_tools      platform/machine platform/net platform/net/webrtc platform/realtime
tests/fuzz           $core platform/headless platform/net platform/sdl
tests/e2e            $core platform/display platform/realtime
servers              platform/files platform/net
tests/servers        servers platform/files platform/net
"

# The servers' JavaScript modules: an including folder (with everything below
# it), then the folders or files its relative imports may reach. Packages and
# node's own modules are the lockfiles' business.
module_rules='
servers              servers
tests/servers        servers tests/servers
'

# Host libraries: an include starting with the first word only in the folders named after it.
host_libraries='
SDL                  platform/sdl tests/platform/sdl tests/program
emscripten           platform/web
'

folders=$(ls -d app match view screens shared platform servers tools bench tests 2>/dev/null)
sources=$(find $folders -name '*.h' -o -name '*.cpp' | sort)
# One line per include: including file, included name, "quoted" or "angle".
includes=$(grep -HE '^\s*#\s*include\s*["<]' $sources /dev/null |
           sed -E 's/^([^:]*):\s*#\s*include\s*"([^"]*)".*/\1 \2 quoted/; s/^([^:]*):\s*#\s*include\s*<([^>]*)>.*/\1 \2 angle/')

cpp_faults=$(printf '%s\n' "$includes" | awk -v rules="$rules" -v libraries="$host_libraries" '
function folder(path) { return path ~ /\// ? substr(path, 1, match(path, /\/[^\/]*$/) - 1) : "." }
function unit(path) { sub(/\.[^.\/]*$/, "", path); return path }
# Walks the units below u; an include back into the walk closes a circle.
function walk(u,    targets, n, i, v, k, circle) {
    state[u] = "walking"; path[++depth] = u
    n = split(includesOf[u], targets, " ")
    for (i = 1; i <= n; ++i) {
        v = targets[i]
        if (!(v in state)) {
            walk(v)
        } else if (state[v] == "walking") {
            for (k = depth; path[k] != v; --k) {}
            circle = v
            for (++k; k <= depth; ++k) circle = circle " -> " path[k]
            print "circle between units: " circle " -> " v; ++failures
        }
    }
    --depth; state[u] = "done"
}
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
NF < 3 { next }
$3 == "quoted" {
    fromUnit = unit($1)
    toUnit = unit($2 ~ /\// ? $2 : folder($1) "/" $2)
    if (fromUnit != toUnit && !((fromUnit SUBSEP toUnit) in unitEdge)) {
        unitEdge[fromUnit SUBSEP toUnit] = 1
        includesOf[fromUnit] = includesOf[fromUnit] " " toUnit
    }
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
END { for (u in includesOf) if (!(u in state)) walk(u) }')

# One line per relative import of a module: importing file, the file it reaches.
module_folders=$(ls -d servers tests/servers 2>/dev/null)
modules=$([[ -z $module_folders ]] || find $module_folders -name node_modules -prune -o \
               \( -name '*.mjs' -o -name '*.js' \) -print | sort)
imports=$(grep -HoE "(from|import)\s*\(?\s*['\"]\.\.?/[^'\"]*['\"]" $modules /dev/null |
          sed -E "s/^([^:]*):.*['\"]([^'\"]*)['\"]$/\1 \2/" |
          while read -r file name; do
              echo "$file $(realpath -m --relative-to=. "$(dirname "$file")/$name")"
          done)
module_faults=$(printf '%s\n' "$imports" | awk -v rules="$module_rules" '
function under(path, place) { return path == place || index(path, place "/") == 1 }
BEGIN { n = split(rules, lines, "\n") }
NF == 2 {
    for (i = 1; i <= n; ++i) {
        if (split(lines[i], words, " ") == 0 || !under($1, words[1])) continue
        for (j = 2; j in words; ++j) if (under($2, words[j])) next
        print $1 ": imports " $2 ", which " words[1] " may not"; next
    }
    print $1 ": no layering rule for the modules here"
}')

faults=$(printf '%s\n%s\n' "$cpp_faults" "$module_faults" | sed '/^$/d')
if [[ -n $faults ]]; then
    printf '%s\n' "$faults"
    echo "layering: 0 passed, 1 failed (the rules are in tools/check-layering.sh)"
    exit 1
fi
echo "layering: 1 passed, 0 failed"
