#!/bin/bash
# Projects the CPU time that generating the whole interval table (rows
# 3..600) takes, from a few measured batch rows.
#
#   tools/project_table_time.sh [ROW...]        (default rows: 200 300 400)
#
# Each row is run once with the batch program (RULE_BATCH, default
# build/tools/rule_batch) and its user CPU time taken. Between two measured
# rows the time is interpolated as a power of the row number; below the
# first and beyond the last measured row the nearest exponent is carried
# on. Rows grow as about the 4.2nd to 4.7th power, so the largest rows
# dominate: measure rows near the top for a sound projection.
set -euo pipefail
cd "$(dirname "$0")/.."
batch=${RULE_BATCH:-build/tools/rule_batch}
[ -x "$batch" ] || { echo "no batch program at $batch: build first" >&2; exit 1; }
rows=("$@")
[ ${#rows[@]} -gt 0 ] || rows=(200 300 400)
[ ${#rows[@]} -ge 2 ] || { echo "measure at least two rows" >&2; exit 1; }

TIMEFORMAT=%U
measured=""
for n in "${rows[@]}"; do
  t=$({ time "$batch" "$n" "$n" > /dev/null; } 2>&1)
  echo "row $n: $t s CPU"
  measured+="$n $t"$'\n'
done

printf '%s' "$measured" | sort -n | awk '
  { n[NR] = $1; t[NR] = $2 }
  END {
    for (i = 1; i < NR; ++i) {
      p[i] = log(t[i + 1] / t[i]) / log(n[i + 1] / n[i])
      printf "exponent %d..%d: %.2f\n", n[i], n[i + 1], p[i]
    }
    total = 0
    for (r = 3; r <= 600; ++r) {
      i = 1
      while (i < NR - 1 && r > n[i + 1]) ++i
      total += t[i] * (r / n[i]) ^ p[i]
    }
    printf "projected CPU time of rows 3..600: %.1f hours\n", total / 3600
  }'
