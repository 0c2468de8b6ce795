#!/usr/bin/env bash
# Saves survive a kill: save-writer saves orvel.hs, orvel.ini and the latest
# replay (replays/last.orvrep) over and over
# (two versions, A and B) and is killed with SIGKILL at random moments. After
# every kill each file must be version A or version B, whole; the temporary file
# a save works on may stay behind, but the next save takes it over.
#   kill_test.sh SAVE_WRITER [KILLS]
set -u
writer=$1
kills=${2:-40}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/A" "$work/B" "$work/game"
# Settings with a long comment block that every save must carry along.
for dir in A B game; do
  { echo "; the player's own notes, kept by every save"
    for i in $(seq 1 400); do echo "; note $i: the game keeps lines it does not know"; done
    echo "[General]"; echo "Speed=2"; } > "$work/$dir/orvel.ini"
done
"$writer" "$work/A" --once A && "$writer" "$work/B" --once B || { echo "FAIL: the reference saves"; exit 1; }
files="orvel.hs orvel.ini replays/last.orvrep"
for f in $files; do
  cmp -s "$work/A/$f" "$work/B/$f" && { echo "FAIL: the two versions of $f are equal"; exit 1; }
done
mkdir -p "$work/game/replays"
for f in $files; do cp "$work/A/$f" "$work/game/$f"; done
failures=0
midway=0  # kills that came while a save was being written
RANDOM=17
for k in $(seq 1 "$kills"); do
  "$writer" "$work/game" &
  pid=$!
  while [ ! -e "$work/game/writing" ]; do sleep 0.005; done
  sleep "0.0$(printf %02d $((RANDOM % 100)))"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  rm -f "$work/game/writing"
  find "$work/game" -name '*.tmp' | grep -q . && midway=$((midway + 1))
  for f in $files; do
    if ! cmp -s "$work/game/$f" "$work/A/$f" && ! cmp -s "$work/game/$f" "$work/B/$f"; then
      echo "FAIL: after kill $k, $f is neither version ($(wc -c < "$work/game/$f") bytes)"
      failures=$((failures + 1))
    fi
  done
done
echo "$kills kills, $midway of them while a temporary file was being written, $failures damaged files"
[ "$failures" -eq 0 ]
