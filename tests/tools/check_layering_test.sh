#!/usr/bin/env bash
# The layering check on small planted trees: it passes a tree that keeps its
# rules and fails, naming the fault, on a circle of units inside one folder,
# on an include across folders that the including folder may not make, on a
# header off its folder's face, on the tree's own header in angle brackets,
# on a module of the servers or the page importing what it may not, and on
# the architecture page's table drifting from the rules.
set -u
check="$(cd "$(dirname "$0")/../.." && pwd)/tools/check-layering.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# plant TREE FILE LINE...: writes the lines to TREE/FILE.
plant() {
    local tree=$1 file=$2
    shift 2
    mkdir -p "$(dirname "$tree/$file")"
    printf '%s\n' "$@" > "$tree/$file"
}

# A machine unit, a graphics unit above it, the game's use of graphics, and
# a server's modules.
base_tree() {
    local tree=$scratch/$1
    plant "$tree" platform/machine/host.h '#pragma once'
    plant "$tree" platform/machine/host.cpp '#include "platform/machine/host.h"'
    plant "$tree" platform/machine/key_timeline.h '#pragma once' '#include "platform/machine/host.h"'
    plant "$tree" platform/machine/key_timeline.cpp '#include "platform/machine/key_timeline.h"'
    plant "$tree" platform/graphics/graphics.h '#pragma once'
    plant "$tree" platform/graphics/graphics.cpp '#include "platform/graphics/graphics.h"' \
                                                 '#include "platform/machine/host.h"'
    plant "$tree" view/faces.cpp '#include "platform/graphics/graphics.h"'
    plant "$tree" servers/lobby/rooms.mjs "import {randomInt} from 'node:crypto';"
    plant "$tree" servers/lobby/lobby.mjs "import {serve} from '../page/serve-page.mjs';" \
                                          "import {" "    Rooms," "} from './rooms.mjs';"
    plant "$tree" tests/servers/lobby/rooms.test.mjs "import {Rooms} from '../../../servers/lobby/rooms.mjs';"
    echo "$tree"
}

# expect NAME STATUS PATTERN TREE: the check's exit status and a line of its output.
expect() {
    local name=$1 status=$2 pattern=$3 tree=$4 output actual
    output=$(bash "$check" "$tree" 2>&1)
    actual=$?
    if [[ $actual != "$status" ]] || ! grep -qF -- "$pattern" <<< "$output"; then
        echo "FAIL $name: wanted status $status and \"$pattern\", got status $actual:"
        echo "$output"
        ((++failures))
    else
        echo "ok   $name"
    fi
}

tree=$(base_tree kept)
expect "a tree that keeps the rules passes" 0 "layering: 1 passed" "$tree"

# The clock's source reads the keys, whose header includes the clock.
tree=$(base_tree circle_of_two)
plant "$tree" platform/machine/host.cpp '#include "platform/machine/host.h"' '#include "key_timeline.h"'
expect "a circle of two units in a folder fails" 1 \
       "circle between units: platform/machine/host -> platform/machine/key_timeline -> platform/machine/host" "$tree"

# Three units, each header including the next.
tree=$(base_tree circle_of_three)
plant "$tree" platform/machine/speaker.h '#pragma once' '#include "platform/machine/key_timeline.h"'
plant "$tree" platform/machine/host.h '#pragma once' '#include "platform/machine/speaker.h"'
expect "a circle of three units in a folder fails" 1 "circle between units: " "$tree"

# The machine may include nothing of the graphics above it.
tree=$(base_tree upward)
plant "$tree" platform/machine/key_timeline.cpp '#include "platform/machine/key_timeline.h"' '#include "platform/graphics/graphics.h"'
expect "an include across folders against the rules fails" 1 \
       'platform/machine/key_timeline.cpp: includes "platform/graphics/graphics.h", which platform/machine may not' "$tree"

tree=$(base_tree unruled)
plant "$tree" platform/attic/old.cpp '#include "platform/machine/host.h"'
expect "a folder without a rule fails" 1 "platform/attic: no layering rule for this folder" "$tree"

# A server shares nothing with the page.
tree=$(base_tree server_to_page)
plant "$tree" servers/lobby/rooms.mjs "import {codes} from '../../page/page.js';"
expect "a server's module importing the page fails" 1 \
       "servers/lobby/rooms.mjs: imports page/page.js, which servers may not" "$tree"

tree=$(base_tree off_face)
plant "$tree" platform/machine/bot_sight.h '#pragma once'
plant "$tree" platform/graphics/graphics.cpp '#include "platform/graphics/graphics.h"' '#include "platform/machine/bot_sight.h"'
expect "a folder's own header included from another folder fails" 1 \
       'platform/graphics/graphics.cpp: includes "platform/machine/bot_sight.h", which is platform/machine'"'"'s own' "$tree"

tree=$(base_tree angle_brackets)
plant "$tree" view/faces.cpp '#include <platform/graphics/graphics.h>'
expect "the tree's own header in angle brackets fails" 1 \
       "view/faces.cpp: includes <platform/graphics/graphics.h>, the tree's own header" "$tree"

tree=$(base_tree page_to_server)
plant "$tree" page/friend.js "import {limits} from '../servers/lobby/messages.mjs';"
expect "a page's module importing a server's fails" 1 \
       "page/friend.js: imports servers/lobby/messages.mjs, which page may not" "$tree"

tree=$(base_tree stale_table)
plant "$tree" docs/architecture.md '<!-- BEGIN layering rules -->' '| `platform/machine/` | nothing |' '<!-- END layering rules -->'
expect "a table that is not the rules' fails" 1 "docs/architecture.md: the table between" "$tree"

((failures == 0)) && echo "layering check: all cases passed" || exit 1
