#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs the whole suite:
# the normal build, then the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then the browser build, then a bounded run of
# the fuzzers.
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure-packages.sh
# Node.js may come from outside Debian with its own npm, which Debian's npm
# package would conflict with: ask apt for npm only when there is none.
command -v npm >/dev/null || server_test_packages+=(npm)
ensure_packages "${game_packages[@]}" "${test_packages[@]}" "${server_test_packages[@]}" clang clang-tidy libclang-rt-14-dev valgrind xvfb xdotool x11-apps imagemagick dpkg-dev
jobs=$(nproc)
# CI's builds (CI=true) turn every compiler warning into an error; so does
# every build configured below, the browser's and the fuzzers' too.
if [[ ${CI:-} == true ]]; then export ZOLT_WERROR=ON; fi

# Release, as packagers build it: g++'s warnings that need its inlining
# (-Wrestrict, -Warray-bounds) come only at -O3, and the sanitized build
# below gives clang's.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs"
# The browser's tests (label web) run below, once the browser build is made
# afresh: one left from before would be judged here.
ctest --test-dir build --output-on-failure -j"$jobs" -LE web

# The soak plays 200 matches instead of its quick default. The computer
# riders' tournaments are left out: far too slow here, and their riders play
# whole matches in other tests.
CXX=clang++ cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DZOLT_SANITIZE=ON
cmake --build build/sanitize -j"$jobs"
ZOLT_SOAK_MATCHES=200 ctest --test-dir build/sanitize --output-on-failure -j"$jobs" -E ComputerTournament

# The browser build: its programs under node against the native ones, and
# the page in headless Chromium, registered in the native build's ctest
# (label web) once the browser build is there.
# Node.js may come from outside Debian with its own npm, which Debian's npm
# package would conflict with: ask apt for npm only when there is none.
command -v npm >/dev/null || web_build_packages+=(npm)
ensure_packages "${web_build_packages[@]}" chromium
tools/build-web.sh build/web
tests/page/run.sh build build/web

# Every reader of outside bytes (driver, font, font source, key script,
# network datagrams) under
# libFuzzer for a bounded time.
tools/run-fuzzers.sh 30
