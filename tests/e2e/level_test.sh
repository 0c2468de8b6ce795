#!/usr/bin/env bash
# The real program as a level designer uses it: `orvel --level FILE` shows the
# level at once; after the file changed on disk F5 shows the new level; a broken
# file gives a message box and the level goes on; Escape leaves for the main menu
# and a second Escape closes the game with status 0.
#
#   level_test.sh ORVEL_BINARY GAME_DATA_DIR
#
# Needs Xvfb, openbox, xdotool, xwininfo and ImageMagick (scripts/setup.sh).
set -euo pipefail

orvel=$(realpath "$1")
data=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/orvel-e2e-level.XXXXXX)
xvfb_pid="" openbox_pid="" orvel_pid=""
ok=0

trap end_session EXIT

# shellcheck source=x_session.sh
. "$here/x_session.sh"

for tool in Xvfb openbox xdotool xwininfo import convert; do
    command -v "$tool" >/dev/null || fail "$tool is missing (bash scripts/setup.sh installs it)"
done

# A level: the hero at (1, 1), the exit at (27, 27), FILL everywhere between.
write_level() {  # FILE FILL [HEALTH]
    {
        printf 'title "DESIGN"\ncode ZQ8X\ntime 0\nhealth %s\nenergy 250\nzoom 6\npar 60\nmusic 8\ndone-music 9\nmap\n' "${3:-250}"
        printf '#############################\n'
        for y in $(seq 1 27); do
            row="#$(printf "%27s" "" | tr ' ' "$2")#"
            [ "$y" = 1 ] && row="#@${row:2}"
            [ "$y" = 27 ] && row="${row:0:27}>#"
            printf '%s\n' "$row"
        done
        printf '#############################\nend\n'
    } >"$1"
}

start_x_session "$work" || fail "Xvfb or openbox did not start"

mkdir "$work/game"
cp -r "$data"/. "$work/game"/
rm -f "$work/game/orvel.ini" "$work/game/orvel.hs"
printf '[General]\nScale=2\n' >"$work/game/orvel.ini"
write_level "$work/design.lvl" .

(
    cd "$work/game"
    export SDL_AUDIODRIVER=dummy
    export LSAN_OPTIONS="suppressions=$here/lsan.supp"
    exec "$orvel" --dir "$work/game" --level "$work/design.lvl" >"$work/orvel.out" 2>"$work/orvel.err"
) &
orvel_pid=$!

# SDL shows a message box from a child process, in a window of the game's
# caption without the game's window class.
box_window() { xwininfo -root -tree | awk '/"ORVEL": \(\)/ && !found { print $1; found = 1 }'; }
box_shown() { [ -n "$(box_window)" ]; }
box_gone() { [ -z "$(box_window)" ]; }
brightness() {  # the mean brightness of the game's picture, 0..1000
    import -window root "$work/shot.png"
    convert "$work/shot.png" -crop 640x480+0+0 +repage -colorspace Gray -format '%[fx:int(1000*mean)]' info:
}
settled() {  # the brightness once the picture has stopped fading in
    local before now
    now=$(brightness)
    for _ in $(seq 1 20); do
        sleep 0.5
        before=$now
        now=$(brightness)
        [ $((now > before ? now - before : before - now)) -le 5 ] && break
    done
    echo "$now"
}
differs() {  # true once the picture's brightness is more than 50 away from $1
    local now
    now=$(brightness)
    [ $((now > $1 ? now - $1 : $1 - now)) -gt 50 ]
}

# 1. The level at once: a floor level, no title or menu first.
wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^ORVEL$' | head -n 1) || true
[ -n "$wid" ] || fail "no window named ORVEL appeared"
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid"
floor=$(settled)

# 2. The file changes on disk: walls all round the hero. F5 shows them.
write_level "$work/design.lvl" '#'
xdotool key F5
wait_for 15 differs "$floor" || fail "F5 after the edit did not change the picture (brightness $floor)"
walls=$(settled)

# 3. A broken file: a message box, and the level on show stays.
write_level "$work/design.lvl" . lots
xdotool key F5
wait_for 15 box_shown || fail "no message box for the broken file"
box=$(box_window)
xdotool windowactivate --sync "$box" >/dev/null 2>&1 || xdotool windowfocus --sync "$box" >/dev/null 2>&1 || true
xdotool key Return
wait_for 15 box_gone || fail "the message box did not close"
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid"
settled >/dev/null
differs "$walls" && fail "the broken file replaced the level on show"

# 4. Escape: the main menu; Escape again: the game closes.
xdotool key Escape
sleep 0.5
xdotool key Escape
wait_for 20 sh -c "! kill -0 $orvel_pid" || fail "the game did not close"
status=0
wait "$orvel_pid" || status=$?
orvel_pid=""
[ "$status" -eq 0 ] || fail "the game exited with status $status"

ok=1
echo "PASS"
