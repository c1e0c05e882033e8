#!/bin/bash
# Whole runs of the built program for the check of a solution: a solve of
# N x N writing its route file, then -i of that file (every route checked:
# pins, shapes, shared points, crossings), and, with BASELINE, -i by another
# build for comparison (one that checks less shows what the check costs).
# Usage: bench/check_runs.sh MAIN [BASELINE] [-- N ...]   (default N: 300 600 1000)
# Target: -i of the 1000 x 1000 route file checks everything, the check in at
# most 20 s and 1.5 GB beyond the loaded routes on a quiet 2-core machine.
# Prints wall-clock and CPU seconds and peak memory per run; the route files
# go to a temporary directory that is removed afterwards (the 1000 x 1000
# route file is 5.7 GB). Run it alone: the runs take both cores.
set -euo pipefail
main=$(realpath "$1")
shift
baseline=""
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
  baseline=$(realpath "$1")
  shift
fi
[ $# -gt 0 ] && [ "$1" = "--" ] && shift
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(300 600 1000)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# time_run LABEL ARGS...: one line with wall, user and system seconds, the
# peak resident memory and the exit status.
time_run() {
  local label=$1 status=0
  shift
  /usr/bin/time -f "$label: %e s wall, %U s user, %S s system, %M KB peak" "$@" > /dev/null 2> time.txt || status=$?
  echo "$(tail -1 time.txt), status $status"
}

for n in "${sizes[@]}"; do
  time_run "solve $n x $n with -p" "$main" -x "$n" -p routes.txt --no-window
  time_run "-i of its route file" "$main" -i routes.txt --no-window
  [ -n "$baseline" ] && time_run "-i of its route file, baseline" "$baseline" -i routes.txt --no-window
  rm -f routes.txt
done
