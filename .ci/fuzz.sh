#!/bin/bash
# Runs each fuzz target for a bounded time on a copy of its seed corpus,
# after replaying every input that ever crashed it: the path list reader,
# then the ball map and pin table readers, then the layered route file reader.
# Usage: fuzz.sh FUZZ_BUILD_DIR SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=$2
works=()
trap 'rm -rf "${works[@]}"' EXIT

# fuzz_target BINARY SOURCE_FOLDER: its corpus and regressions lie in the folder.
fuzz_target() {
  local fuzzer=$1 folder=$2
  local work
  work=$(mktemp -d)
  works+=("$work")
  local regressions=("$folder"/fuzz_regressions/*)
  if [ -e "${regressions[0]}" ]; then
    "$fuzzer" -close_fd_mask=1 "${regressions[@]}"
  fi
  cp "$folder"/fuzz_corpus/* "$work/"
  "$fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 -close_fd_mask=1 \
    -artifact_prefix="$work/" "$work" "$folder"/fuzz_corpus || {
    echo "fuzzing found a failure; the input is kept in $folder/fuzz_regressions/" >&2
    mkdir -p "$folder"/fuzz_regressions
    cp "$work"/crash-* "$work"/timeout-* "$work"/leak-* "$folder"/fuzz_regressions/ 2>/dev/null || true
    return 1
  }
}

fuzz_target "$1"/input/path_list_fuzz input
fuzz_target "$1"/model/balls/ball_file_fuzz model/balls
fuzz_target "$1"/model/layers/layered_route_file_fuzz model/layers
