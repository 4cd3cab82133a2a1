#!/usr/bin/env bash
# Two runners behind home routers meet through the lobby (--online) and play
# whole matches over a data channel, the way ICE finds: directly, or through
# coturn. Each runner sits in a network namespace behind a router namespace
# that masquerades its home with nftables and drops what comes in unasked,
# as a home router does; the lobby, Redis and coturn (STUN and TURN over
# UDP and TCP, with each room's own credentials) sit in the internet
# between the routers. The cases: both routers keeping ports (direct, by
# the addresses STUN saw), both symmetric (through the relay), two players
# in one house behind one router (direct, by their local addresses), and a
# home that lets out no UDP and TCP only to the lobby and the relay (TURN
# over TCP); then two lobby processes sharing rooms through Redis, each
# player at its own, both routers symmetric (through the relay). Each
# case is a test of its own, so that they run side by side; every match
# ends on the same pictures and tones on both sides. Prints which way the
# case took, its figures and what the relay carried.
# Needs root (namespaces), ip, nft, turnserver and redis-server; skipped,
# saying so, without them.
# Usage: net_nat.sh BUILD_DIR keep|symmetric|house|tcp-only|two-lobbies
set -u
usage="usage: net_nat.sh BUILD_DIR keep|symmetric|house|tcp-only|two-lobbies"
build=$(cd "${1:?$usage}" && pwd)
case_name=${2:?$usage}
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/support/net_match.sh"
[ "$(id -u)" -eq 0 ] || { echo "SKIP: network namespaces need root"; exit 77; }
command -v nft >/dev/null && command -v ip >/dev/null || { echo "SKIP: needs nft (nftables) and ip (iproute2)"; exit 77; }
command -v node >/dev/null || { echo "SKIP: the lobby needs Node.js"; exit 77; }
command -v turnserver >/dev/null && command -v redis-server >/dev/null ||
    { echo "SKIP: needs turnserver (coturn) and redis-server"; exit 77; }

# Names unique to this run: other tests make namespaces at the same time.
tag=$$
internet=zbnat-i-$tag
namespaces=("$internet" "zbnat-ra-$tag" "zbnat-ha-$tag" "zbnat-ha2-$tag" "zbnat-rb-$tag" "zbnat-hb-$tag")
services=()
# The services go first: stop_net_test waits for every process started here.
stop() {
    local ns pid
    for pid in "${services[@]}"; do kill "$pid" 2>/dev/null; done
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

# home SIDE NUMBER HOST... : router zbnat-rSIDE on the internet at
# 10.91.N.2, its home's network 10.92.N.0/24 on a bridge, each HOST
# namespace on it at 10.92.N.2, .3...
home() {
    local side=$1 n=$2 router=zbnat-r$1-$tag at=2 host
    ip link add "zi$side$tag" netns "$internet" type veth peer name wan netns "$router" || fail "no veth"
    in_ns "$internet" ip addr add "10.91.$n.1/24" dev "zi$side$tag"
    in_ns "$internet" ip link set "zi$side$tag" up
    in_ns "$router" ip addr add "10.91.$n.2/24" dev wan
    in_ns "$router" ip link set wan up
    in_ns "$router" ip link add lan type bridge
    in_ns "$router" ip addr add "10.92.$n.1/24" dev lan
    in_ns "$router" ip link set lan up
    in_ns "$router" ip route add default via "10.91.$n.1"
    in_ns "$router" sysctl -qw net.ipv4.ip_forward=1
    for host in "${@:3}"; do
        ip link add "zl$at$side$tag" netns "$router" type veth peer name eth0 netns "$host" || fail "no veth"
        in_ns "$router" ip link set "zl$at$side$tag" master lan up
        in_ns "$host" ip addr add "10.92.$n.$at/24" dev eth0
        in_ns "$host" ip link set eth0 up
        in_ns "$host" ip route add default via "10.92.$n.1"
        at=$((at + 1))
    done
}
# router SIDE KIND : the router's rules, anew. keep: a plain masquerade;
# symmetric: every new destination gets a port of its own; tcp-only: no
# UDP out at all, TCP only to the lobby's and the relay's ports.
router() {
    local masquerade="masquerade" out=""
    [ "$2" = symmetric ] && masquerade="masquerade random"
    [ "$2" = tcp-only ] && out="oifname \"wan\" meta l4proto udp drop; oifname \"wan\" tcp dport != { $lobby_ports, $turn_port } drop;"
    in_ns "zbnat-r$1-$tag" nft -f - <<RULES || fail "nft refused the router's rules"
flush ruleset
table ip nat {
    chain out { type nat hook postrouting priority 100; oifname "wan" $masquerade; }
}
table inet home {
    chain in { type filter hook input priority 0; iifname "wan" ct state new drop; }
    chain through { type filter hook forward priority 0; iifname "wan" ct state new drop; $out }
}
RULES
}
home a 1 "zbnat-ha-$tag" "zbnat-ha2-$tag"
home b 2 "zbnat-hb-$tag"

# The internet's services: Redis on its loopback; coturn at 10.91.1.1 for
# STUN and TURN, as deployed but for the lab's addresses, which it may relay to.
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("", 0)); print(s.getsockname()[1])'; }
redis_port=$(free_port)
ip netns exec "$internet" redis-server --port "$redis_port" --bind 127.0.0.1 --save '' --appendonly no --dir "$work" \
    >"$work/redis.out" 2>&1 &
services+=($!)
turn_port=$(free_port)
secret=$(head -c 24 /dev/urandom | base64)
echo "$secret" >"$work/turn-secret"
ip netns exec "$internet" turnserver -c "$root/deploy/turnserver.conf" --listening-ip=10.91.1.1 --relay-ip=10.91.1.1 \
    --listening-port="$turn_port" --static-auth-secret="$secret" --no-tls --no-dtls \
    --allowed-peer-ip=10.91.0.0-10.91.255.255 --pidfile="$work/turn.pid" --db="$work/turndb" --verbose \
    >"$work/turn.out" 2>&1 &
services+=($!)
poll 100 grep -q 'Total General servers' "$work/turn.out" || fail "coturn did not start: $(tail -5 "$work/turn.out")"
poll 100 grep -q 'Ready to accept' "$work/redis.out" || fail "redis did not start: $(cat "$work/redis.out")"

[ -d "$root/servers/lobby/node_modules" ] ||
    (cd "$root/servers/lobby" && npm ci --omit=dev --no-audit --no-fund --loglevel=error) >/dev/null ||
    fail "the lobby's packages did not install"
mkdir -p "$work/page"
# start_lobby_at NAME : a lobby process on every address of the internet,
# sharing rooms through Redis; its port in NAME_port.
start_lobby_at() {
    ip netns exec "$internet" node "$root/servers/lobby/lobby.mjs" --host 0.0.0.0 --port 0 --page "$work/page" \
        --redis "redis://127.0.0.1:$redis_port" --ice-servers "[{\"urls\": \"stun:10.91.1.1:$turn_port\"}]" \
        --turn-url "turn:10.91.1.1:$turn_port?transport=udp" --turn-url "turn:10.91.1.1:$turn_port?transport=tcp" \
        --turn-secret-file "$work/turn-secret" >"$work/$1.out" 2>"$work/$1.err" &
    services+=($!)
    poll 100 grep -q 'rooms shared' "$work/$1.out" || fail "lobby $1 did not start: $(cat "$work/$1.err")"
    printf -v "${1}_port" %s "$(sed -n 's/.*served at http:[^ ]*:\([0-9]*\)\/.*/\1/p' "$work/$1.out")"
}
start_lobby_at lobby_one
start_lobby_at lobby_two
lobby_ports="$lobby_one_port, $lobby_two_port"

# play CASE HOST1 LOBBY1 HOST2 LOBBY2 WAY : a match between runners in the
# two host namespaces, each at its lobby's port; WAY is a pattern that
# player 2's summary must show of the way the datagrams went.
play() {
    rm -rf "${work:?}"/player1* "${work:?}"/player2*
    mkdir -p "$work/player1" "$work/player2"
    ip netns exec "zbnat-$2-$tag" "$build/zoltbikes-headless" --script "$scripts/player1.txt" --out "$work/player1" \
        --online --lobby "http://$3" >"$work/player1.out" 2>"$work/player1.err" &
    player1_pid=$!
    local code
    code=$(room_of player1)
    ip netns exec "zbnat-$4-$tag" "$build/zoltbikes-headless" --script "$scripts/player2.txt" --out "$work/player2" \
        --online "$code" --lobby "http://$5" >"$work/player2.out" 2>"$work/player2.err" &
    player2_pid=$!
    both_play_one_match "$1"
    grep -Eq "network: $6" "$work/player2.err" || fail "$1: the match did not go $6"
    echo "$1: player 1: $(grep -h 'network:' "$work/player1.err")"
    echo "$1: player 2: $(grep -h 'network:' "$work/player2.err")"
}
one="10.91.1.1:$lobby_one_port"
two="10.91.2.1:$lobby_one_port"
relay="through (the|the other player's) relay at 10.91.1.1:"

case $case_name in
keep)
    router a keep
    router b keep
    play "both routers keep ports" ha "$one" hb "$two" "directly to 10.91.1.2:[0-9]+ over UDP"
    ;;
symmetric)
    router a symmetric
    router b symmetric
    play "both routers symmetric" ha "$one" hb "$two" "$relay"
    ;;
house)
    router a symmetric
    play "one house, one router" ha "$one" ha2 "$one" "directly to [^ ]+ \(local\) over UDP"
    ;;
tcp-only)
    router a keep
    router b tcp-only
    play "player 2's home lets out only TCP to the lobby and the relay" ha "$one" hb "$two" \
        "through the relay at 10.91.1.1:[0-9]+ over TCP"
    ;;
two-lobbies)
    router a symmetric
    router b symmetric
    play "two lobby processes on Redis, both routers symmetric" ha "$one" hb "10.91.2.1:$lobby_two_port" "$relay"
    ;;
*) fail "no such case: $case_name" ;;
esac
# The relay's sessions report what they carried as they close.
kill "${services[1]}"
wait "${services[1]}" 2>/dev/null
relayed=$(sed -n 's/.*usage: .*rb=\([0-9]*\), .*sb=\([0-9]*\).*/\1 \2/p' "$work/turn.out" | awk '{ n += $1 + $2 } END { print n + 0 }')
echo "the relay carried $relayed bytes in and out"
echo "net_nat $case_name: 1 passed, 0 failed"
