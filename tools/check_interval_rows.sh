#!/bin/bash
# Regenerates a sample of the interval table's rows with batch mode and
# compares them with the committed table: every row up to 80, then rows
# picked at random from the generated ones above 80 while the time budget
# (seconds) lasts. A row's time grows about as its count to the 4.5th
# power, so each candidate's time is estimated from row 80's, and rows that
# would overrun what is left of the budget are passed over: one large row
# in a slow (sanitizer) build takes far longer than the whole budget.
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

# Prints 1 when row $1 is expected to finish within what is left of the
# budget, given that row 80 took t80 seconds and the sample began at start.
fits() { awk -v n="$1" -v t80="$t80" -v start="$start" -v now="$(date +%s.%N)" -v budget="$budget" \
           'BEGIN { print (t80 * (n / 80) ^ 4.5 <= budget - (now - start)) ? 1 : 0 }'; }

checked=0
failed=0
for n in $(seq 3 79); do check_row "$n" || failed=1; done
t0=$(date +%s.%N)
check_row 80 || failed=1
start=$(date +%s.%N)
t80=$(awk -v a="$t0" -v b="$start" 'BEGIN { print b - a }')
for n in $(grep '^row ' "$table" | awk '$2 > 80 { print $2 }' | shuf); do
  [ "$(fits "$n")" = 1 ] || continue
  check_row "$n" || failed=1
done
echo "$checked rows regenerated"
[ $failed -eq 0 ] && [ $checked -gt 0 ]
