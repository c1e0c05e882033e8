#!/usr/bin/env bash
# Runs the flow solvers of two builds of `main` on a table of arrays and
# compares, byte for byte: exit status, standard output (with --show-step,
# every step's cost line), the route file and the picture. Standard error is
# not compared: its status lines and the estimate before a long solve are
# allowed to change. Cases with --show-step run under a virtual X server.
# Prints one line per case; exits 1 on any difference.
#
#   bench/flow_sameness.sh OLD_MAIN NEW_MAIN [CASE...]
#
# A CASE is "ALGO NODE_X NODE_Y [step]", for example "decircle 10 601" or
# "flow 6 6 step".
set -u
if [ -z "${FLOW_SAMENESS_DISPLAY:-}" ]; then
  exec bash "$(dirname "$0")/../testing/with_xvfb.sh" env FLOW_SAMENESS_DISPLAY=1 bash "$0" "$@"
fi
old=$(realpath "$1") new=$(realpath "$2")
shift 2
cases=("$@")
if [ ${#cases[@]} -eq 0 ]; then
  cases=(
    # The examples: one node, 2 x 2, 3 x 3, the 10 x 5 run, 5 x 5, 6 x 6, 6 x 7.
    "flow 1 1" "decircle 1 1" "flow 2 2" "decircle 2 2" "flow 3 3" "flow 10 5" "decircle 10 5"
    "flow 5 5" "flow 6 6" "decircle 6 6" "flow 6 7" "decircle 6 7"
    # Squares and other rectangles.
    "flow 10 10" "decircle 10 10" "flow 20 20" "decircle 20 20" "flow 30 30" "decircle 30 30"
    "flow 17 9" "decircle 9 17" "flow 25 12" "decircle 40 35" "flow 40 40" "decircle 50 50"
    # Thin arrays inside the table and past it.
    "flow 1 40" "decircle 1 40" "flow 2 33" "decircle 2 33" "flow 3 50" "decircle 3 50"
    "flow 40 1" "flow 1 601" "decircle 1 601" "flow 2 700" "decircle 2 700" "flow 3 601"
    "decircle 3 601" "flow 601 2" "decircle 4 601" "flow 1 1001" "decircle 1 20000" "decircle 1002 2"
    "decircle 2 5000" "flow 2 1200" "flow 4 601" "decircle 3 1500"
    # Past the table where the grid-size search probes.
    "decircle 5 650" "decircle 7 601" "decircle 10 601" "decircle 20 601" "decircle 601 6"
    "decircle 12 640"
    # The step display: every step's cost line and the pictures.
    "flow 1 1 step" "flow 2 2 step" "decircle 2 2 step" "flow 3 3 step" "flow 6 6 step"
    "decircle 6 6 step" "flow 10 5 step" "decircle 10 5 step" "flow 1 30 step" "flow 3 12 step"
    "decircle 3 12 step" "flow 12 12 step"
  )
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for c in "${cases[@]}"; do
  read -r algo nx ny step <<<"$c"
  flags=(--no-window)
  [ "${step:-}" = step ] && flags+=(--show-step -d 1)
  for side in old new; do
    bin=$old
    [ $side = new ] && bin=$new
    (cd "$work" && "$bin" -a "$algo" -x "$nx" -y "$ny" -p "$side.routes" -o "$side.png" \
      --img-size 600 "${flags[@]}" >"$side.out" 2>"$side.err" </dev/null
      echo $? >"$side.status")
  done
  same=yes
  for part in status out routes png; do
    # An output that both builds refused (a picture past the pixel limit) is the same.
    [ -e "$work/old.$part" ] || [ -e "$work/new.$part" ] || continue
    cmp -s "$work/old.$part" "$work/new.$part" || { same=no; echo "  $part differs"; }
  done
  routes=0
  [ -e "$work/new.routes" ] && routes=$(wc -l <"$work/new.routes")
  printf '%-22s status %s, %s output lines, %s route lines: %s\n' "$c" "$(cat "$work/new.status")" \
    "$(tr '\r' '\n' <"$work/new.out" | wc -l)" "$routes" \
    "$([ $same = yes ] && echo same || echo DIFFERENT)"
  [ $same = yes ] || status=1
  rm -f "$work"/old.* "$work"/new.*
done
exit $status
