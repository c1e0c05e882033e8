# Turns the batch lines of one row ("N<TAB>M<TAB>K" for M = 3..N) into the
# compact table line "row N V R...". Exits 1 when the lines are not one
# whole row whose interval rises by at most 1 per column.
# Usage: awk -v n=N -f batch_to_row.awk FILE
$1 != n || $2 != NR + 2 { bad = 1 }
NR == 1 { printf "row %d %d", n, $3; v = $3; next }
$3 == v + 1 { printf " %d", $2; v = $3; next }
$3 != v { bad = 1 }
END { if (bad || NR != n - 2) exit 1; printf "\n" }
