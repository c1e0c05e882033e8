#!/bin/bash
# Installs the Debian packages that building and running the program need,
# skipping those already present. The test tools come with
# install-test-deps.sh.
set -euo pipefail
packages=(
  g++ cmake make
  libboost-program-options-dev
  libopencv-core-dev libopencv-imgproc-dev libopencv-imgcodecs-dev
  libxcb1-dev
  zlib1g-dev
)
bash "$(dirname "$0")/install-packages.sh" "${packages[@]}"
