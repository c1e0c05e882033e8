#!/bin/bash
# Regenerates a sample of the interval table's rows with batch mode and
# compares them with the committed table: every row up to 80, then rows
# picked at random from the generated ones above 80 until the time budget
# (seconds) is spent.
# Usage: check_interval_rows.sh RULE_BATCH TABLE [BUDGET]
set -euo pipefail
batch=$1
table=$2
budget=${3:-60}
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check_row() {
  local n=$1
  local want got
  want=$(grep "^row $n " "$table" || true)
  [ -n "$want" ] || return 0
  "$batch" "$n" "$n" > "$work/$n.out"
  got=$(awk -v n="$n" -f "$here/batch_to_row.awk" "$work/$n.out") || {
    echo "row $n: batch output is not a whole row"; return 1; }
  if [ "$got" != "$want" ]; then
    echo "row $n differs:"; echo "  table:      $want"; echo "  batch mode: $got"; return 1
  fi
  checked=$((checked + 1))
}

checked=0
failed=0
for n in $(seq 3 80); do check_row "$n" || failed=1; done
start=$SECONDS
for n in $(grep '^row ' "$table" | awk '$2 > 80 { print $2 }' | shuf); do
  [ $((SECONDS - start)) -lt "$budget" ] || break
  check_row "$n" || failed=1
done
echo "$checked rows regenerated"
[ $failed -eq 0 ] && [ $checked -gt 0 ]
