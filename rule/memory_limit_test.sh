#!/bin/bash
# The rule solve under an address-space limit (prlimit --as), through the
# built main: whatever the limit, a run either writes exactly the routes and
# lines of an unlimited run (one thread or two, whichever fits) or ends with
# one line on standard error, a non-zero status and no route file.
#
# Usage: memory_limit_test.sh MAIN [long]
#   default: arrays of 150 x 157 and 400 x 401 at limits from below what one
#            thread needs (about 500 MB for 400 x 401) to plenty
#   long:    1000 x 1000 under 6 GB, which must finish (it did not when two
#            frames of a bit per point were taken)
set -u
main=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# CASE: NODE_X NODE_Y LIMIT_MB MUST_FINISH (1: the run must succeed)
run_case() {
  local nx=$1 ny=$2 mb=$3 must=$4 name="$1x$2 under $3 MB"
  local ref="$work/ref_${nx}_$ny"
  if [ ! -f "$ref.txt" ]; then
    "$main" -x "$nx" -y "$ny" --no-window -p "$ref.txt" > "$ref.out" 2> "$ref.err" ||
      { fail "$nx x $ny unlimited: status $?"; return; }
  fi
  rm -f "$work/lim.txt"
  prlimit --as=$((mb * 1000000)) "$main" -x "$nx" -y "$ny" --no-window -p "$work/lim.txt" \
    > "$work/lim.out" 2> "$work/lim.err"
  local status=$?
  if [ $status -eq 0 ]; then
    cmp -s "$ref.txt" "$work/lim.txt" || fail "$name: route file differs"
    cmp -s "$ref.out" "$work/lim.out" || fail "$name: standard output differs"
    # Only the note that the second thread was not used may be added.
    grep -v '^rule-based backend: .*one thread' "$work/lim.err" | cmp -s - "$ref.err" ||
      fail "$name: standard error: $(head -c 300 "$work/lim.err")"
    echo "ok: $name ($(grep -c 'one thread' "$work/lim.err") one-thread notes)"
  else
    [ "$must" = 1 ] && fail "$name: status $status, should finish: $(head -c 300 "$work/lim.err")"
    [ -e "$work/lim.txt" ] && fail "$name: a route file was left after status $status"
    [ "$(grep -v 'one thread$' "$work/lim.err" | grep -c .)" -le 1 ] || fail "$name: more than one error line"
    [ $status -gt 128 ] && fail "$name: killed by signal $((status - 128))"
    echo "ok: $name (refused: $(head -c 200 "$work/lim.err"))"
  fi
}

if [ "${2:-}" = long ]; then
  run_case 1000 1000 6000 1
else
  # Near the edge a second frame is refused, or fails and the run goes on
  # on one thread, or the run ends for want of memory.
  for mb in 300 450; do run_case 150 157 "$mb" 0; done
  for mb in 450 490 510 540; do run_case 400 401 "$mb" 0; done
  run_case 150 157 1000 1
  run_case 400 401 1000 1
fi
[ $failures -eq 0 ] || exit 1
echo "all cases passed"
