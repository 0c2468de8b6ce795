#!/usr/bin/env bash
# Builds ORVEL for the browser into build-web/site/ (index.html and what it
# loads, the game data included) and, with --serve, serves it on
# http://127.0.0.1:8000/ (this computer only).
#
#   bash scripts/web.sh [--serve] [--native DIR] [--out DIR]
#
#   --native DIR  a desktop build that has made the game data and the story
#                 texts (DIR/data, DIR/generated/texts.cpp), instead of making
#                 them here (in build-web/native)
#   --out DIR   the build folder instead of build-web (the page goes to DIR/site)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

serve=0 native="" out="build-web"
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=1 ;;
    --native) native=$(realpath "$2"); shift ;;
    --out) out="$2"; shift ;;
    *) echo "usage: bash scripts/web.sh [--serve] [--native DIR] [--out DIR]" >&2; exit 2 ;;
  esac
  shift
done
mkdir -p "$out"
out=$(realpath "$out")
jobs=$(nproc)

# 1. What the web build needs (Debian's emscripten, DejaVu Sans, pako, opusenc).
bash scripts/setup.sh --web
# emscripten's optimizer finds Debian's acorn only here.
export NODE_PATH=/usr/share/nodejs

# 2. The game data and the story texts, made by the desktop build's tools.
if [ -z "$native" ]; then
  native="$out/native"
  cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=Release -DORVEL_WITH_SDL=OFF -DORVEL_TESTS=OFF \
    -DORVEL_BENCH=OFF >/dev/null
  cmake --build "$native" --target game_data orvel_texts orvel-webmusic -j "$jobs"
fi
data="$native/data"
texts="$native/generated/texts.cpp"
webmusic="$native/tools/webmusic/orvel-webmusic"
for f in "$data/orvel.003" "$data/orvel.xm" "$texts" "$webmusic"; do
  [ -f "$f" ] || { echo "web.sh: $f is missing: build the desktop game first" >&2; exit 1; }
done
# Only what the page needs: not a player's files that a desktop run left there.
rm -rf "$out/data"
mkdir -p "$out/data"
cp "$data"/orvel.001 "$data"/orvel.002 "$data"/orvel.003 "$out/data/"
cp content/settings/orvel.ini "$out/data/"
find "$data" -maxdepth 1 -iname '*.map' -exec cp {} "$out/data/" \;

# 3. The music: one looping piece per section, rendered from orvel.xm and
# encoded as Ogg Opus (again only when the module changed).
music="$out/music"
if [ ! -f "$music/pieces.json" ] || [ "$data/orvel.xm" -nt "$music/pieces.json" ]; then
  rm -rf "$music"
  mkdir -p "$music"
  "$webmusic" "$data/orvel.xm" "$music"
  for wav in "$music"/*.wav; do
    opusenc --quiet --bitrate 32 "$wav" "${wav%.wav}.ogg"
    rm "$wav"
  done
fi

# 4. The program and the page.
emcmake cmake -S src/web -B "$out/emscripten" -DCMAKE_BUILD_TYPE=Release \
  -DORVEL_WEB_DATA="$out/data" -DORVEL_WEB_TEXTS="$texts" -DORVEL_WEB_MUSIC="$music" \
  -DORVEL_WEB_SITE="$out/site" >/dev/null
cmake --build "$out/emscripten" -j "$jobs"
echo "web.sh: the page is in $out/site"

if [ "$serve" = 1 ]; then
  echo "web.sh: serving on http://127.0.0.1:8000/ (Ctrl+C ends)"
  exec python3 -m http.server 8000 --bind 127.0.0.1 --directory "$out/site"
fi
