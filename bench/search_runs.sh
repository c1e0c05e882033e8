#!/bin/bash
# Whole rule solves of sizes past the interval table (they search for the
# interval, one "Checking" probe line after another) and of the table sizes
# nearest to them, on the cores given, each size against the table size run
# last before it on the same cores: 601 x 601 against 600 x 600; 800 x 799,
# 1001 x 1001 and 1200 x 1200 against 1000 x 1000. With more than two cores
# the search runs the probes the bisection may need next at the same time;
# the targets on 8 cores are at most 2.7 times the table size's time and at
# most 3 times its peak memory.
# Usage: bench/search_runs.sh MAIN [-c CORES]... [NxM ...]
#   -c CORES: a taskset core list (0-1, 0-7, ...); repeat for several sets,
#   each running every size (default: the cores this script may use).
#   Sizes default to those above; the largest take minutes each on 2 cores.
#   With BENCH_LOCK set, each run holds that lock file (flock), so that
#   benchmarks sharing the cores never overlap.
# Prints one line per run: cores, wall-clock, user and system seconds, peak
# memory, the probes' results, the ratios to the table size, and the load
# average of the minute before the run.
set -euo pipefail
main=$(realpath "$1")
shift
core_sets=()
sizes=()
while [ $# -gt 0 ]; do
  case $1 in
    -c) core_sets+=("$2"); shift 2 ;;
    *) sizes+=("$1"); shift ;;
  esac
done
[ ${#sizes[@]} -eq 0 ] && sizes=(600x600 601x601 1000x1000 800x799 1001x1001 1200x1200)
[ ${#core_sets[@]} -eq 0 ] && core_sets=("$(taskset -cp $$ | sed 's/.*: //')")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for cores in "${core_sets[@]}"; do
  base_size="" base_wall="" base_peak=""
  for size in "${sizes[@]}"; do
    x=${size%x*} y=${size#*x}
    load=$(cut -d' ' -f1 /proc/loadavg)
    run=(taskset -c "$cores" /usr/bin/time -f "%e %U %S %M" "$main" -x "$x" -y "$y" --no-window)
    [ -n "${BENCH_LOCK:-}" ] && run=(flock "$BENCH_LOCK" "${run[@]}")
    "${run[@]}" > "$work/out.txt" 2> "$work/time.txt" || true
    read -r wall user sys peak < <(tail -1 "$work/time.txt")
    probes=$(grep -o 'Checking [0-9]*[^.]*\.\.\. [A-Za-z]*' "$work/out.txt" |
      awk '{print $2 substr($4, 1, 1)}' | tr "\n" " " || true)
    line="cores $cores: $size: $wall s wall, $user s user, $sys s system, $((peak / 1024)) MB peak"
    if [ -z "$probes" ]; then
      base_size=$size base_wall=$wall base_peak=$peak
      echo "$line; in the table; load $load"
    else
      ratios=""
      [ -n "$base_size" ] && ratios=$(awk -v w="$wall" -v bw="$base_wall" -v p="$peak" -v bp="$base_peak" \
        -v b="$base_size" 'BEGIN { printf "; %.2f x the time, %.2f x the peak of %s", w / bw, p / bp, b }')
      echo "$line; probes ${probes% }$ratios; load $load"
    fi
  done
done
