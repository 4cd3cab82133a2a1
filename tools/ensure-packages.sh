#!/usr/bin/env bash
# Installs, with apt-get, whichever of the named Debian packages are missing.
# Sourced by play.sh and test.sh; uses sudo when not run as root.
ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# What building and playing the game and its headless runner need.
game_packages=(cmake make g++ pkg-config libsdl2-dev hershey-fonts-data libpng-dev)
# What the tests and the benchmarks need besides (GNU time measures peak
# memory, iproute2 sets up the network namespaces' loopback).
test_packages=(libgtest-dev googletest libbenchmark-dev time iproute2)

# What building the browser version needs (tools/build-web.sh).
web_build_packages=(cmake make emscripten nodejs hershey-fonts-data)
