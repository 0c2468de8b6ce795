#!/usr/bin/env bash
# Sets up, builds the test build (with sanitizers) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --test
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DORVEL_SANITIZE=ON
cmake --build build-test -j "$(nproc)"
cd build-test
ctest --output-on-failure -j "$(nproc)"
