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
# Balls left over after the last layer: a via through every layer each.
printf 'balls\ntracks 0\nlayers 1\n%s\n' "$(printf 'ooooo\n%.0s' 1 2 3 4 5)" > "$work/leftover.txt"
env -u DISPLAY "$main" -i "$work/leftover.txt" -o "$work/main-leftover.oas" --no-window > /dev/null 2>&1
[ $? -eq 3 ] || fail "left-over balls: not status 3"
printf '%s\t%s\n' "$work/main-leftover.oas" "$work/main-leftover.oas.dump" >> "$work/jobs"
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
# Second readers: gdspy reads the GDSII labels, ezdxf audits the DXF and
# reads its texts; both find each ball's name at its centre.
for c in rules layered; do
  /usr/bin/python3 - "$work/$c.expect" "$work/$c.gds" "$work/$c.dxf" <<'PY' || fail "$c: the second readers"
import sys, ezdxf, gdspy
expect, gds, dxf = sys.argv[1:]
balls, ny, pitch = [], 0, 0
for line in open(expect):
    f = line.split()
    if f[0] == "ball" and f[4] != ".":
        balls.append((f[1], int(f[2]), int(f[3])))
    if f[0] == "map":
        ny, pitch = int(f[2]), int(f[3])
want = sorted((n, (i + 1) * pitch / 1000, (ny - j) * pitch / 1000) for n, i, j in balls)
labels = gdspy.GdsLibrary(infile=gds).top_level()[0].labels
got = sorted((l.text, round(l.position[0], 3), round(l.position[1], 3)) for l in labels if l.layer == 4)
assert got == want, "gdspy's labels %s" % got[:4]
doc = ezdxf.readfile(dxf)
audit = doc.audit()
assert not audit.errors and not audit.fixes, [e.message for e in audit.errors + audit.fixes][:3]
texts = sorted((t.dxf.text, t.dxf.align_point[0], t.dxf.align_point[1]) for t in doc.modelspace().query("TEXT"))
assert texts == want and all(t.dxf.layer == "BALL_NAMES" for t in doc.modelspace().query("TEXT")), texts[:4]
PY
done
# The program's layered layout: a stack of two routing layers and vias.
[ "$(grep '^layer' "$work/main-layered.oas.dump" | grep -E 'ROUTES|VIAS' | sort)" = "layer L1_ROUTES 11 0
layer L2_ROUTES 12 0
layer VIAS 10 0" ] || fail "the program's layered layout: $(grep '^layer' "$work/main-layered.oas.dump")"
grep -q "^disc VIAS/10/0 " "$work/main-layered.oas.dump" || fail "the program's layered layout has no via"
[ "$(grep -cE '^(disc|box) VIAS/10/0 ' "$work/main-leftover.oas.dump")" -eq 9 ] ||
  fail "left-over balls: not the 9 inner balls' vias: $(grep -c '^disc VIAS' "$work/main-leftover.oas.dump")"
# The checker finds faults: a ball moved by 1 nm, a label renamed.
awk '/^disc / && !done { $3 += 1; done = 1 } { print }' "$work/rules.gds.dump" > "$work/moved.dump"
python3 "$here/../testing/layout_map_check.py" "$work/rules.expect" "$work/moved.dump" gds > /dev/null &&
  fail "a ball off its place passed"
sed '0,/^text /s/^text \([^ ]*\) A1 /text \1 A2 /' "$work/rules.oas.dump" > "$work/renamed.dump"
python3 "$here/../testing/layout_map_check.py" "$work/rules.expect" "$work/renamed.dump" oas > /dev/null &&
  fail "a wrong label passed"
echo "map layouts ($cases) read by KLayout as the maps hold them"
