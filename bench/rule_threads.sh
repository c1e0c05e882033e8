#!/bin/bash
# Wall time and peak memory of the rule solver on one core (pinned with
# taskset, so it takes the one-thread order) against all usable cores
# (quadrants side by side), run back to back, with a check that both print
# the same lines. The cases are the targets of the side-by-side routing:
#
#   solve 1000      1000 x 1000 at the table's interval (294), no outputs
#   solve 600       600 x 600 at the table's interval (176)
#   row 300         batch row 300 (the unit of the table generator)
#   search 700      700 x 700 with its interval searched, not looked up
#
#   bench/rule_threads.sh [CASE ARG]...    (default: all four)
#
# BUILD names the build tree (default build). Prints per case: wall seconds
# and peak resident memory on one core and on all, and the wall-time ratio.
# The machine should be otherwise idle: the ratio of a loaded machine says
# little. The load average is printed before each case.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(solve 1000 solve 600 row 300 search 700)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command_for() {  # CASE ARG
  case $1 in
    solve) echo "$build/tools/rule_solve $2 $2" ;;  # the table's interval
    row) echo "$build/tools/rule_batch $2 $2" ;;
    search) echo "$build/tools/rule_solve --search $2 $2" ;;
    *) echo "unknown case $1" >&2; exit 1 ;;
  esac
}

measure() {  # NAME OUTFILE COMMAND...: prints "wall peak_kb"
  local name=$1 out=$2
  shift 2
  /usr/bin/time -f "%e %M" -o "$work/$name.time" "$@" > "$out"
  cat "$work/$name.time"
}

printf '%-12s %10s %10s %10s %10s %7s\n' case "1-core s" "1-core MB" "all s" "all MB" ratio
set -- "${cases[@]}"
while [ $# -ge 2 ]; do
  cmd=$(command_for "$1" "$2")
  echo "# load: $(cut -d' ' -f1-3 /proc/loadavg)  $cmd" >&2
  read -r t1 m1 < <(measure one "$work/one.out" taskset -c 0 $cmd)
  read -r t2 m2 < <(measure all "$work/all.out" $cmd)
  cmp -s "$work/one.out" "$work/all.out" || { echo "$1 $2: the outputs differ" >&2; exit 1; }
  printf '%-12s %10.2f %10.0f %10.2f %10.0f %7.2f\n' "$1 $2" "$t1" "$((m1 / 1024))" "$t2" \
    "$((m2 / 1024))" "$(awk -v a="$t2" -v b="$t1" 'BEGIN { print a / b }')"
  shift 2
done
