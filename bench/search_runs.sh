#!/bin/bash
# Whole rule solves of sizes past the interval table (they search for the
# interval, one "Checking" probe after another) and of the table sizes
# nearest to them, against the target: a size past the table at most 2.5
# times the solve of its nearest table size (601 x 601 against 600 x 600;
# 800 x 799, 993 x 801 and 1001 x 1001 against 1000 x 1000), with no more
# peak memory.
# Usage: bench/search_runs.sh MAIN [NxM ...]   (default: the sizes above and
# 1200 x 1200; the largest take minutes each)
# Prints one line per run: wall-clock, user and system seconds, peak memory,
# and the probes' results. Runs one at a time: each uses both cores.
set -euo pipefail
main=$(realpath "$1")
shift
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(600x600 601x601 1000x1000 800x799 993x801 1001x1001 1200x1200)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in "${sizes[@]}"; do
  x=${size%x*} y=${size#*x}
  /usr/bin/time -f "%e s wall, %U s user, %S s system, %M KB peak" \
    "$main" -x "$x" -y "$y" --no-window > "$work/out.txt" 2> "$work/time.txt" || true
  probes=$(grep -o 'Checking [0-9]*[^.]*\.\.\. [A-Za-z]*' "$work/out.txt" | awk '{print $2 ":" $4}' | tr "\n" " " || true)
  echo "$size: $(tail -1 "$work/time.txt"); probes ${probes:-none}"
done
