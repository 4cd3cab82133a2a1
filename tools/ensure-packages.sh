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
# Play online speaks the browser's data channel: ICE (libnice), DTLS
# (OpenSSL), SCTP (usrsctp), and the lobby's WebSocket (libsoup, json-glib).
game_packages=(cmake make g++ pkg-config libsdl2-dev hershey-fonts-data libpng-dev
               libnice-dev libssl-dev libusrsctp-dev libsoup-3.0-dev libjson-glib-dev glib-networking)
# What the tests and the benchmarks need besides (GNU time measures peak
# memory, iproute2 sets up the network namespaces' loopback, python3 runs
# the example bots, lintian checks the Debian package).
test_packages=(libgtest-dev googletest libbenchmark-dev time iproute2 python3 lintian)

# What the lobby's tests start: Redis for rooms shared between lobby
# processes, coturn for play through a TURN relay, Caddy for HTTPS in front
# of the lobby as deploy/ sets it up; and what the desktops' test behind
# simulated home routers makes them with (NAT by nftables).
server_test_packages=(nodejs redis-server coturn caddy nftables)

# What building the browser version needs (tools/build-web.sh).
web_build_packages=(cmake make emscripten nodejs hershey-fonts-data)
