#!/usr/bin/env bash
# The soak run: every level of the pack and every user level of the game data
# played headless with random keys (orvel-soak) under the sanitizers of the test
# build, TICKS ticks in all (default 1,000,000), shared out among the levels.
# Each level's keys come from its own seed (SEED + the level's place in the list)
# so that a fault can be played again:
#   build-test/tests/soak/orvel-soak --dir DIR --level L --seed S --ticks T
# Prints the ticks per second of every level and of the whole run, and every
# fault with its level, seed and tick; the status is 1 when there was a fault.
#   scripts/soak.sh [TICKS] [--seed SEED] [--soak ORVEL_SOAK] [--data DATA_DIR]
set -uo pipefail
cd "$(dirname "$0")/.."
ticks=1000000
seed=${SOAK_SEED:-1}
soak=$PWD/build-test/tests/soak/orvel-soak
data=$PWD/build-test/data
[[ ${1:-} =~ ^[0-9]+$ ]] && { ticks=$1; shift; }
while [ $# -gt 0 ]; do
  case $1 in
    --seed) seed=$2 ;;
    --soak) soak=$2 ;;
    --data) data=$2 ;;
    *) echo "usage: scripts/soak.sh [TICKS] [--seed SEED] [--soak ORVEL_SOAK] [--data DATA_DIR]" >&2; exit 2 ;;
  esac
  shift 2
done
[ -x "$soak" ] || { echo "soak.sh: no orvel-soak at $soak (build build-test first)" >&2; exit 2; }

levels=($(seq 0 15))
for map in "$data"/*.map; do [ -e "$map" ] && levels+=("$(basename "$map")"); done
per=$(( (ticks + ${#levels[@]} - 1) / ${#levels[@]} ))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
faults=0
start=$(date +%s%N)
for i in "${!levels[@]}"; do
  level=${levels[$i]}
  # A fresh game folder for each level: what one run saves cannot steer the next.
  rm -rf "$work/game" && cp -r "$data" "$work/game"
  if ! nice -n 10 "$soak" --dir "$work/game" --level "$level" --seed $((seed + i)) --ticks "$per" \
       > "$work/out" 2> "$work/err"; then
    faults=$((faults + 1))
    grep -m1 "^FAULT" "$work/err" || echo "FAULT $level seed $((seed + i)) (no tick reported)"
    grep -v "^FAULT" "$work/err" | head -40
  fi
  cat "$work/out"
done
ms=$(( ($(date +%s%N) - start) / 1000000 ))
total=$(( per * ${#levels[@]} ))
echo "soak: ${#levels[@]} levels, $total ticks in $((ms / 1000)) s, $(( total * 1000 / (ms > 0 ? ms : 1) )) ticks/s, $faults faults"
[ "$faults" -eq 0 ]
