#!/bin/bash
# Installs what the tests, benchmarks and tools need beside what building
# the program needs (install-deps.sh), skipping packages already present:
# GoogleTest and Google Benchmark, LEMON for the flow benchmark, clang for
# the sanitizer and fuzzing builds, a virtual X server and its tools for the
# window tests, and the readers the outputs are checked with.
set -euo pipefail
here=$(dirname "$0")
bash "$here/install-deps.sh"
packages=(
  libgtest-dev libgmock-dev libbenchmark-dev liblemon-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool imagemagick
  libxml2-utils librsvg2-bin python3 python3-xlib
  parallel
  klayout python3-gdspy python3-ezdxf
)
bash "$here/install-packages.sh" "${packages[@]}"
