#!/bin/bash
# Whole runs of the built program for the check of a loaded solution: a
# solve of N x N writing its route file on 2 cores, then -i of that file
# (every route checked: pins, shapes, shared points, crossings) on 2 cores,
# on 8 and on every core, in the same run on the same file; with BASELINE,
# -i by another build on 2 cores for comparison.
# Usage: bench/check_runs.sh MAIN [BASELINE] [-- N ...]   (default N: 1000)
# Targets at 1000 x 1000 (a 5.7 GB route file): -i on 2 cores at most 1.5 x
# the solve that wrote it, -i on 8 cores at most 0.6 x -i on 2, peak memory
# at most 2.5 GB. Cores 0-1 and 0-7 are taken with taskset; wrap the script
# in `flock /tmp/bench8.lock` where others benchmark on those cores.
# Prints wall-clock and CPU seconds and peak memory per run, then the
# ratios; the route files go to a temporary directory (ROUTE_DIR, default
# TMPDIR) that is removed afterwards.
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
[ ${#sizes[@]} -eq 0 ] && sizes=(1000)
work=$(mktemp -d -p "${ROUTE_DIR:-${TMPDIR:-/tmp}}")
trap 'rm -rf "$work"' EXIT
cd "$work"

# time_run LABEL CORES ARGS...: one line with wall, user and system seconds,
# the peak resident memory and the exit status; the wall seconds in $wall.
time_run() {
  local label=$1 cores=$2 status=0
  shift 2
  local pin=()
  [ "$cores" != all ] && pin=(taskset -c "$cores")
  "${pin[@]}" /usr/bin/time -f "%e %U %S %M" "$@" > /dev/null 2> time.txt || status=$?
  read -r wall user system peak < <(tail -1 time.txt)
  printf '%-34s %7.2f s wall, %7.2f s user, %6.2f s system, %6.2f GB peak, status %d\n' \
    "$label:" "$wall" "$user" "$system" "$(echo "$peak / 1048576" | bc -l)" "$status"
}

for n in "${sizes[@]}"; do
  time_run "solve $n x $n -p, cores 0-1" 0-1 "$main" -x "$n" -p routes.txt --no-window
  solve=$wall
  time_run "-i of its route file, cores 0-1" 0-1 "$main" -i routes.txt --no-window
  two=$wall
  time_run "-i, cores 0-7" 0-7 "$main" -i routes.txt --no-window
  eight=$wall
  time_run "-i, every core ($(nproc))" all "$main" -i routes.txt --no-window
  [ -n "$baseline" ] && time_run "-i by the baseline, cores 0-1" 0-1 "$baseline" -i routes.txt --no-window
  printf '%s x %s: -i on 2 cores / solve on 2 cores = %.2f; -i on 8 / -i on 2 = %.2f\n' "$n" "$n" \
    "$(echo "$two / $solve" | bc -l)" "$(echo "$eight / $two" | bc -l)"
  rm -f routes.txt
done
