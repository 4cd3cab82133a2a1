# Sourced first by a test whose raw sockets forge or overhear packets: it
# skips, saying so, without root (raw sockets need it) or without network
# namespaces, and otherwise runs the test again in a network namespace of
# its own (unshare -n), its loopback up, so that nothing leaves it.
# $raw_sockets_for says what the test needs them for.
if [ "$(id -u)" != 0 ]; then
    echo "skipped: $raw_sockets_for needs raw sockets, which need root"
    exit 77
fi
if [ -z "${ZOLT_IN_NETNS:-}" ]; then
    if ! unshare -n true 2>/dev/null; then
        echo "skipped: no network namespace can be made here (unshare -n fails)"
        exit 77
    fi
    ZOLT_IN_NETNS=1 exec unshare -n bash "$0" "$@"
fi
ip link set lo up
