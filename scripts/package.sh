#!/usr/bin/env bash
# Builds the Debian package build-deb/orvel_VERSION_ARCH.deb (the game in
# /usr/games, its data in /usr/share/games/orvel) and checks it with lintian,
# failing on any error.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --package
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DORVEL_TESTS=OFF -DORVEL_BENCH=OFF
cmake --build build-deb -j "$(nproc)"
(cd build-deb && cpack -G DEB)
deb=$(ls build-deb/orvel_*.deb)
echo "package: $deb"
lintian --info --fail-on error "$deb"
