#!/usr/bin/env bash
# What the real game costs on a desktop without a GPU: start-up time to the window
# shown, idle CPU on the main menu and in play on the tutorial, and peak memory.
# The game runs in a virtual X display of its own (with GLX, so OpenGL runs on the
# CPU as on a virtual machine), under openbox, with SDL's dummy audio driver.
#
#   desktop.sh [--seconds N] [--renderer auto|software|accelerated] [--scale N]
#              [--shots DIR] ORVEL_BINARY GAME_DATA_DIR
#
#   --seconds N   how long each idle phase is measured (default 10)
#   --renderer R  written to [General] Renderer of the game's orvel.ini (default: none)
#   --scale N     written to [General] Scale (default 0: the largest that fits, 4 on
#                 the 1920x1080 display)
#   --shots DIR   screenshots of the menu and the tutorial (menu.png, tutorial.png)
#
# Prints one "name: value" line per figure. CPU is the game process's user plus
# system time as a percentage of one core; the X server's share is printed beside
# it, since drawing into the display costs the server too. Needs Xvfb, openbox,
# xdotool, xprop and xev (x11-utils) and, for --shots, ImageMagick (scripts/setup.sh).
set -euo pipefail

seconds=10 renderer="" scale="" shots=""
while [ $# -gt 2 ]; do
    case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --renderer) renderer=$2; shift 2 ;;
    --scale) scale=$2; shift 2 ;;
    --shots) shots=$(realpath "$2"); shift 2 ;;
    *) echo "desktop.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
[ $# -eq 2 ] || { sed -n '7,9p' "$0" >&2; exit 2; }
orvel=$(realpath "$1")
data=$(realpath "$2")
work=$(mktemp -d /tmp/orvel-desktop.XXXXXX)
xvfb_pid="" openbox_pid="" xev_pid="" orvel_pid=""

cleanup() {
    for pid in "$orvel_pid" "$xev_pid" "$openbox_pid" "$xvfb_pid"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "desktop.sh: $*" >&2
    [ -s "$work/orvel.err" ] && tail -n 20 "$work/orvel.err" >&2
    exit 1
}

# wait_for, start_desktop
source "$(dirname "$0")/../scripts/x_desktop.sh"

now_us() { echo "${EPOCHREALTIME/./}"; }

cpu_ticks() {  # PID: user + system clock ticks of the process and its threads
    awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"
}

# Prints "GAME_PERCENT XSERVER_PERCENT" over `seconds` seconds.
idle_cpu() {
    local hz start_us end_us g0 g1 x0 x1
    hz=$(getconf CLK_TCK)
    g0=$(cpu_ticks "$orvel_pid") x0=$(cpu_ticks "$xvfb_pid") start_us=$(now_us)
    sleep "$seconds"
    g1=$(cpu_ticks "$orvel_pid") x1=$(cpu_ticks "$xvfb_pid") end_us=$(now_us)
    awk -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v hz="$hz" -v us=$((end_us - start_us)) \
        'BEGIN { printf "%.1f %.1f\n", 100 * g / hz / (us / 1e6), 100 * x / hz / (us / 1e6) }'
}

measure() {  # PHASE: a screenshot, then the idle CPU of the game and the X server
    local game x
    [ -n "$shots" ] && import -window root "$shots/$1.png"
    read -r game x <<<"$(idle_cpu)"
    echo "$1_cpu_percent: $game"
    echo "$1_xserver_cpu_percent: $x"
}

status_kib() {  # FIELD: a /proc status figure of the game in KiB
    awk -v f="$1:" '$1 == f { print $2 }' "/proc/$orvel_pid/status"
}

for tool in Xvfb openbox xdotool xprop xev stdbuf; do
    command -v "$tool" >/dev/null || fail "$tool is missing (bash scripts/setup.sh installs it)"
done

# 1. A display of our own, large enough for scale 4, with GLX; a window manager.
start_desktop "$work" 1920x1080 || fail "no virtual desktop"

# 2. A fresh game directory.
mkdir "$work/game"
cp -r "$data"/. "$work/game"/
rm -f "$work/game/orvel.hs"
ini="$work/game/orvel.ini"
[ -f "$ini" ] || printf '[General]\n' >"$ini"
set_general() {  # KEY VALUE: replaces or adds the key in [General]
    sed -i "/^$1=/d" "$ini"
    sed -i "s/^\[General\]\r\?$/&\n$1=$2/" "$ini"
}
[ -n "$renderer" ] && set_general Renderer "$renderer"
[ -n "$scale" ] && set_general Scale "$scale"

# 3. Every top-level window mapped on the display, stamped as it arrives: the first
#    one after the start is the game's window being shown.
(stdbuf -oL xev -root -event substructure | while IFS= read -r line; do
    case $line in MapNotify*) echo "$(now_us) $line" ;; esac
done) >"$work/maps" 2>/dev/null &
xev_pid=$!
sleep 0.5

start_us=$(now_us)
(
    cd "$work/game"
    export SDL_AUDIODRIVER=dummy
    exec "$orvel" >"$work/orvel.out" 2>"$work/orvel.err"
) &
orvel_pid=$!
wait_for 20 test -s "$work/maps" || fail "the game's window was not shown"
shown_us=$(head -n 1 "$work/maps" | cut -d' ' -f1)
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^ORVEL$' | head -n 1) || true
[ -n "$wid" ] || fail "no window named ORVEL"
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "window: ${WIDTH}x$HEIGHT"
echo "startup_ms: $(((shown_us - start_us) / 1000))"
sed "s/^/log: /" "$work/orvel.err"

# 4. The main menu: the title gives way at a key; the menu's zoom settles.
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid"
sleep 1
xdotool key space
sleep 5
measure menu
echo "menu_vmhwm_mib: $(($(status_kib VmHWM) / 1024))"

# 5. The tutorial: New game, Tutorial; the level's introduction passes.
xdotool key Down Return
sleep 0.5
xdotool key Down Return
sleep 8
measure tutorial
echo "vmhwm_mib: $(($(status_kib VmHWM) / 1024))"
echo "vmrss_mib: $(($(status_kib VmRSS) / 1024))"

kill -TERM "$orvel_pid"
wait "$orvel_pid" 2>/dev/null || true
orvel_pid=""
