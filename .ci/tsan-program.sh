#!/bin/bash
# The program itself under ThreadSanitizer (a g++ build given as BUILD_DIR):
# runs that write their outputs on several threads at once, with standard
# error on a pseudo-terminal so that the status line is drawn; one with its
# final window on a virtual X server; a search past the interval table that
# probes ahead on four threads (the processor count pretended by
# testing/pretend_cpus.cpp, so on any machine); then cleanup signals sent
# back to back while the outputs are written, whose handlers run beside the
# writing threads. Fails on any report. Lock-order reports among GDAL's own
# mutexes, and what TBB's threads do inside TBB, are suppressed
# (.ci/tsan.supp says why).
# Usage: bash .ci/tsan-program.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
main=$build/app/main
cpus=$build/testing/libpretend_cpus.so
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 suppressions=$root/.ci/tsan.supp"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Runs the program with standard error on a pseudo-terminal; what the
# terminal got goes to standard error. The status is the program's.
on_terminal() {
  /usr/bin/python3 - "$root/testing" "$@" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import pty_run
status, _, seen, _ = pty_run.run(sys.argv[2:], False, True)
sys.stderr.buffer.write(seen)
sys.exit(status if status >= 0 else 128 - status)
PY
}

failures=0
check() {  # ARGS...
  local status=0
  on_terminal "$main" "$@" > out.txt 2> err.txt || status=$?
  if [ "$status" -ne 0 ] || grep -q ThreadSanitizer err.txt; then
    echo "FAILED (status $status): main $*"
    cat err.txt
    failures=$((failures + 1))
  else
    echo "ok: main $*"
  fi
}

check -x 10 -y 5 -o array.png -p array-routes.txt --no-window
check -x 300 -y 200 -o a.png -p a.txt
for picture in r.png r.svg r.gds r.oas r.dxf; do
  check -x 40 -y 30 -o "$picture" -p r.txt --no-window
done
check -a flow -x 10 -y 5 -o f.gds -p f.txt --no-window
check -a decircle -x 10 -y 5 -o d.oas -p d.txt --no-window
# The README's second command as a desktop runs it: its final window on a
# virtual X server, closed by a key once it shows.
cat > window.sh <<'SH'
"$@" > out.txt 2> err.txt &
pid=$!
window=""
for _ in $(seq 1 1200); do
  window=$(xdotool search --onlyvisible --name '^Escape Route' 2>/dev/null | head -1)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$window" ]; then
  kill "$pid" 2>/dev/null
  echo "no window appeared" >> err.txt
  exit 1
fi
xdotool windowfocus --sync "$window" key --window "$window" space 2>/dev/null
wait "$pid"
SH
status=0
bash "$root/testing/with_xvfb.sh" bash window.sh "$main" -x 300 -y 200 -o a.png -p a.txt || status=$?
if [ "$status" -ne 0 ] || grep -q ThreadSanitizer err.txt; then
  echo "FAILED (status $status): main -x 300 -y 200 -o a.png -p a.txt, with its window"
  cat err.txt
  failures=$((failures + 1))
else
  echo "ok: main -x 300 -y 200 -o a.png -p a.txt, with its window"
fi
check -i r.txt -o i.png --no-window
check -i a.txt -o i.svg --no-window
export ESCAPE_TEST_CPUS=4 LD_PRELOAD=$cpus
check -x 610 -y 100 -o s.png -p s.txt --no-window
unset ESCAPE_TEST_CPUS LD_PRELOAD

# A report ends a run with status 66 instead of by the signal: the test
# fails then.
/usr/bin/python3 "$root/output/signal_cleanup_test.py" "$main" 6 150 || failures=$((failures + 1))

[ "$failures" -eq 0 ] || { echo "$failures runs failed under ThreadSanitizer"; exit 1; }
echo "every run free of ThreadSanitizer reports"
