#!/usr/bin/env bash
# Plays every level's route again and writes its solution beside it: after a
# change to a level or to the rules that the solution tests caught on purpose.
#
#   tests/levels/make_solutions.sh BUILD_DIR [NAME...]
#
# BUILD_DIR holds the built tools and game data (cmake --build BUILD_DIR
# --target orvel-route game_data). NAMEs (level07, crossing, ...) pick levels;
# without them every route is played. Look at `git diff` of the solutions after.
set -euo pipefail

build=$(realpath "$1")
shift
root=$(cd "$(dirname "$0")/../.." && pwd)
route_tool="$build/tools/route/orvel-route"
work=$(mktemp -d /tmp/orvel-routes.XXXXXX)
trap 'rm -rf "$work"' EXIT

routes=()
if [ $# -eq 0 ]; then
    routes=("$root"/content/levels/*.route "$root"/content/userlevels/*.route)
else
    for name in "$@"; do
        found=$(ls "$root"/content/levels/"$name".route "$root"/content/userlevels/"$name".route 2>/dev/null || true)
        [ -n "$found" ] || { echo "no route $name" >&2; exit 2; }
        routes+=("$found")
    done
fi

status=0
for route in "${routes[@]}"; do
    # A fresh game directory each time: no settings or scores left behind.
    rm -rf "$work/game"
    mkdir "$work/game"
    cp -r "$build/data"/. "$work/game/"
    rm -f "$work/game/orvel.ini" "$work/game/orvel.hs"
    "$route_tool" --dir "$work/game" "$route" -o "${route%.route}.solution" || status=1
done
exit $status
