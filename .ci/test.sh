#!/bin/bash
# Installs what is missing, builds everything with warnings as errors, and
# runs every test: the full suite in the release build, the suite again
# under AddressSanitizer and UndefinedBehaviorSanitizer (clang, asserts on;
# without the slow cross-checks labelled long), the rule solver's short
# tests under ThreadSanitizer (clang), the program itself under
# ThreadSanitizer (g++), then a minute of fuzzing of the path list reader
# and one of the ball map and pin table readers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash .ci/install-test-deps.sh

# Each stage's build is a preset of CMakePresets.json; its tests are chosen
# by label there.
cmake --preset release
cmake --build --preset release -j2
ctest --preset release -j2

export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1"
cmake --preset asan
cmake --build --preset asan -j2
# The long cross-checks (label long, minutes in the release build) are left to
# it, and the tests labelled release-only (minutes under the sanitizers).
ctest --preset asan -j2

# Under ThreadSanitizer (clang), the unit tests labelled threads: the rule
# solver's quadrants routed side by side and its probes ahead, the route
# file written a buffer behind and read in parts, the check's thread team,
# helper threads, and the status line drawn from several threads.
cmake --preset tsan
cmake --build --preset tsan -j2
ctest --preset tsan -j2

# The program itself under ThreadSanitizer (g++): its outputs written side
# by side, the status line drawn from several threads, probes ahead on four
# threads (the status line's unit tests run in the clang build above).
cmake --preset tsan-gcc
cmake --build --preset tsan-gcc -j2
bash .ci/tsan-program.sh build-gtsan

bash .ci/fuzz.sh build-sanitize "${FUZZ_SECONDS:-60}"
