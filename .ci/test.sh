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

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DESCAPE_WERROR=ON
cmake --build build -j2
ctest --test-dir build --output-on-failure -j2

export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1"
CXX=clang++ cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DESCAPE_SANITIZE=ON -DESCAPE_FUZZ=ON -DESCAPE_WERROR=ON
cmake --build build-sanitize -j2
# The long cross-checks (minutes in the release build) are left to it.
ctest --test-dir build-sanitize --output-on-failure -j2 --timeout 1200 -LE long

# The quadrants routed side by side, under ThreadSanitizer: the rule
# solver's short tests (labels rule and threads) only, and the route file writer.
CXX=clang++ cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DESCAPE_TSAN=ON -DESCAPE_WERROR=ON
cmake --build build-tsan -j2 --target rule_test rule_side_by_side_test model_test input_test
TSAN_OPTIONS="halt_on_error=1" ctest --test-dir build-tsan --output-on-failure -j2 --timeout 1200 -L 'rule|threads' -LE long
# The route file formatted while its last buffer is written on a thread of its own,
# the shared-point check's bands taken by two threads, the check's other
# passes and threads that fail, helper threads whose failures reach the
# thread that joins them, and a route file read in parts side by side.
TSAN_OPTIONS="halt_on_error=1" build-tsan/model/model_test --gtest_filter='RouteFileWriter*:SegmentOverlap*:SolutionCheck*:ThreadTeam*:SinkThread*:HelperThread*:StartTask*:RouteFileParts*:LoadedLength*'

# The program itself under ThreadSanitizer (g++): its outputs written side
# by side, the status line drawn from several threads, probes ahead on four
# threads; and the status line's unit tests in the clang build above.
CXX=g++ cmake -S . -B build-gtsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DESCAPE_TSAN=ON -DESCAPE_WERROR=ON
cmake --build build-gtsan -j2 --target main pretend_cpus
bash .ci/tsan-program.sh build-gtsan
TSAN_OPTIONS="halt_on_error=1" build-tsan/model/model_test --gtest_filter='ProgressLine*'

bash .ci/fuzz.sh build-sanitize "${FUZZ_SECONDS:-60}"
