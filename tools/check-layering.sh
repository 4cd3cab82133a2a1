#!/usr/bin/env bash
# Fails when code outside platform/sdl knows SDL, or game code reaches past
# the platform's two public headers.
set -u
cd "$(dirname "$0")/.."
status=0
sdl=$(grep -rlE '#include\s*[<"]SDL' --include='*.h' --include='*.cpp' app match view screens platform tools bench tests |
      grep -vE '^(platform|tests/platform)/sdl/')
if [ -n "$sdl" ]; then
  echo "SDL included outside platform/sdl:"; echo "$sdl"; status=1
fi
game=$(grep -rnE '#include\s*"platform/' app match view screens |
       grep -vE '"platform/(graphics|services)\.h"' | grep -v '^app/main.cpp:')
if [ -n "$game" ]; then
  echo "Game code including platform internals:"; echo "$game"; status=1
fi
[ $status -eq 0 ] && echo "layering: 1 passed, 0 failed"
exit $status
