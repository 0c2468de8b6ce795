#!/usr/bin/env bash
# Sets up, builds the release game and starts it in its game directory build/data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DORVEL_TESTS=OFF -DORVEL_BENCH=OFF
cmake --build build -j "$(nproc)"
cd build/data
exec ../orvel
