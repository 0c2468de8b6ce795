#!/usr/bin/env bash
# Builds the Debian package build-deb/orvel_VERSION_ARCH.deb (the game in
# /usr/games, its data in /usr/share/games/orvel) and, when lintian is there,
# checks it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
command -v dpkg-shlibdeps >/dev/null || { echo "package.sh: dpkg-dev is missing (bash scripts/setup.sh --test)" >&2; exit 1; }
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DORVEL_TESTS=OFF -DORVEL_BENCH=OFF
cmake --build build-deb -j "$(nproc)"
(cd build-deb && cpack -G DEB)
deb=$(ls build-deb/orvel_*.deb)
echo "package: $deb"
if command -v lintian >/dev/null; then lintian --info --fail-on error "$deb"; fi
