#!/usr/bin/env bash
# The designer's tools on the usual mistakes: code clashes with the pack and with
# the .map files in place (both ways round), --force, sources saved under another
# name, a game folder without data, and orvel-route telling why a step fails.
#
#   designer_tools_test.sh ORVEL_LEVEL ORVEL_SIM ORVEL_ROUTE DATA_DIR EXAMPLE.lvl
set -u
level=$1 sim=$2 route=$3 data=$4 example=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect_only FILE TEXT [DROP]: FILE holds exactly one line (besides lines
# matching DROP), and it contains TEXT.
expect_only() {
    local lines
    lines=$(grep -v -e "${3:-^$}" "$1")
    [ "$(grep -c . <<<"$lines")" -eq 1 ] && grep -qF -- "$2" <<<"$lines" || fail "expected only '$2', got: $(cat "$1")"
}

# A level of our own: the example with another code.
with_code() { sed "s/^code .*/code       $1/" "$example" > "$2"; }
pack3=$("$level" dump "$data/orvel.003" 3 2>/dev/null | awk '$1 == "code" { print $2 }')
[ -n "$pack3" ] || fail "no code for pack level 3"

# 1. The code of a pack level: check and build say so, and build writes nothing.
with_code "$pack3" "$work/mine.lvl"
"$level" check --data "$data" "$work/mine.lvl" 2> "$work/err"
[ $? -eq 1 ] || fail "check passed a level with a pack level's code"
expect_only "$work/err" "mine.lvl:13: error: code $pack3 belongs to pack level 3: this level can never be reached"
mkdir "$work/out"
"$level" build --data "$data" "$work/mine.lvl" -o "$work/out/mine.map" 2> "$work/err"
[ $? -eq 1 ] || fail "build passed a level with a pack level's code"
[ -e "$work/out/mine.map" ] && fail "a failed build wrote its output"
grep -q "not written: 1 error (--force writes it all the same)" "$work/err" || fail "build: $(cat "$work/err")"
# --force writes it, errors told all the same.
"$level" build --force --data "$data" "$work/mine.lvl" -o "$work/out/mine.map" 2> "$work/err"
[ $? -eq 0 ] || fail "build --force failed"
[ -s "$work/out/mine.map" ] || fail "build --force wrote nothing"
grep -q "belongs to pack level 3" "$work/err" || fail "build --force kept quiet about the error"
# A pack level's own source built into a .map twice: the first output is the old
# copy of the second, not a rival.
src3=$(dirname "$example")/../levels/level03.lvl
mkdir "$work/again"
for round in 1 2; do
    "$level" build --data "$data" "$src3" -o "$work/again/level03.map" 2> "$work/err" ||
        fail "building level03.lvl into a .map, round $round: $(cat "$work/err")"
done

# 2. Among the .map files of the output folder, in both directions: a file that
#    sorts before ours hides it, ours hides one that sorts after it, and a file
#    of our own name is the old copy of ours.
with_code ZQ9X "$work/zq.lvl"
"$level" build --data "$data" "$work/zq.lvl" -o "$work/out/mm.map" 2> "$work/err" || fail "building mm.map: $(cat "$work/err")"
"$level" build --data "$data" "$work/zq.lvl" -o "$work/out/zz.map" 2> "$work/err"
[ $? -eq 1 ] || fail "a second level with one code was built"
expect_only "$work/err" "zq.lvl:13: error: code ZQ9X belongs to mm.map in $work/out: this level can never be reached" "not written"
"$level" build --data "$data" "$work/zq.lvl" -o "$work/out/aa.map" 2> "$work/err"
[ $? -eq 1 ] || fail "a level hiding mm.map was built"
expect_only "$work/err" "zq.lvl:13: error: code ZQ9X is also the code of mm.map in $work/out, which the code search then never reaches" "not written"
"$level" build --data "$data" "$work/zq.lvl" -o "$work/out/mm.map" 2> "$work/err" || fail "rebuilding mm.map: $(cat "$work/err")"
# check of a .map sees its own folder too.
cp "$work/out/mm.map" "$work/copy.map"
cp "$work/out/mm.map" "$work/ab.map"
"$level" check --data "$data" "$work/copy.map" 2> "$work/err"
expect_only "$work/err" "copy.map: error: code ZQ9X belongs to ab.map in $work: this level can never be reached"
rm "$work/copy.map" "$work/ab.map"

# 3. A source saved under another name is read as a source, said once; a .map
#    file holding text is an error, said once.
cp "$work/zq.lvl" "$work/zq.txt"
"$level" check --data "$data" "$work/zq.txt" 2> "$work/err" || fail "zq.txt: $(cat "$work/err")"
expect_only "$work/err" "zq.txt: warning: a text file, read as a level source (name sources *.lvl)" "checked: no errors"
cp "$work/zq.lvl" "$work/text.map"
"$level" check --data "$data" "$work/text.map" 2> "$work/err"
[ $? -eq 1 ] || fail "a .map file holding text passed"
expect_only "$work/err" "text.map: error: this .map file is text, a level source"

# 4. A folder without the game data: orvel-sim warns and runs, orvel-route refuses.
mkdir "$work/empty"
echo "get Screen   # a trailing comment" | "$sim" --dir "$work/empty" > "$work/out.txt" 2> "$work/err"
[ $? -eq 0 ] || fail "orvel-sim on an empty folder: $(cat "$work/err")"
[ "$(cat "$work/out.txt")" = "Screen=2" ] || fail "orvel-sim printed: $(cat "$work/out.txt")"
expect_only "$work/err" "orvel-sim: warning: $work/empty holds no game data"
echo "level 1" > "$work/r.route"
"$route" --dir "$work/empty" "$work/r.route" 2> "$work/err"
[ $? -eq 2 ] || fail "orvel-route ran on an empty folder"
expect_only "$work/err" "orvel-route: $work/empty holds no game data"

# 5. orvel-route tells why a step cannot be taken (the example: a crate below
#    the west garden, the cyan door of the east garden, its key in the yard).
start='sim screen 4
sim type CSRM
sim key Enter
sim screen 0
go 7 15'
printf '%s\nstep D\ngo 21 12\n' "$start" > "$work/door.route"
"$route" --dir "$data" "$work/door.route" 2> "$work/err"
[ $? -eq 1 ] || fail "a route through a locked door passed"
grep -qF "door.route:7: no path from 7,16 to 21,12: a closed cyan door at 21,13 and the hero holds no cyan key" "$work/err" ||
    fail "door: $(cat "$work/err")"
printf '%s\nstep D11\n' "$start" > "$work/crate.route"
"$route" --dir "$data" "$work/crate.route" 2> "$work/err"
[ $? -eq 1 ] || fail "a route pushing a crate into the wall passed"
grep -qF "crate.route:6: step 11 (Down) cannot be taken: a Crate at 7,26 cannot be pushed: a Rock behind it" "$work/err" ||
    fail "crate: $(cat "$work/err")"

[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
