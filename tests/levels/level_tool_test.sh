#!/usr/bin/env bash
# orvel-level end to end: round trips through the pack, error reports, exit status,
# and no output file from a failed build.
set -u
tool=$1
levels=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Sources -> pack -> sixteen dumps -> pack again: the same bytes.
"$tool" build -o "$work/orvel.003" "$levels"/level[0-9][0-9].lvl || fail "building the pack"
dumps=()
for k in $(seq 0 15); do
    "$tool" dump "$work/orvel.003" "$k" -o "$work/dump$(printf %02d "$k").lvl" || fail "dumping level $k"
    dumps+=("$work/dump$(printf %02d "$k").lvl")
done
"$tool" build -o "$work/again.003" "${dumps[@]}" || fail "building the dumps"
cmp -s "$work/orvel.003" "$work/again.003" || fail "the rebuilt pack differs"

# One level: source -> .map -> source -> .map.
# (a copy of a pack level: the code search is left out with a data folder that is not there)
"$tool" build --data "$work/none" "$levels/level00.lvl" -o "$work/t.map" || fail "building a .map"
"$tool" dump "$work/t.map" > "$work/t.lvl" || fail "dumping a .map"
mkdir "$work/again"  # beside t.map, a second level with its code would be an error
"$tool" build --data "$work/none" "$work/t.lvl" -o "$work/again/t.map" || fail "building the dump"
cmp -s "$work/t.map" "$work/again/t.map" || fail "the rebuilt .map differs"

# A broken source: a message with file, line and column, status 1, the old output kept.
sed 's/^par .*/par lots/' "$levels/level00.lvl" > "$work/bad.lvl"
echo "old" > "$work/out.map"
"$tool" build "$work/bad.lvl" -o "$work/out.map" 2> "$work/err.txt"
status=$?
[ "$status" -eq 1 ] || fail "a broken source gave status $status"
grep -q "bad.lvl:[0-9]*:[0-9]*: error: not a number: 'lots'" "$work/err.txt" || fail "message: $(cat "$work/err.txt")"
[ "$(cat "$work/out.map")" = "old" ] || fail "a failed build touched its output"
ls "$work" | grep -q tmp && fail "a temporary file was left behind"

# A truncated record fails the check; a usage error is status 2.
head -c 900 "$work/t.map" > "$work/cut.map"
"$tool" check "$work/cut.map" 2> "$work/err.txt" && fail "a truncated record passed the check"
grep -q "cut.map: error: the record has 900 bytes" "$work/err.txt" || fail "message: $(cat "$work/err.txt")"
# A user level's script that calls the commands the game refuses to user levels:
# one warning per call, for the source as for the .map; the check still passes.
sandbox="$(dirname "$0")/../transcripts/fixtures/sandbox.lvl"
"$tool" check "$sandbox" 2> "$work/err.txt" || fail "the sandbox level failed the check"
[ "$(grep -c "which the game refuses to a user level's script" "$work/err.txt")" -eq 17 ] ||
    fail "sandbox warnings: $(cat "$work/err.txt")"
grep -q "sandbox.lvl:79: warning: script instruction 32 calls game command 18 (MakeScoreRoom)" "$work/err.txt" ||
    fail "sandbox warning lines: $(cat "$work/err.txt")"
"$tool" frobnicate 2> /dev/null
[ $? -eq 2 ] || fail "an unknown command is not a usage error"
"$tool" dump "$work/orvel.003" 2> /dev/null
[ $? -eq 2 ] || fail "dumping a pack without LEVEL is not a usage error"

# The map as a picture.
"$tool" render "$work/orvel.003" 3 -o "$work/map.png" --scale 1 || fail "rendering"
[ "$(head -c 8 "$work/map.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "not a PNG"

[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
