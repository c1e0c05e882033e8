#!/bin/bash
# A search past the interval table whose threads cannot all start: thread
# starts past the first N are refused (testing/thread_start_fault.cpp,
# preloaded), for several N, so that probes run ahead, their quadrants' workers
# and the final solve's each meet a refused start in turn (probes run ahead
# on machines of four cores or more). Every run must give
# the standard output and route file of the run without the fault (the work
# goes on on the threads it has), or fail with status 2 and one line on
# standard error; never be ended by std::terminate.
# Usage: search_thread_start_test.sh MAIN FAULT_LIBRARY
set -u
main=$(realpath "$1") fault=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
failed=0
args=(-x 650 -y 9 -p a.txt --no-window)
"$main" "${args[@]}" > ref-out.txt 2> err.txt || { echo "FAIL: the run without a fault"; exit 1; }
mv a.txt ref.txt
for n in 0 1 2 3 5 8; do
  rm -f a.txt
  ESCAPE_TEST_THREAD_STARTS=$n LD_PRELOAD="$fault" "$main" "${args[@]}" > out.txt 2> err.txt
  status=$?
  if [ $status -eq 2 ] && [ "$(wc -l < err.txt)" -eq 1 ]; then continue; fi
  if [ $status -ne 0 ] || ! cmp -s out.txt ref-out.txt || ! cmp -s a.txt ref.txt; then
    echo "FAIL: thread starts past $n refused: status $status: $(head -c 300 err.txt)"
    failed=1
  fi
done
exit $failed
