#!/bin/bash
# The pitch recipe of the README, as a user follows it: read the interval
# from the grid size a run prints (the rule solver prints the largest index,
# "Found grid size: 33x18"; the flow solvers the point count, "Found grid
# size 34x19."; a side has interval x (pins + 1) + 1 points), give the
# layout a pin pitch with the KLayout macro docs/set_pitch.py, and find the
# pins of the scaled layout at that pitch (layout_pitch_check.py), GDSII to
# OASIS and OASIS to GDSII.
# Usage: layout_pitch_test.sh MAIN MACRO
set -u
main=$(realpath "$1")
macro=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }
klayout_batch() { env -u DISPLAY QT_QPA_PLATFORM=offscreen klayout -b "$@"; }

# name, node_x, node_y, pitch (um), source, target, the run's arguments
runs=(
  "rule 10 5 50 rule.oas rule-50um.gds"
  "flow 4 3 0.8 flow.gds flow-0.8um.oas -a flow"
)
for r in "${runs[@]}"; do
  read -r name nx ny pitch source target args <<< "$r"
  # shellcheck disable=SC2086
  env -u DISPLAY "$main" -x "$nx" -y "$ny" $args -o "$source" --no-window > "$name.out" 2>&1 || fail "$name: $(cat "$name.out")"
  size=$(grep -o 'Found grid size:\? [0-9]*x' "$name.out" | grep -o '[0-9]*x' | tr -d x)
  [ -n "$size" ] || fail "$name printed no grid size: $(cat "$name.out")"
  points=$size
  [ "$name" = rule ] && points=$((size + 1))  # the rule solver prints the largest index
  interval=$(((points - 1) / (nx + 1)))
  [ $((interval * (nx + 1) + 1)) -eq "$points" ] || fail "$name: grid $points is not interval x (pins + 1) + 1"
  if [ "$name" = rule ]; then
    grep -q "interval = $interval," "$name.out" || fail "rule: interval $interval read from the grid, not the printed one"
  fi
  klayout_batch -r "$macro" -rd source="$source" -rd target="$target" -rd pitch="$pitch" -rd interval="$interval" \
    > "$name.macro" 2>&1 || fail "$name: the macro failed: $(cat "$name.macro")"
  echo "$target $pitch $nx $ny" >> jobs
done
klayout_batch -r "$here/../testing/layout_pitch_check.py" -rd jobs="$work/jobs" > check.log 2>&1 || fail "$(cat check.log)"
echo "layouts scaled to their pitch: $(grep -c 'pins at a pitch' check.log) of ${#runs[@]}"
