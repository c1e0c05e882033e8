#!/bin/bash
# -i with helper threads that cannot start: each thread start of the run is
# refused in turn (testing/thread_start_fault.cpp, preloaded). The check
# shares its work out among the threads that run, so every such run must
# print what the run without the fault prints, on both streams, with its
# status; never be ended by std::terminate. Once for a route file the
# program wrote (read in parts), once for one with planted faults.
# Usage: check_thread_start_test.sh MAIN FAULT_LIBRARY
set -u
main=$(realpath "$1")
fault=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
fail() {
  echo "FAIL: $*"
  exit 1
}

"$main" -x 80 -y 60 -p sound.txt --no-window > /dev/null || fail "the solve that writes the route file"
# A path list whose route 2 steps at a slant onto route 1's row and passes
# a point twice.
printf '(2,2),(2,0)\n(2,4),(1,2),(2,2),(2,3),(2,2),(0,2)\n(4,2),(6,2)\n(4,4),(5,4),(5,6)\n' > faulty.txt

for file in sound.txt faulty.txt; do
  "$main" -i "$file" --no-window > ref-out.txt 2> ref-err.txt
  ref_status=$?
  for n in 0 1 2 3 4 5 6 7 8; do
    ESCAPE_TEST_THREAD_STARTS=$n LD_PRELOAD="$fault" "$main" -i "$file" --no-window > out.txt 2> err.txt
    status=$?
    [ "$status" -eq "$ref_status" ] || fail "$file, thread starts past $n refused: status $status, not $ref_status: $(cat err.txt)"
    cmp -s out.txt ref-out.txt || fail "$file, thread starts past $n refused: standard output differs"
    cmp -s err.txt ref-err.txt || fail "$file, thread starts past $n refused: standard error differs: $(cat err.txt)"
  done
  echo "$file: status $ref_status and the same lines with every thread start refused in turn"
done
