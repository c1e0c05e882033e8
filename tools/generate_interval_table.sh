#!/bin/bash
# Generates rows of the interval table with the rule backend's batch mode
# and merges each finished row into model/interval_table.txt at once.
#
#   tools/generate_interval_table.sh FIRST LAST [JOBS]
#
# Rows already in the table file are skipped, so a stopped run resumes
# where it stopped (also on a fresh clone: commit the table file). Rows run
# JOBS at a time (default: the number of cores); each row's raw batch lines
# are kept in $ROW_DIR (default build/interval-rows) until merged.
# RULE_BATCH names the batch program (default build/tools/rule_batch).
#
# To regenerate the whole table and compare it with the committed one:
#   cp model/interval_table.txt /tmp/old.txt
#   sed -i '/^row /d' model/interval_table.txt
#   tools/generate_interval_table.sh 3 600
#   diff /tmp/old.txt model/interval_table.txt
set -euo pipefail
cd "$(dirname "$0")/.."
first=${1:?usage: generate_interval_table.sh FIRST LAST [JOBS]}
last=${2:?usage: generate_interval_table.sh FIRST LAST [JOBS]}
jobs=${3:-$(nproc)}
batch=${RULE_BATCH:-build/tools/rule_batch}
table=model/interval_table.txt
rows=${ROW_DIR:-build/interval-rows}
mkdir -p "$rows"
[ -x "$batch" ] || { echo "no batch program at $batch: build first" >&2; exit 1; }

todo=()
for n in $(seq "$first" "$last"); do
  grep -q "^row $n " "$table" || todo+=("$n")
done
echo "${#todo[@]} rows to generate"
[ ${#todo[@]} -eq 0 ] && exit 0

export batch table rows
printf '%s\n' "${todo[@]}" | xargs -P "$jobs" -I{} bash tools/interval_row.sh {}
