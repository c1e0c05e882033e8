#!/bin/bash
# The table generator through GNU parallel: rows taken out of a copy of the
# table come back identical (on this machine's cores and through a login
# file), a second run finds nothing to do, and a row whose batch job fails is
# reported and left out while the others are merged.
# Usage: generate_interval_table_test.sh RULE_BATCH TABLE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
batch=$1
table=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
generate() { TABLE="$work/table.txt" ROW_DIR="$work/rows" RULE_BATCH="$batch" \
               bash "$here/generate_interval_table.sh" "$@"; }

cp "$table" "$work/table.txt"
sed -i -E '/^row ([3-9]|1[0-9]|2[0-5]) /d' "$work/table.txt"
generate 3 25 2 > "$work/log"
cmp -s "$work/table.txt" "$table" || fail "rows 3..25 differ from the table"
grep -q '^23 rows to generate$' "$work/log" || fail "wrong row count: $(head -1 "$work/log")"

generate 3 25 > "$work/log"
[ "$(cat "$work/log")" = "0 rows to generate" ] || fail "resumed run did work: $(cat "$work/log")"

echo ":" > "$work/logins"
sed -i -E '/^row 1[0-2] /d' "$work/table.txt"
LOGIN_FILE="$work/logins" generate 3 25 > "$work/log" 2> /dev/null
cmp -s "$work/table.txt" "$table" || fail "rows from the login file differ from the table"

# A batch program that breaks off row 7 half way.
cat > "$work/broken_batch" <<BROKEN
#!/bin/bash
"$batch" "\$@" | if [ "\${@: -1}" = 7 ]; then head -2; exit 1; else cat; fi
BROKEN
chmod +x "$work/broken_batch"
sed -i -E '/^row [5-9] /d' "$work/table.txt"
if RULE_BATCH="$work/broken_batch" TABLE="$work/table.txt" ROW_DIR="$work/rows" \
     bash "$here/generate_interval_table.sh" 5 9 > "$work/log" 2> "$work/err"; then
  fail "a failed row went unreported"
fi
grep -q 'row 7' "$work/err" || fail "no message names row 7: $(cat "$work/err")"
grep -q '^row 7 ' "$work/table.txt" && fail "the broken row 7 was merged"
for n in 5 6 8 9; do
  grep "^row $n " "$table" | cmp -s - <(grep "^row $n " "$work/table.txt") || fail "row $n not merged"
done
echo "generator: all checks passed"
