#!/usr/bin/env bash
# Replays a level's recorded solution in a fresh copy of the game directory and
# checks that it still finishes the level.
#
#   run_solution.sh ORVEL_SIM GAME_DATA_DIR SOLUTION [ORVEL_REPLAY]
#
# A solution is an orvel-sim script. Its lines "#= X Y" are checkpoints: there
# the hero must stand on cell (X, Y) and be alive. After the last line the level
# must be done (GameFlags bit 0x800, "LEVEL DONE"). A failure names the solution
# and the line where the replay first went another way. With ORVEL_REPLAY, the
# replay the game recorded of the run must verify as well.
set -euo pipefail

sim=$1
data=$2
solution=$3
verifier=${4:-}
name=$(basename "$solution")
if [ ! -f "$solution" ]; then
    echo "$name: the level has no recorded solution (make one with orvel-route)" >&2
    exit 1
fi

work=$(mktemp -d /tmp/orvel-solution.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/game"
cp -r "$data"/. "$work/game/"
# The solutions are recorded at the default speed; a settings file left in the
# data directory must not change it.
rm -f "$work/game/orvel.ini" "$work/game/orvel.hs"

# Each checkpoint asks for the hero's cell and health; the final line for the flags.
awk '
    { print }
    /^#= / { print "get PlayerX"; print "get PlayerY"; print "get Health" }
    END { print "get GameFlags"; print "replay-save ../run.orvrep" }
' "$solution" >"$work/replay.sim"

status=0
"$sim" --dir "$work/game" "$work/replay.sim" >"$work/out" 2>"$work/err" || status=$?
if [ "$status" -ne 0 ]; then
    echo "$name: orvel-sim stopped with status $status:" >&2
    cat "$work/err" >&2
    exit 1
fi

awk -v name="$name" '
    # The expected cells, by solution line, in the order the checks were asked.
    FNR == NR {
        if ($1 == "#=") { line[++n] = FNR; ex[n] = $2; ey[n] = $3 }
        next
    }
    {
        split($0, kv, "=")
        value[++m] = kv[2]
        field[m] = kv[1]
    }
    END {
        for (i = 1; i <= n; ++i) {
            x = value[3 * i - 2]; y = value[3 * i - 1]; h = value[3 * i]
            if (x != ex[i] || y != ey[i]) {
                printf "%s:%d: the hero should stand at %s,%s but stands at %s,%s (health %s)\n",
                       name, line[i], ex[i], ey[i], x, y, h > "/dev/stderr"
                exit 1
            }
            if (h + 0 <= 0) {
                printf "%s:%d: the hero is dead\n", name, line[i] > "/dev/stderr"
                exit 1
            }
        }
        flags = value[3 * n + 1]
        if (field[3 * n + 1] != "GameFlags" || int(flags / 2048) % 2 != 1) {
            printf "%s: the solution ends without LEVEL DONE (GameFlags=%s)\n", name, flags > "/dev/stderr"
            exit 1
        }
        printf "%s: LEVEL DONE, %d checkpoints passed\n", name, n
    }
' "$solution" "$work/out"

if [ -n "$verifier" ] && ! "$verifier" verify --dir "$work/game" "$work/run.orvrep" >"$work/verify" 2>&1; then
    echo "$name: the recorded replay does not verify:" >&2
    cat "$work/verify" >&2
    exit 1
fi
