#!/usr/bin/env bash
# Two runners behind home routers meet through the lobby (--online) and play
# a whole match. Each runner sits in a network namespace of its own behind a
# router namespace that masquerades it with nftables and drops what comes in
# unasked, as a home router does; the lobby sits in a fifth, the internet
# between the two routers. Neither runner can be reached at its port from
# outside. With both routers keeping the runners' ports (a plain
# masquerade) the two open the way by sending to each other at once; with
# one router choosing a random port for every new destination (a symmetric
# NAT) no way opens and they play through the lobby's relay. Both matches
# end on the same pictures and tones on both sides. Each ROUTERS case is a
# test of its own (keep: both keep ports; symmetric: player 2's is
# symmetric), so that the two run side by side. Prints which way the case
# took, and its round trip.
# Needs root (namespaces), ip and nft; skipped, saying so, without them.
# Usage: net_nat.sh BUILD_DIR keep|symmetric
set -u
build=$(cd "${1:?usage: net_nat.sh BUILD_DIR keep|symmetric}" && pwd)
routers=${2:?usage: net_nat.sh BUILD_DIR keep|symmetric}
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/support/net_match.sh"
[ "$(id -u)" -eq 0 ] || { echo "SKIP: network namespaces need root"; exit 77; }
command -v nft >/dev/null && command -v ip >/dev/null || { echo "SKIP: needs nft (nftables) and ip (iproute2)"; exit 77; }
command -v node >/dev/null || { echo "SKIP: the lobby needs Node.js"; exit 77; }

# Names unique to this run: other tests make namespaces at the same time.
tag=$$
internet=zbnat-i-$tag
namespaces=("$internet" "zbnat-ra-$tag" "zbnat-ha-$tag" "zbnat-rb-$tag" "zbnat-hb-$tag")
stop() {
    local ns
    stop_net_test
    for ns in "${namespaces[@]}"; do ip netns del "$ns" 2>/dev/null; done
}
trap stop EXIT
in_ns() { ip netns exec "$@"; }
# What runs in the background is started by `ip netns exec` itself, which
# becomes the program: $! is then its pid, not a subshell's that a kill
# would leave it behind.

for ns in "${namespaces[@]}"; do ip netns add "$ns" || fail "cannot make namespace $ns"; done
for ns in "${namespaces[@]}"; do in_ns "$ns" ip link set lo up; done
in_ns "$internet" sysctl -qw net.ipv4.ip_forward=1

# home SIDE NUMBER : router zbnat-rSIDE on the internet at 10.91.N.2, its
# runner's host zbnat-hSIDE at 10.92.N.2 behind it.
home() {
    local side=$1 n=$2 router=zbnat-r$1-$tag host=zbnat-h$1-$tag
    ip link add "zi$side$tag" netns "$internet" type veth peer name wan netns "$router" || fail "no veth"
    ip link add "zl$side$tag" netns "$router" type veth peer name eth0 netns "$host" || fail "no veth"
    in_ns "$internet" ip addr add "10.91.$n.1/24" dev "zi$side$tag"
    in_ns "$internet" ip link set "zi$side$tag" up
    in_ns "$router" ip addr add "10.91.$n.2/24" dev wan
    in_ns "$router" ip link set wan up
    in_ns "$router" ip addr add "10.92.$n.1/24" dev "zl$side$tag"
    in_ns "$router" ip link set "zl$side$tag" up
    in_ns "$router" ip route add default via "10.91.$n.1"
    in_ns "$router" sysctl -qw net.ipv4.ip_forward=1
    in_ns "$host" ip addr add "10.92.$n.2/24" dev eth0
    in_ns "$host" ip link set eth0 up
    in_ns "$host" ip route add default via "10.92.$n.1"
}
# router SIDE [random] : the router's rules, anew; `random` gives every new
# destination a port of its own.
router() {
    in_ns "zbnat-r$1-$tag" nft -f - <<RULES || fail "nft refused the router's rules"
flush ruleset
table ip nat {
    chain out { type nat hook postrouting priority 100; oifname "wan" masquerade ${2:-}; }
}
table inet home {
    chain in { type filter hook input priority 0; iifname "wan" ct state new drop; }
    chain through { type filter hook forward priority 0; iifname "wan" ct state new drop; }
}
RULES
}
home a 1
home b 2

# The lobby on the internet, listening on every address there.
[ -d "$root/servers/lobby/node_modules" ] ||
    (cd "$root/servers/lobby" && npm ci --omit=dev --no-audit --no-fund --loglevel=error) >/dev/null ||
    fail "the lobby's packages did not install"
mkdir -p "$work/page"
ip netns exec "$internet" node "$root/servers/lobby/lobby.mjs" --host 0.0.0.0 --port 0 --page "$work/page" \
    >"$work/lobby.out" 2>"$work/lobby.err" &
lobby=$!
poll 100 grep -q 'desktops on UDP port' "$work/lobby.out" || fail "the lobby did not start: $(cat "$work/lobby.err")"
lobby_port=$(sed -n 's/.*UDP port \([0-9]*\)$/\1/p' "$work/lobby.out")

# play CASE WAY : a match, each runner behind its router; WAY is what player
# 2's summary must say of the way the datagrams went.
play() {
    rm -rf "${work:?}"/player1* "${work:?}"/player2*
    mkdir -p "$work/player1" "$work/player2"
    ip netns exec "zbnat-ha-$tag" "$build/zoltbikes-headless" --script "$scripts/player1.txt" --out "$work/player1" \
        --online --lobby "http://10.91.1.1:$lobby_port" >"$work/player1.out" 2>"$work/player1.err" &
    player1_pid=$!
    local code
    code=$(room_of player1)
    ip netns exec "zbnat-hb-$tag" "$build/zoltbikes-headless" --script "$scripts/player2.txt" --out "$work/player2" \
        --online "$code" --lobby "http://10.91.2.1:$lobby_port" >"$work/player2.out" 2>"$work/player2.err" &
    player2_pid=$!
    finish player1
    [ "$status" -eq 0 ] || fail "$1: player 1's runner ended with $status"
    finish player2
    [ "$status" -eq 0 ] || fail "$1: player 2's runner ended with $status"
    same_match player1 player2
    grep -q "network: $2" "$work/player2.err" || fail "$1: the match did not go $2"
    echo "$1: player 1: $(grep -h 'network:' "$work/player1.err")"
    echo "$1: player 2: $(grep -h 'network:' "$work/player2.err")"
}

router a
case $routers in
keep)
    router b
    play "both routers keep ports" "directly to 10.91.1.2:"
    ;;
symmetric)
    router b random
    play "player 2's router symmetric" "through the lobby's relay"
    ;;
*) fail "no such case: $routers" ;;
esac
echo "net_nat $routers: 1 passed, 0 failed"
