#!/bin/bash
# Runs the path-list fuzz target for a bounded time on a copy of the seed
# corpus, after replaying every input that ever crashed it.
# Usage: fuzz.sh FUZZ_BUILD_DIR SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
fuzzer=$1/input/path_list_fuzz
seconds=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
regressions=(input/fuzz_regressions/*)
if [ -e "${regressions[0]}" ]; then
  "$fuzzer" -close_fd_mask=1 "${regressions[@]}"
fi
cp input/fuzz_corpus/* "$work/"
"$fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 -close_fd_mask=1 \
  -artifact_prefix="$work/" "$work" input/fuzz_corpus || {
  echo "fuzzing found a failure; the input is kept in input/fuzz_regressions/" >&2
  cp "$work"/crash-* "$work"/timeout-* "$work"/leak-* input/fuzz_regressions/ 2>/dev/null || true
  exit 1
}
