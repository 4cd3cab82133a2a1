#!/usr/bin/env bash
# Builds ZoltBikes and its headless runner (installing what they need) and
# starts the game with the options given. With --web: builds the browser version into build/web and serves it
# on 127.0.0.1.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = --web ]; then
  "$root/tools/build-web.sh" "$root/build/web" >/dev/null
  exec node "$root/tools/serve-web.mjs" "$root/build/web/page" "${ZOLT_WEB_PORT:-8000}"
fi
source "$root/tools/ensure-packages.sh"
ensure_packages "${game_packages[@]}"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target zoltbikes zoltbikes-headless bgi_files
# Started in the caller's directory, so that files named in the options (recordings) are
# where the user meant; the game finds bgi/ beside itself.
exec "$root/build/zoltbikes" "$@"
