#!/usr/bin/env bash
# Builds ZoltBikes (installing what it needs) and starts it. With --web:
# builds the browser version into build/web and serves it on 127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = --web ]; then
  tools/build-web.sh build/web >/dev/null
  exec node tools/serve-web.mjs build/web/page "${ZOLT_WEB_PORT:-8000}"
fi
source tools/ensure-packages.sh
ensure_packages "${game_packages[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target zoltbikes bgi_files
cd build
exec ./zoltbikes
