#!/bin/bash
# The layouts of ball maps as KLayout reads them (layout_map_check.py says
# what is checked): real units at the map's pitch with balls one pitch
# apart, pads, track widths and tracks at legal places, ball names as
# labels, g balls on their own layer, nothing where no ball is, and a
# layered map's routing layers and vias; in GDSII, OASIS and DXF.
# Usage: layout_map_test.sh MAP_OUTPUTS
set -u
outputs=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cases="rules pitch unitless layered"
: > "$work/jobs"
for c in $cases; do
  "$outputs" "$c" "$work" 2> "$work/$c.err" || fail "$c: $(cat "$work/$c.err")"
  for f in gds oas dxf; do printf '%s\t%s\n' "$work/$c.$f" "$work/$c.$f.dump" >> "$work/jobs"; done
done
env -u DISPLAY QT_QPA_PLATFORM=offscreen klayout -b -r "$here/../testing/layout_map_dump.py" -rd jobs="$work/jobs" \
  > "$work/klayout.log" 2>&1 || fail "KLayout could not read the layouts: $(cat "$work/klayout.log")"
for c in $cases; do
  for f in gds oas dxf; do
    python3 "$here/../testing/layout_map_check.py" "$work/$c.expect" "$work/$c.$f.dump" $f || fail "$c.$f"
  done
done
# The checker finds faults: a ball moved by 1 nm, a label renamed.
awk '/^disc / && !done { $3 += 1; done = 1 } { print }' "$work/rules.gds.dump" > "$work/moved.dump"
python3 "$here/../testing/layout_map_check.py" "$work/rules.expect" "$work/moved.dump" gds > /dev/null &&
  fail "a ball off its place passed"
sed '0,/^text /s/^text \([^ ]*\) A1 /text \1 A2 /' "$work/rules.oas.dump" > "$work/renamed.dump"
python3 "$here/../testing/layout_map_check.py" "$work/rules.expect" "$work/renamed.dump" oas > /dev/null &&
  fail "a wrong label passed"
echo "map layouts ($cases) read by KLayout as the maps hold them"
