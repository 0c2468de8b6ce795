#!/usr/bin/env bash
# The real program in a virtual X display with a window manager: the window
# appears at the configured scale and shows a picture, Alt+Enter goes to full
# screen and back, a mouse drag moves the window, Escape twice closes the game,
# which exits with status 0 and writes orvel.ini. RENDERER (software or
# accelerated) goes to General/Renderer, so that both ways of presenting are tried.
#
#   window_test.sh ORVEL_BINARY [GAME_DATA_DIR [RENDERER]]
#
# Needs Xvfb, openbox, xdotool, xprop and ImageMagick (scripts/setup.sh).
set -euo pipefail

orvel=$(realpath "$1")
data=${2:-}
renderer=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/orvel-e2e.XXXXXX)
xvfb_pid="" openbox_pid="" orvel_pid=""
ok=0
# shellcheck source=x_session.sh
. "$here/x_session.sh"

trap end_session EXIT

for tool in Xvfb openbox xdotool xprop import convert; do
    command -v "$tool" >/dev/null || fail "$tool is missing (bash scripts/setup.sh installs it)"
done

# 1-2. A display of our own (Xvfb picks a free number itself; without GLX the
#      renderer is SDL's software one) and a window manager, which dragging and
#      full screen go through.
start_x_session "$work" || fail "Xvfb or openbox did not start"

# 3. A game directory with a settings file that asks for scale 2.
mkdir "$work/game"
if [ -n "$data" ] && [ -d "$data" ]; then cp -r "$data"/. "$work/game"/; fi
rm -f "$work/game/orvel.ini" "$work/game/orvel.hs"
printf '[General]\nScale=2\n' >"$work/game/orvel.ini"
[ -n "$renderer" ] && printf 'Renderer=%s\n' "$renderer" >>"$work/game/orvel.ini"

(
    cd "$work/game"
    export SDL_AUDIODRIVER=dummy
    export LSAN_OPTIONS="suppressions=$here/lsan.supp"
    exec "$orvel" --dir "$work/game" >"$work/orvel.out" 2>"$work/orvel.err"
) &
orvel_pid=$!

geometry() {  # sets X Y WIDTH HEIGHT of the game window
    eval "$(xdotool getwindowgeometry --shell "$wid")"
}
has_geometry() {  # X Y WIDTH HEIGHT
    geometry
    [ "$X $Y $WIDTH $HEIGHT" = "$*" ]
}
moved_from_origin() {
    geometry
    [ "$X" -gt 0 ] && [ "$Y" -gt 0 ]
}

# 4. The window: 640 x 480 at the desktop's origin, showing the title screen.
wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^ORVEL$' | head -n 1) || true
[ -n "$wid" ] || fail "no window named ORVEL appeared"
wait_for 15 has_geometry 0 0 640 480 || fail "window at $X,$Y size ${WIDTH}x$HEIGHT, expected 0,0 640x480"
sleep 0.5
import -window root "$work/shot.png"
colours=$(convert "$work/shot.png" -crop 640x480+0+0 +repage -format %k info:)
[ "$colours" -gt 1 ] || fail "the window shows $colours colour(s), no picture"

# 5. Alt+Enter: full screen (the whole 1024 x 768 desktop), then back.
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid"
xdotool key alt+Return
wait_for 15 has_geometry 0 0 1024 768 || fail "full screen: window at $X,$Y size ${WIDTH}x$HEIGHT"
# The frame at scale 3 (960 x 720) in the middle, black around it.
sleep 0.5
import -window root "$work/full.png"
for border in 32x768+0+0 32x768+992+0 1024x24+0+0 1024x24+0+744; do
    colours=$(convert "$work/full.png" -crop "$border" +repage -format %k info:)
    mean=$(convert "$work/full.png" -crop "$border" +repage -format '%[fx:mean]' info:)
    [ "$colours" = 1 ] && [ "$mean" = 0 ] || fail "full screen: the border $border is not black"
done
colours=$(convert "$work/full.png" -crop 960x720+32+24 +repage -format %k info:)
[ "$colours" -gt 1 ] || fail "full screen: the frame shows $colours colour(s), no picture"
xdotool key alt+Return
wait_for 15 has_geometry 0 0 640 480 || fail "back from full screen: window at $X,$Y size ${WIDTH}x$HEIGHT"

# 6. A drag anywhere on the window moves it.
xdotool mousemove 300 200 mousedown 1
sleep 0.3
xdotool mousemove 350 230
sleep 0.2
xdotool mousemove 400 260
sleep 0.3
xdotool mouseup 1
wait_for 15 moved_from_origin || fail "the drag did not move the window"
dragged="$X $Y"

# 7. Escape: title to main menu; Escape again: the game closes.
close_with_escape "$orvel_pid" || fail "the game did not close"
orvel_pid=""
[ "$exit_status" -eq 0 ] || fail "the game exited with status $exit_status"

# 8. The settings: the eleven keys, the window's last place, the scale kept.
ini="$work/settings.txt"
tr -d '\r' <"$work/game/orvel.ini" >"$ini"
for key in AutoInit FullScreen Speed origx origy Device MusicVolume SoundsVolume Freq SoundFlags MusicFlags; do
    grep -q "^$key=" "$ini" || fail "orvel.ini lacks $key"
done
grep -q '^Scale=2$' "$ini" || fail "orvel.ini lost Scale"
grep -q '^FullScreen=0$' "$ini" || fail "Alt+Enter changed the FullScreen setting"
read -r dx dy <<<"$dragged"
grep -q "^origx=$dx$" "$ini" && grep -q "^origy=$dy$" "$ini" || fail "orvel.ini does not hold the dragged place $dx,$dy"

ok=1
echo "PASS"
