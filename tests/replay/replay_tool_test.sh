#!/usr/bin/env bash
# orvel-replay on a replay that orvel-sim saved while a level's solution played:
# info prints the header, verify reproduces the run, and damaged files are
# refused with a message and exit status 2 (never a crash).
#
#   replay_tool_test.sh ORVEL_SIM ORVEL_REPLAY GAME_DATA_DIR SOLUTION
set -euo pipefail
sim=$1 replay=$2 data=$3 solution=$4

work=$(mktemp -d /tmp/orvel-replay-tool.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/game"
cp -r "$data"/. "$work/game/"
rm -f "$work/game/orvel.ini" "$work/game/orvel.hs"
{ cat "$solution"; echo "replay-save $work/run.orvrep"; } >"$work/run.sim"
"$sim" --dir "$work/game" "$work/run.sim" >/dev/null

fail() { echo "replay_tool: $*" >&2; exit 1; }

"$replay" info "$work/run.orvrep" >"$work/info"
grep -qx "level=1" "$work/info" || fail "info has no level=1: $(cat "$work/info")"
grep -qx "result=done" "$work/info" || fail "info has no result=done"
"$replay" verify --dir "$work/game" "$work/run.orvrep" >"$work/verify" || fail "verify failed: $(cat "$work/verify")"
for key in level ticks result score; do
    grep -q "^$key=" "$work/verify" || fail "verify prints no $key="
done

# Damaged files: exit 2 with a message on standard error.
size=$(stat -c %s "$work/run.orvrep")
head -c $((size / 2)) "$work/run.orvrep" >"$work/cut.orvrep"
cp "$work/run.orvrep" "$work/flipped.orvrep"
printf '\x55' | dd of="$work/flipped.orvrep" bs=1 seek=$((size - 8)) conv=notrunc status=none
printf 'not a replay' >"$work/text.orvrep"
for f in cut flipped text missing; do
    status=0
    "$replay" verify --dir "$work/game" "$work/$f.orvrep" >/dev/null 2>"$work/err" || status=$?
    [ "$status" -eq 2 ] || fail "$f: exit status $status, expected 2"
    [ -s "$work/err" ] || fail "$f: no message"
done
# A level that is not there cannot be checked.
status=0
"$replay" verify --dir "$work" "$work/run.orvrep" >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "missing level: exit status $status, expected 2"
echo "replay_tool: info, verify and damaged files as expected"
