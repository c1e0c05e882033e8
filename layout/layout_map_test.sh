#!/bin/bash
# The layouts of ball maps as KLayout reads them (layout_map_check.py says
# what is checked): real units at the map's pitch with balls one pitch
# apart, pads, track widths and tracks at legal places, ball names as
# labels, g balls on their own layer, nothing where no ball is, and a
# layered map's routing layers and vias; in GDSII, OASIS and DXF. The
# program itself: a map whose interval puts more tracks between its balls
# than its rules allow says so in one line and still lays out; a map routed
# layer by layer gets its stack of layers.
# Usage: layout_map_test.sh MAP_OUTPUTS MAIN
set -u
outputs=$(realpath "$1")
main=$(realpath "$2")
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
rules="pitch 1.0 mm
pad 0.4 mm
track 0.1 mm
space 0.1 mm"
printf 'balls\n%s\ninterval 4\noooo\noooo\noooo\n' "$rules" > "$work/tight.txt"
printf 'balls\n%s\ninterval 3\noooo\noooo\noooo\n' "$rules" > "$work/fits.txt"
# One track between balls 0.8 mm apart: two layers.
printf 'balls\n%s\nlayers auto\n%s\noogooooo\nooo.oooo\n%s\n' "${rules/1.0 mm/0.8 mm}" "$(printf 'oooooooo\n%.0s' 1 2 3)" \
  "$(printf 'oooooooo\n%.0s' 1 2 3)" > "$work/layered.txt"
for m in tight fits layered; do
  env -u DISPLAY "$main" -i "$work/$m.txt" -o "$work/main-$m.oas" --no-window > "$work/$m.out" 2> "$work/$m.err" ||
    fail "$m: status $? $(cat "$work/$m.err")"
  printf '%s\t%s\n' "$work/main-$m.oas" "$work/main-$m.oas.dump" >> "$work/jobs"
done
[ "$(cat "$work/tight.err")" = "interval 4 puts 3 tracks between neighbouring balls, but pitch 1 mm, pad 0.4 mm, \
track 0.1 mm and space 0.1 mm allow 2: one layer needs a finer board than these rules give" ] ||
  fail "the line of too many tracks: $(cat "$work/tight.err")"
[ ! -s "$work/fits.err" ] || fail "tracks that fit: $(cat "$work/fits.err")"
env -u DISPLAY QT_QPA_PLATFORM=offscreen klayout -b -r "$here/../testing/layout_map_dump.py" -rd jobs="$work/jobs" \
  > "$work/klayout.log" 2>&1 || fail "KLayout could not read the layouts: $(cat "$work/klayout.log")"
for c in $cases; do
  for f in gds oas dxf; do
    python3 "$here/../testing/layout_map_check.py" "$work/$c.expect" "$work/$c.$f.dump" $f || fail "$c.$f"
  done
done
# The program's layered layout: a stack of two routing layers and vias.
[ "$(grep '^layer' "$work/main-layered.oas.dump" | grep -E 'ROUTES|VIAS' | sort)" = "layer L1_ROUTES 11 0
layer L2_ROUTES 12 0
layer VIAS 10 0" ] || fail "the program's layered layout: $(grep '^layer' "$work/main-layered.oas.dump")"
grep -q "^disc VIAS/10/0 " "$work/main-layered.oas.dump" || fail "the program's layered layout has no via"
# The checker finds faults: a ball moved by 1 nm, a label renamed.
awk '/^disc / && !done { $3 += 1; done = 1 } { print }' "$work/rules.gds.dump" > "$work/moved.dump"
python3 "$here/../testing/layout_map_check.py" "$work/rules.expect" "$work/moved.dump" gds > /dev/null &&
  fail "a ball off its place passed"
sed '0,/^text /s/^text \([^ ]*\) A1 /text \1 A2 /' "$work/rules.oas.dump" > "$work/renamed.dump"
python3 "$here/../testing/layout_map_check.py" "$work/rules.expect" "$work/renamed.dump" oas > /dev/null &&
  fail "a wrong label passed"
echo "map layouts ($cases) read by KLayout as the maps hold them"
