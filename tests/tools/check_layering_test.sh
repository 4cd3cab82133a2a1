#!/usr/bin/env bash
# The layering check on small planted trees: it passes a tree that keeps its
# rules and fails, naming the fault, on a circle of units inside one folder,
# on an include across folders that the including folder may not make and on
# a server's module importing what it may not.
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
    plant "$tree" platform/machine/clock.h '#pragma once'
    plant "$tree" platform/machine/clock.cpp '#include "platform/machine/clock.h"'
    plant "$tree" platform/machine/keys.h '#pragma once' '#include "platform/machine/clock.h"'
    plant "$tree" platform/machine/keys.cpp '#include "platform/machine/keys.h"'
    plant "$tree" platform/graphics/graphics.h '#pragma once'
    plant "$tree" platform/graphics/graphics.cpp '#include "platform/graphics/graphics.h"' \
                                                 '#include "platform/machine/clock.h"'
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
plant "$tree" platform/machine/clock.cpp '#include "platform/machine/clock.h"' '#include "keys.h"'
expect "a circle of two units in a folder fails" 1 \
       "circle between units: platform/machine/clock -> platform/machine/keys -> platform/machine/clock" "$tree"

# Three units, each header including the next.
tree=$(base_tree circle_of_three)
plant "$tree" platform/machine/speaker.h '#pragma once' '#include "platform/machine/keys.h"'
plant "$tree" platform/machine/clock.h '#pragma once' '#include "platform/machine/speaker.h"'
expect "a circle of three units in a folder fails" 1 "circle between units: " "$tree"

# The machine may include nothing of the graphics above it.
tree=$(base_tree upward)
plant "$tree" platform/machine/keys.cpp '#include "platform/machine/keys.h"' '#include "platform/graphics/graphics.h"'
expect "an include across folders against the rules fails" 1 \
       'platform/machine/keys.cpp: includes "platform/graphics/graphics.h", which platform/machine may not' "$tree"

tree=$(base_tree unruled)
plant "$tree" platform/attic/old.cpp '#include "platform/machine/clock.h"'
expect "a folder without a rule fails" 1 "platform/attic: no layering rule for this folder" "$tree"

# A server shares nothing with the page.
tree=$(base_tree server_to_page)
plant "$tree" servers/lobby/rooms.mjs "import {codes} from '../../page/page.js';"
expect "a server's module importing the page fails" 1 \
       "servers/lobby/rooms.mjs: imports page/page.js, which servers may not" "$tree"

((failures == 0)) && echo "layering check: all cases passed" || exit 1
