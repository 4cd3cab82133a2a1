#!/usr/bin/env bash
# The browser version's tests by hand: registers them in the native build
# for this browser build and runs them, as ctest -L web does.
# Usage: run.sh NATIVE_BUILD WEB_BUILD
set -euo pipefail
native=$(cd "${1:?usage: run.sh NATIVE_BUILD WEB_BUILD}" && pwd)
web=$(cd "${2:?usage: run.sh NATIVE_BUILD WEB_BUILD}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
cmake -S "$root" -B "$native" -DZOLT_WEB_BUILD="$web" >/dev/null
ctest --test-dir "$native" -L web --output-on-failure
