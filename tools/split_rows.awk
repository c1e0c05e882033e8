# Splits the batch lines of whole rows ("N<TAB>M<TAB>K", M = 3..N, one row
# after another) into ROWS/N.out and runs `bash MERGE N` for each row as
# soon as its last line (M = N) is in. A row cut short (its job failed) is
# handed over as it is, and the merge reports it. Lines are collected in a
# fresh file of mktemp's until the row is whole.
# Usage: awk -v merge=MERGE -v rows=ROWS -f split_rows.awk
function start(n,    cmd) {
  cmd = "mktemp '" rows "/" n ".XXXXXX'"
  cmd | getline tmp
  close(cmd)
  open = n
}
function finish(n) {
  close(tmp)
  if (system("mv '" tmp "' '" rows "/" n ".out' && bash '" merge "' " n) != 0) failed = 1
  open = ""
}
$1 != open && open != "" { finish(open) }
open == "" { start($1) }
{ print > tmp }
$2 == $1 { finish($1) }
END {
  if (open != "") finish(open)
  exit failed
}
