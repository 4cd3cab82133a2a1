#!/usr/bin/env bash
# The servers' tests: the lobby's rooms, its hostile clients, its parser's
# properties and its rooms shared through a redis-server the tests start.
# The lobby's dependencies and the tests' are installed as their lockfiles pin them.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
(cd "$root/servers/lobby" && npm ci --omit=dev --no-audit --no-fund --loglevel=error)
(cd "$root/tests/servers/lobby" && npm ci --no-audit --no-fund --loglevel=error)
node --test "$root/tests/servers/lobby/"
