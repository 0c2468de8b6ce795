#!/usr/bin/env bash
# Runs every fuzzer of tests/fuzz for MINUTES minutes each (default 10), one after
# another at low priority, each on its corpus in the build tree. A fault's input is
# written beside the fuzzer as NAME-crash-*, NAME-timeout-* or NAME-oom-*: mend the
# fault, then keep the input in tests/fuzz/corpus/NAME/ as a regression case.
#   scripts/fuzz.sh [MINUTES]        (needs a configured build-test, see README)
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10}
build=$PWD/build-test
cmake --build "$build" -j2 --target gif_fuzzer level_play_fuzzer ini_fuzzer highscores_fuzzer level_source_fuzzer \
  replay_fuzzer >/dev/null
fuzz=$build/tests/fuzz
src=$PWD/tests/fuzz
declare -A extra=(
  [gif_fuzzer]="$src/seeds"
  [level_play_fuzzer]="$fuzz/seeds/levels"
  [ini_fuzzer]="$fuzz/seeds/ini"
  [highscores_fuzzer]=""
  [level_source_fuzzer]="$fuzz/seeds/sources $fuzz/seeds/levels"
  [replay_fuzzer]=""
)
status=0
for name in gif_fuzzer level_play_fuzzer ini_fuzzer highscores_fuzzer level_source_fuzzer replay_fuzzer; do
  corpus=$fuzz/corpus/$name
  mkdir -p "$corpus"
  regressions=$src/corpus/$name
  [ -d "$regressions" ] || regressions=""
  log=$fuzz/$name.log
  start=$(date +%s)
  # shellcheck disable=SC2086
  if nice -n 15 "$fuzz/$name" -max_total_time=$((minutes * 60)) -timeout=10 -rss_limit_mb=1024 \
       -print_final_stats=1 -artifact_prefix="$fuzz/$name-" "$corpus" $regressions ${extra[$name]} >"$log" 2>&1; then
    result=ok
  else
    result="FAULT (see $log)"
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  echo "$name: $result, $(( $(date +%s) - start )) s, ${runs:-?} runs, ${speed:-?} exec/s"
done
exit $status
