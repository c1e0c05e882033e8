#!/usr/bin/env bash
# Runs the flow solvers of two builds of `main` on a table of arrays and
# compares exit status, standard output, standard error and the route file
# byte for byte. The table covers arrays the interval table answers, thin
# arrays past it (interval 1, no probe) and arrays past it where the
# grid-size search probes. Prints one line per case; exits 1 on any
# difference.
#
#   tools/compare_flow_runs.sh OLD_MAIN NEW_MAIN [CASE...]
#
# A CASE is "ALGO NODE_X NODE_Y" (for example "decircle 10 601").
set -u
old=$(realpath "$1") new=$(realpath "$2")
shift 2
cases=("$@")
if [ ${#cases[@]} -eq 0 ]; then
  cases=(
    "flow 1 1" "flow 3 3" "decircle 6 7" "flow 10 5" "flow 20 20" "decircle 40 35"
    "flow 1 601" "flow 1 1001" "decircle 1 20000" "flow 2 700" "decircle 1002 2" "decircle 2 5000" "flow 2 1200"
    "flow 3 601" "decircle 3 601" "flow 4 601" "decircle 4 601" "decircle 5 650" "decircle 20 601"
    "decircle 7 601" "decircle 10 601" "decircle 3 1500" "decircle 601 6" "decircle 12 640"
  )
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for c in "${cases[@]}"; do
  read -r algo nx ny <<<"$c"
  for side in old new; do
    bin=$old
    [ $side = new ] && bin=$new
    (cd "$work" && "$bin" -a "$algo" -x "$nx" -y "$ny" -p "$side.routes" --no-window \
      >"$side.out" 2>"$side.err" </dev/null; echo $? >"$side.status")
  done
  same=yes
  for part in status out err routes; do
    cmp -s "$work/old.$part" "$work/new.$part" || { same=no; echo "  $part differs"; }
  done
  printf '%-22s status %s, %s route lines: %s\n' "$c" "$(cat "$work/new.status")" \
    "$(wc -l <"$work/new.routes" 2>/dev/null || echo 0)" \
    "$([ $same = yes ] && echo same || echo DIFFERENT)"
  [ $same = yes ] || status=1
  rm -f "$work"/old.* "$work"/new.*
done
exit $status
