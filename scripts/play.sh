#!/usr/bin/env bash
# Sets up, builds the release game and starts it: the data from build/data, your
# settings and scores in your home folder (orvel --help shows where).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DORVEL_TESTS=OFF -DORVEL_BENCH=OFF
cmake --build build -j "$(nproc)"
exec build/orvel "$@"
