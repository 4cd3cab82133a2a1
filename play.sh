#!/usr/bin/env bash
# Builds ZoltBikes and its headless runner (installing what they need) and
# starts the game with the options given. With --web: builds the browser
# version into build/web and serves it with the lobby for play against a
# friend, on 127.0.0.1 (ZOLT_WEB_HOST and ZOLT_WEB_PORT choose; options after
# --web go to the lobby).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = --web ]; then
  "$root/tools/build-web.sh" "$root/build/web" >/dev/null
  [ -d "$root/servers/lobby/node_modules" ] ||
    (cd "$root/servers/lobby" && npm ci --omit=dev --no-audit --no-fund --loglevel=error)
  exec node "$root/servers/lobby/lobby.mjs" --page "$root/build/web/page" "${@:2}"
fi
source "$root/tools/ensure-packages.sh"
ensure_packages "${game_packages[@]}"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target zoltbikes zoltbikes-headless bgi_files
# Started in the caller's directory, so that files named in the options (recordings) are
# where the user meant; the game finds bgi/ beside itself.
exec "$root/build/zoltbikes" "$@"
