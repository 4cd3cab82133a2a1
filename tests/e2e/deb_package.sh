#!/usr/bin/env bash
# The Debian package: cpack builds it, lintian finds no error or warning in
# it, apt-get installs it into this machine,
# the desktop entry's command starts the game to its title under a virtual
# X server, the runner on the path plays a committed script from anywhere,
# the manual names the files under /usr, and removing the package leaves
# none of its files behind. Needs
# root and apt; skipped (77) without them or when zoltbikes is installed
# already, so that a player's own copy is never touched.
set -u
build=$(cd "$1" && pwd)
skip() { echo "SKIP: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "needs root"
command -v apt-get >/dev/null || skip "needs apt-get"
work=$(mktemp -d)
source "$(dirname "$0")/support/window.sh"
source "$(dirname "$0")/support/installed_runner.sh"
installed=0
finish() {
    [ $installed -eq 1 ] && apt-get purge -y -q zoltbikes >/dev/null 2>&1
    stop_window_test
}
trap finish EXIT
apt() { apt-get -o DPkg::Lock::Timeout=120 -y -q "$@" >"$work/apt.log" 2>&1 || fail "apt-get $*: $(cat "$work/apt.log")"; }

# One such test at a time on this machine: they share the package name.
exec 9>/tmp/zoltbikes-deb-test.lock
flock 9
dpkg-query -W -f='${Status}' zoltbikes 2>/dev/null | grep -q "install ok installed" && skip "zoltbikes is installed already"

cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 || fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/package/zoltbikes_*.deb)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
if command -v lintian >/dev/null; then
    lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
    grep -E '^[EW]: ' "$work/lintian.log" && fail "lintian: $(cat "$work/lintian.log")"
else
    echo "lintian is not installed: the package is not checked by it"
fi

installed=1
apt install "$deb"
files=$(dpkg-query -L zoltbikes)
for file in /usr/games/zoltbikes /usr/games/zoltbikes-headless /usr/lib/zoltbikes/zoltbikes \
            /usr/lib/zoltbikes/zoltbikes-headless /usr/lib/zoltbikes/bgi/EGAVGA.BGI /usr/lib/zoltbikes/bgi/TRIP.CHR \
            /usr/lib/zoltbikes/bots/tiny_bot.py /usr/share/doc/zoltbikes/copyright /usr/share/doc/zoltbikes/changelog.gz \
            /usr/share/applications/zoltbikes.desktop /usr/share/icons/hicolor/scalable/apps/zoltbikes.svg \
            /usr/share/man/man6/zoltbikes.6.gz /usr/share/man/man6/zoltbikes-headless.6.gz; do
    [ -f "$file" ] || fail "not installed: $file"
done
zcat /usr/share/man/man6/zoltbikes.6.gz | grep -q '^\.TH ZOLTBIKES 6' || fail "the manual page is not one"
zcat /usr/share/man/man6/zoltbikes.6.gz | grep -qxF '.I /usr/lib/zoltbikes/bgi/' ||
    fail "the manual page's FILES do not name /usr/lib/zoltbikes/bgi/"
# A game's programs are in /usr/games, on a player's path (root's has it not).
export PATH=$PATH:/usr/games
[ "$(command -v zoltbikes-headless)" = /usr/games/zoltbikes-headless ] || fail "no zoltbikes-headless on the path"
check_installed_runner zoltbikes-headless "$build"

# As a desktop starts it: the entry's main command (the first; its action
# comes after), from the home directory.
command=$(sed -n 's/^Exec=//p' /usr/share/applications/zoltbikes.desktop | head -1)
[ "$(command -v "$command")" = /usr/games/zoltbikes ] || fail "the desktop entry runs '$command'"
start_xvfb
cd "$work" || fail "no scratch directory"
start_game "$command"
wait_for_title
quit_with_q
[ -s "$work/game.err" ] && fail "the game said: $(cat "$work/game.err")"

apt purge zoltbikes
installed=0
dpkg-query -W -f='${Status}' zoltbikes 2>/dev/null | grep -q "install ok" && fail "still installed"
left=""
for file in $files; do
    [ -f "$file" ] && left="$left $file"
done
[ -e /usr/lib/zoltbikes ] && left="$left /usr/lib/zoltbikes"
[ -z "$left" ] || fail "left after removal:$left"
echo "deb package: passed"
