#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and be tested.
# Quick when everything is present: it asks dpkg first and calls apt-get only
# for what is missing. Usage: scripts/deps.sh [play|test|package]
set -euo pipefail
what=${1:-play}

build_pkgs=(cmake ninja-build pkg-config g++
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libx11-dev libxext-dev
  libfontconfig-dev libgl1-mesa-dri nlohmann-json3-dev libmd-dev
  libcli11-dev libbox2d-dev fonts-wqy-microhei libicu-dev gettext)
test_pkgs=(googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev xvfb xauth xdotool x11-utils openbox imagemagick sox
  dpkg-dev file lintian appstream desktop-file-utils)
# Making the Debian package: dpkg-shlibdeps, and file, which CPack runs on it.
package_pkgs=(dpkg-dev file)

pkgs=("${build_pkgs[@]}")
[ "$what" = test ] && pkgs+=("${test_pkgs[@]}")
[ "$what" = package ] && pkgs+=("${package_pkgs[@]}")

missing=()
for p in "${pkgs[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=sudo
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
