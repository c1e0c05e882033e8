#!/bin/bash
# Merges one finished row of the interval table: checks the batch lines of
# node_x = N in $rows/N.out and writes the row into the table file in its
# compact form ("row N V R...": interval V at node_y = 3, rising at each
# node_y R), keeping the file sorted. Rows finish in any order; a lock keeps
# merges apart. Called by generate_interval_table.sh, which sets table and
# rows.
set -euo pipefail
n=$1
line=$(awk -v n="$n" -f "$(dirname "$0")/batch_to_row.awk" "$rows/$n.out") || {
  echo "row $n: unexpected batch output in $rows/$n.out" >&2; exit 1; }
(
  flock 9
  new=$(mktemp "$table.XXXXXX")
  trap 'rm -f "$new"' EXIT
  { grep -v '^row ' "$table" || true
    { grep '^row ' "$table" | grep -v "^row $n " || true; echo "$line"; } | sort -k2,2n; } > "$new"
  chmod --reference="$table" "$new"
  mv "$new" "$table"
) 9>"$rows/.lock"
echo "row $n merged"
