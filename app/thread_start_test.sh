#!/bin/bash
# Runs whose helper threads cannot start: each thread start of a run is
# refused in turn (testing/thread_start_fault.cpp, preloaded), and every
# such run must end as the run without the fault does, with the same
# outputs and standard output, or fail with status 2 and one line on
# standard error; never be ended by std::terminate. One run writes the
# outputs without a window (the solver's, the check's, the picture's and
# the route file's threads), one shows the final window (the cost line's
# and the drawing ahead's threads).
# Usage: with_xvfb.sh bash thread_start_test.sh MAIN FAULT_LIBRARY
set -u
main=$1
fault=$2
. "$(dirname "$0")/../testing/window_session.sh"
# AddressSanitizer wants to come first among the libraries; the preloaded
# one only passes thread starts on to it.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

# Compares one faulted run's status, outputs and lines with the reference.
judge() {  # WHAT STATUS
  local what=$1 status=$2
  if [ "$status" -eq 2 ]; then
    [ "$(wc -l < err.txt)" -eq 1 ] || fail "$what: status 2 without one line: $(cat err.txt)"
    return 0
  fi
  [ "$status" -eq 0 ] || fail "$what: exit status $status: $(cat err.txt)"
  cmp -s out.txt ref-out.txt || fail "$what: standard output differs"
  cmp -s a.png ref.png || fail "$what: the picture differs"
  cmp -s a.txt ref.txt || fail "$what: the route file differs"
}

args=(-x 150 -y 150 --img-size 600 -o a.png -p a.txt --no-window)
"$main" "${args[@]}" > ref-out.txt 2> err.txt || fail "the run without a fault: $(cat err.txt)"
mv a.png ref.png && mv a.txt ref.txt
for n in 0 1 2 3 4 5 6 7 8; do
  rm -f a.png a.txt
  ESCAPE_TEST_THREAD_STARTS=$n LD_PRELOAD="$fault" "$main" "${args[@]}" > out.txt 2> err.txt
  judge "no window, thread starts past $n refused" $?
done

args=(-x 20 -y 20 -o a.png -p a.txt)
run_window() {  # ALLOWED_STARTS (-1: all)
  rm -f a.png a.txt
  ESCAPE_TEST_THREAD_STARTS=$1 LD_PRELOAD="$fault" "$main" "${args[@]}" > out.txt 2> err.txt &
  pid=$!
  # A run that fails before its window opens ends by itself.
  window=""
  for _ in $(seq 1 600); do
    window=$(xdotool search --onlyvisible --name '^Escape Route 20x20-' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -n "$window" ]; then
    xdotool windowfocus --sync "$window" key --window "$window" space
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
    kill -0 "$pid" 2>/dev/null && fail "a key press did not end the run"
  fi
  wait "$pid"
  local status=$?
  pid=""
  return $status
}
run_window -1 || fail "the window run without a fault: $(cat err.txt)"
mv out.txt ref-out.txt && mv a.png ref.png && mv a.txt ref.txt
for n in 0 1 2 3 4 5 6 7 8; do
  run_window $n
  judge "final window, thread starts past $n refused" $?
done
echo "every run whose threads could not start ended as it should"
