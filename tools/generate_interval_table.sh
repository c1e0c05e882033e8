#!/bin/bash
# Generates rows of the interval table with the rule backend's batch mode
# and merges each finished row into the table file at once.
#
#   tools/generate_interval_table.sh FIRST LAST [JOBS]
#
# Rows go to GNU parallel: JOBS at a time on this machine (default: one per
# core), or, with LOGIN_FILE naming a GNU parallel login file (one line per
# machine, ":" for this one, "4/user@host" for four rows at a time on host),
# spread over several machines. The batch program is copied to every other
# machine (into the same path under the login's home directory), so a
# machine needs no more than a passwordless ssh login and perl (both usual on
# Debian) to take part. Each row runs on one thread (ROW_THREADS to change
# that): the rows themselves fill the cores.
#
# Every row's batch lines come back here, are kept in $ROW_DIR (default
# build/interval-rows), checked and merged into the table under a lock. Rows
# already in the table file are skipped, so a stopped run resumes where it
# stopped (also on a fresh clone: commit the table file).
# RULE_BATCH names the batch program (default build/tools/rule_batch) and
# TABLE the table file (default model/interval_table.txt).
#
# To regenerate the whole table and compare it with the committed one:
#   cp model/interval_table.txt /tmp/old.txt
#   sed -i '/^row /d' model/interval_table.txt
#   tools/generate_interval_table.sh 3 600
#   diff /tmp/old.txt model/interval_table.txt
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/.."
usage="usage: generate_interval_table.sh FIRST LAST [JOBS]"
first=${1:?$usage}
last=${2:?$usage}
jobs=${3:-$(nproc)}
batch=${RULE_BATCH:-build/tools/rule_batch}
table=${TABLE:-model/interval_table.txt}
rows=${ROW_DIR:-build/interval-rows}
command -v parallel > /dev/null || { echo "GNU parallel is missing: bash .ci/install-test-deps.sh" >&2; exit 1; }
[ -x "$batch" ] || { echo "no batch program at $batch: build first" >&2; exit 1; }
[ -f "$table" ] || { echo "no table file at $table" >&2; exit 1; }
mkdir -p "$rows"

todo=()
for n in $(seq "$first" "$last"); do
  grep -q "^row $n " "$table" || todo+=("$n")
done
echo "${#todo[@]} rows to generate"
[ ${#todo[@]} -eq 0 ] && exit 0

spread=(--jobs "$jobs")
[ -n "${LOGIN_FILE:-}" ] && spread=(--sshloginfile "$LOGIN_FILE" --basefile "$batch")
# Each job's lines arrive whole when it ends (--group); the row splitter
# stores and merges every row as soon as its last line is in.
export table rows
printf '%s\n' "${todo[@]}" |
  parallel --will-cite --group "${spread[@]}" "$batch" --threads "${ROW_THREADS:-1}" {} {} |
  awk -v merge="$here/interval_row.sh" -v rows="$rows" -f "$here/split_rows.awk"
