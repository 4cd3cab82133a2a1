#!/usr/bin/env bash
# Holds every folder to the includes it may have across folders, each
# platform folder to its face, the host libraries to the hosts that wrap
# them, every unit (a header with its source) out of circles, and the
# JavaScript of the page, the servers and the tools to their own imports.
# An include of a header in another folder passes only when the rules below
# list that folder or that header for the including folder (or file), and,
# outside the tests, only when the header is on that folder's face; a
# folder's subfolders count as other folders. The tree's own headers are
# included in quotes, never in angle brackets. A folder without a rule
# fails: a new folder says here what it builds on. A unit that reaches
# itself again through the includes of its files fails wherever its parts
# live. docs/architecture.md holds the rules' table between its BEGIN and
# END layering rules lines (ZOLT_UPDATE_GOLDENS=1 writes it anew). Checks the
# tree it is given (default: this one).
set -u
cd "${1:-$(dirname "$0")/..}"

# The platform's core, which every host builds on: files, rasteriser,
# machine, graphics library, scripts and recordings.
core='platform/files platform/raster platform/machine platform/graphics platform/scripts'

# What the real-time hosts (the window and the page) share: sound, keys and
# pads, the picture's scaling and latch, the pacing and work loop.
realtime='platform/audio platform/display platform/input platform/realtime'

# Including folder or file, then what it may include from other folders
# ($core and $realtime stand for the folders above).
written_rules='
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
tests/platform/net   $core platform/net platform/net/webrtc platform/realtime tests/support
tests/platform/web   $core platform/input platform/web tests/support
tests/net_tools      platform/machine platform/net platform/net/webrtc platform/realtime
tests/fuzz           $core platform/headless platform/net platform/sdl
tests/e2e            $core platform/display platform/realtime
servers              platform/files platform/net
tests/servers        servers platform/files platform/net
'
rules=${written_rules//\$core/$core}
rules=${rules//\$realtime/$realtime}

# Each platform folder's face: the headers that the folders outside it may
# include (the tests reach inside what they test). The rest are its own.
faces='
platform/files       bgi_bytes.h refusal.h standard_descriptors.h text_lines.h user_folders.h whole_file.h
platform/raster      raster.h
platform/machine     bot_protocol.h computer_riders.h frame.h host.h key_codes.h key_timeline.h machine.h machine_state.h palette.h services.h timing_model.h
platform/graphics    bgi_files.h graphics.h graphics_recorder.h
platform/scripts     bot_option.h computer_option.h recording.h recording_writer.h script.h script_reader.h
platform/bots        bot_rider.h
platform/audio       tone_synth.h tone_timeline.h
platform/display     frame_latch.h notice_picture.h picture_scaling.h
platform/input       pad_buttons.h pad_steering.h steering_keys.h typematic.h
platform/realtime    clock_partner.h pacer.h real_clock.h realtime_host.h
platform/net         datagrams.h lobby_rules.h net_options.h net_play.h transport.h udp_socket.h
platform/net/webrtc  channel_peer.h lobby_channel.h
platform/options     host_options.h
platform/headless    headless_host.h net_script_session.h png_writer.h runner_directory.h
platform/sdl
platform/web
'

# The JavaScript: an including folder (with everything below it), then the
# folders or files its relative imports may reach. Packages and node's own
# modules are the lockfiles' business.
module_rules='
page                 page
servers              servers
tools                tools page/files.mjs
bench                bench servers tests/servers
tests/servers        servers tests/servers
tests/page           page servers tests/page tests/servers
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

# The tree's own headers come first, as "own PATH" lines.
cpp_faults=$(printf '%s\n' $sources | sed 's/^/own /' | cat - <(printf '%s\n' "$includes") |
             awk -v rules="$rules" -v libraries="$host_libraries" -v faces="$faces" '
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
# Reads a table of lines "KEY WORD...": heads[KEY], pairs[KEY, WORD].
function readTable(text, heads, pairs,    lines, words, n, i, j) {
    n = split(text, lines, "\n")
    for (i = 1; i <= n; ++i) {
        if (split(lines[i], words, " ") == 0) continue
        heads[words[1]] = 1
        for (j = 2; j in words; ++j) pairs[words[1] SUBSEP words[j]] = 1
        delete words
    }
}
BEGIN {
    readTable(rules, ruled, allowed)
    readTable(libraries, libraryNames, library)
    readTable(faces, faced, onFace)
    failures = 0
}
$1 == "own" && NF == 2 { own[$2] = 1; next }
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
    if ($2 in own) { print $1 ": includes <" $2 ">, the tree'"'"'s own header: in quotes, as \"" $2 "\""; ++failures }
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
    if (to == from) next
    if (!(((from SUBSEP to) in allowed) || ((from SUBSEP $2) in allowed) ||
          (($1 SUBSEP $2) in allowed) || (($1 SUBSEP to) in allowed))) {
        print $1 ": includes \"" $2 "\", which " from " may not"; ++failures; next
    }
    name = substr($2, length(to) + 2)
    if (to ~ /^platform\// && !(to in faced) && !(to in faceless)) {
        print to ": no face in the rules for this folder"; faceless[to] = 1; ++failures
    }
    if ((to in faced) && $1 !~ /^tests\// && !((to SUBSEP name) in onFace)) {
        print $1 ": includes \"" $2 "\", which is " to "'"'"'s own, not on its face"; ++failures
    }
}
END { for (u in includesOf) if (!(u in state)) walk(u) }')

# One line per relative import of a module: importing file, the file it reaches.
module_folders=$(ls -d page servers tools bench tests/servers tests/page 2>/dev/null)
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

# The rules as docs/architecture.md shows them, between its BEGIN and END
# layering rules lines.
rules_table() {
    printf 'The core is %s; the real-time parts are %s.\n\n' \
           "$(printf '`%s/`, ' $core | sed 's/, $//')" "$(printf '`%s/`, ' $realtime | sed 's/, $//')"
    echo '| Folder | Builds on | Its face: what other folders may include |'
    echo '|---|---|---|'
    printf '%s\n' "$written_rules" | awk -v faces="$faces" -v libraries="$host_libraries" '
    function shown(word) { return word in alias ? alias[word] : word ~ /\.(h|cpp)$/ ? "`" word "`" : "`" word "/`" }
    BEGIN {
        alias["$core"] = "the core"; alias["$realtime"] = "the real-time parts"
        n = split(faces, lines, "\n")
        for (i = 1; i <= n; ++i) {
            if (split(lines[i], words, " ") == 0) continue
            face[words[1]] = "nothing"
            for (j = 2; j in words; ++j) face[words[1]] = (j == 2 ? "" : face[words[1]] ", ") "`" words[j] "`"
            delete words
        }
        n = split(libraries, lines, "\n")
        for (i = 1; i <= n; ++i) {
            if (split(lines[i], words, " ") == 0) continue
            for (j = 2; j in words; ++j) library[words[j]] = words[1]
            delete words
        }
    }
    NF > 0 && $1 !~ /^tests/ {
        on = NF == 1 ? "nothing" : ""
        for (i = 2; i <= NF; ++i) on = on (i == 2 ? "" : ", ") shown($i)
        if ($1 in library) on = on " and " library[$1] ", which no other folder includes"
        print "| " shown($1) " | " on " | " ($1 in face ? face[$1] : "") " |"
    }'
    echo
    echo '| JavaScript in | Imports from |'
    echo '|---|---|'
    printf '%s\n' "$module_rules" | awk 'NF > 0 && $1 !~ /^tests/ {
        on = ""; for (i = 2; i <= NF; ++i) on = on (i == 2 ? "" : ", ") "`" $i ($i ~ /\.m?js$/ ? "" : "/") "`"
        print "| `" $1 "/` | " on " |"
    }'
}

doc=docs/architecture.md
doc_faults=
if [[ -f $doc ]]; then
    table=$(rules_table)
    shown=$(sed -n '/BEGIN layering rules/,/END layering rules/p' "$doc" | sed '1d;$d')
    if [[ $shown != "$table" ]]; then
        if [[ ${ZOLT_UPDATE_GOLDENS:-} == 1 ]]; then
            { sed -n '1,/BEGIN layering rules/p' "$doc"; printf '%s\n' "$table"; sed -n '/END layering rules/,$p' "$doc"; } > "$doc.new" &&
                mv "$doc.new" "$doc"
        else
            doc_faults="$doc: the table between its BEGIN and END layering rules lines is not the rules' (ZOLT_UPDATE_GOLDENS=1 writes it anew)"
        fi
    fi
fi

faults=$(printf '%s\n%s\n%s\n' "$cpp_faults" "$module_faults" "$doc_faults" | sed '/^$/d')
if [[ -n $faults ]]; then
    printf '%s\n' "$faults"
    echo "layering: 0 passed, 1 failed (the rules are in tools/check-layering.sh)"
    exit 1
fi
echo "layering: 1 passed, 0 failed"
