#!/bin/bash
# Installs what is missing, builds, and runs every test: the full suite in
# the release build, the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer (clang; without the slow cross-checks labelled
# long), then a minute of fuzzing of the path list reader.
set -euo pipefail
cd "$(dirname "$0")/.."
bash .ci/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j2
ctest --test-dir build --output-on-failure -j2

export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1"
CXX=clang++ cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DESCAPE_SANITIZE=ON -DESCAPE_FUZZ=ON
cmake --build build-sanitize -j2
# The long cross-checks (minutes in the release build) are left to it.
ctest --test-dir build-sanitize --output-on-failure -j2 --timeout 1200 -LE long

bash .ci/fuzz.sh build-sanitize "${FUZZ_SECONDS:-60}"
