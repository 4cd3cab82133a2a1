#!/usr/bin/env bash
# The browser version's tests: its programs under node against the native
# ones, then the page in the system's headless Chromium (puppeteer-core, as
# pinned in package-lock.json). Usage: run.sh NATIVE_BUILD WEB_BUILD
set -euo pipefail
native=$(cd "${1:?usage: run.sh NATIVE_BUILD WEB_BUILD}" && pwd)
web=$(cd "${2:?usage: run.sh NATIVE_BUILD WEB_BUILD}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/wasm_runner.sh" "$native" "$web"
(cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
# The page against a friend goes through the lobby, which the tests start.
(cd "$here/../../servers/lobby" && npm ci --omit=dev --no-audit --no-fund --loglevel=error)
ZOLT_NATIVE_BUILD="$native" ZOLT_WEB_BUILD="$web" node --test "$here/"
