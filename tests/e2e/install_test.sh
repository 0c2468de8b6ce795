#!/usr/bin/env bash
# The installed game: `cmake --install` into a temporary prefix puts every file in
# its place, the desktop entry and the metainfo validate, the manual page reads
# cleanly; then the tree is moved elsewhere and the installed game, started under
# Xvfb with a fresh HOME, finds its data, opens its window, closes with Escape and
# leaves orvel.ini in HOME's config folder and nothing new in the data folder.
#
#   install_test.sh BUILD_DIR
#
# Needs Xvfb, openbox, xdotool, xprop, desktop-file-validate, appstreamcli, man
# and ImageMagick's identify (scripts/setup.sh --test).
set -euo pipefail

build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/orvel-install.XXXXXX)
xvfb_pid="" openbox_pid="" orvel_pid=""
ok=0
# shellcheck source=x_session.sh
. "$here/x_session.sh"

trap end_session EXIT

for tool in Xvfb openbox xdotool xprop desktop-file-validate appstreamcli man identify; do
    command -v "$tool" >/dev/null || fail "$tool is missing (bash scripts/setup.sh --test installs it)"
done

# 1. Install, and every file in its place.
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 || fail "cmake --install: $(tail -n 5 "$work/install.log")"
cd "$work/prefix"
data=share/orvel
for file in bin/orvel bin/orvel-level $data/orvel.001 $data/orvel.002 $data/orvel.003 $data/orvel.xm \
    $data/orvel.ini $data/crossing.map $data/vault.map share/applications/org.orvel.Orvel.desktop \
    share/metainfo/org.orvel.Orvel.metainfo.xml share/man/man6/orvel.6.gz share/man/man1/orvel-level.1.gz; do
    [ -s "$file" ] || fail "$file was not installed"
done
for size in 16 32 48 64 128 256; do
    icon=share/icons/hicolor/${size}x$size/apps/orvel.png
    [ "$(identify -format '%m %wx%h' "$icon" 2>/dev/null)" = "PNG ${size}x$size" ] || fail "$icon is no ${size}x$size PNG"
done

# 2. The desktop's checks and a clean manual page.
desktop-file-validate share/applications/org.orvel.Orvel.desktop >"$work/check.log" 2>&1 ||
    fail "desktop-file-validate: $(cat "$work/check.log")"
appstreamcli validate --no-net share/metainfo/org.orvel.Orvel.metainfo.xml >"$work/check.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/check.log")"
for page in share/man/man6/orvel.6.gz share/man/man1/orvel-level.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man -l $page failed"
    [ -z "$warnings" ] || fail "man -l $page: $warnings"
done

# 3. The tree moved elsewhere, its data read only, the files as they are now.
cd "$work"
mv prefix moved
orvel="$work/moved/bin/orvel"
data="$work/moved/share/orvel"
chmod -R a-w "$data"
listing() { (cd "$data" && find . -printf '%p %s %T@\n' | sort); }
listing >"$work/data.before"

# 4. The command line without a window.
export HOME="$work/home" LSAN_OPTIONS="suppressions=$here/lsan.supp" SDL_AUDIODRIVER=dummy
unset XDG_CONFIG_HOME XDG_DATA_HOME ORVEL_DATA
mkdir "$HOME"
"$orvel" --version | grep -q '^orvel [0-9]' || fail "--version"
"$orvel" --help >"$work/help.txt" || fail "--help exited with $?"
grep -q "game data  $data\$" "$work/help.txt" || fail "--help does not name the moved data folder: $(cat "$work/help.txt")"
grep -q "settings   $HOME/.config/orvel\$" "$work/help.txt" || fail "--help does not name the settings folder"
status=0
"$orvel" --scale x >/dev/null 2>"$work/bad.txt" || status=$?
[ "$status" -eq 2 ] && grep -q '^orvel: bad value' "$work/bad.txt" && grep -q '^usage: orvel' "$work/bad.txt" ||
    fail "a bad option: status $status, $(cat "$work/bad.txt")"

# 5. The installed game in a window, closed with Escape twice.
start_x_session "$work" || fail "no X display or window manager"
"$orvel" --scale 1 >"$work/orvel.out" 2>"$work/orvel.err" &
orvel_pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^ORVEL$' | head -n 1) || true
[ -n "$wid" ] || fail "no window named ORVEL appeared"
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid"
sleep 0.5
close_with_escape "$orvel_pid" || fail "the game did not close"
orvel_pid=""
[ "$exit_status" -eq 0 ] || fail "the game exited with status $exit_status"

# 6. The settings in HOME, started from the data folder's (sound on), the scale
#    option not saved; nothing new or changed in the data folder.
ini="$HOME/.config/orvel/orvel.ini"
[ -f "$ini" ] || fail "no orvel.ini in $HOME/.config/orvel: $(cd "$HOME" && find . | tr '\n' ' ')"
tr -d '\r' <"$ini" >"$work/settings.txt"
grep -q '^Device=1$' "$work/settings.txt" || fail "orvel.ini did not start from the data folder's settings"
grep -q '^Scale=0$' "$work/settings.txt" || fail "--scale 1 was saved in orvel.ini"
listing >"$work/data.after"
diff "$work/data.before" "$work/data.after" >/dev/null || fail "the data folder changed: $(diff "$work/data.before" "$work/data.after")"

ok=1
echo "PASS"
