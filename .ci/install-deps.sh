#!/bin/bash
# Installs the Debian packages that building, running and testing need,
# skipping those already present.
set -euo pipefail
packages=(
  g++ cmake make
  libboost-program-options-dev
  libopencv-core-dev libopencv-imgproc-dev libopencv-imgcodecs-dev
  libxcb1-dev
  libgtest-dev libgmock-dev libbenchmark-dev liblemon-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool imagemagick
  libxml2-utils librsvg2-bin python3 python3-xlib
  parallel
  zlib1g-dev klayout python3-gdspy python3-ezdxf
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
