#!/bin/bash
# One row of the interval table: runs batch mode for node_x = N, checks the
# lines, and merges the row into the table file in its compact form
# ("row N V R...": interval V at node_y = 3, rising at each node_y R).
# Called by generate_interval_table.sh, which sets batch, table and rows.
set -euo pipefail
n=$1
start=$(date +%s)
"$batch" "$n" "$n" > "$rows/$n.tmp"
mv "$rows/$n.tmp" "$rows/$n.out"
line=$(awk -v n="$n" -f "$(dirname "$0")/batch_to_row.awk" "$rows/$n.out") || {
  echo "row $n: unexpected batch output in $rows/$n.out" >&2; exit 1; }
# Merge under a lock: rows finish in any order; the file stays sorted.
(
  flock 9
  grep -v "^row $n " "$table" > "$table.tmp" || true
  { grep -v '^row ' "$table.tmp"; { grep '^row ' "$table.tmp" || true; echo "$line"; } | sort -k2,2n; } > "$table.new"
  mv "$table.new" "$table"
  rm -f "$table.tmp"
) 9>"$rows/.lock"
echo "row $n done in $(( $(date +%s) - start )) s"
