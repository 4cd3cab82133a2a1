#!/usr/bin/env bash
# Builds ZoltBikes (installing what it needs) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure-packages.sh
ensure_packages "${game_packages[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target zoltbikes bgi_files
cd build
exec ./zoltbikes
