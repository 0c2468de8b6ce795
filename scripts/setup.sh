#!/usr/bin/env bash
# Installs the Debian packages ORVEL needs. Safe to run again: it installs only
# what is missing.
#
#   bash scripts/setup.sh          building and playing the game
#   bash scripts/setup.sh --package   also what making and checking the Debian package needs
#   bash scripts/setup.sh --web       also the browser build (scripts/web.sh)
#   bash scripts/setup.sh --test      also the test build and its tools (with the package's and the
#                                     browser build's, and Chromium for the browser test)
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libopenmpt-dev
  libpng-dev zlib1g-dev libfontconfig-dev fonts-dejavu-core
)
package_packages=(dpkg-dev file lintian)
web_packages=(emscripten node-pako opus-tools)
test_packages=(
  libgif-dev libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  xvfb xdotool openbox imagemagick x11-utils
  desktop-file-utils appstream man-db
  chromium
)

case "${1:-}" in
  "") ;;
  --package) packages+=("${package_packages[@]}") ;;
  --web) packages+=("${web_packages[@]}") ;;
  --test)
    packages+=("${package_packages[@]}" "${web_packages[@]}" "${test_packages[@]}")
    # npm brings the browser test's puppeteer-core; a Node.js from elsewhere has its own.
    command -v npm >/dev/null || packages+=(npm) ;;
  *) echo "usage: bash scripts/setup.sh [--package | --web | --test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
