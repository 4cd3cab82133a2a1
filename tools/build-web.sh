#!/usr/bin/env bash
# Builds the browser version with emscripten into build/web (or the directory
# given): the page in build/web/page/, and the headless runner and the
# run-time file converters for node. Installs what it needs first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/web}
source "$root/tools/ensure-packages.sh"
ensure_packages "${web_build_packages[@]}"
# Debian's emscripten finds its JavaScript parser among Debian's node modules.
export NODE_PATH=/usr/share/nodejs
[ -f "$build/CMakeCache.txt" ] || emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)"
