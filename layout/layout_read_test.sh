#!/bin/bash
# Layouts read back by tools no one here wrote. KLayout in batch mode reads
# each FORMAT (gds, oas, dxf) written for a rule, a flow and a decircle
# solve, a loaded route file and a loaded path list with 45° and other steps; what it
# reads must be the route file of the same run (layout_compare.py): the same
# routes, points, pins and outline. A second reader (gdspy for GDSII, ezdxf
# with its audit for DXF) must read the same and keep node order. Two runs
# give the same bytes, the extension counts in any case, a name may hold
# blanks, and a grid beyond the format's integers is refused before solving.
# Units and names as the tools show them: GDSII's database unit is exactly
# 0.001 um to KLayout and its units exactly 1e-6 and 1e-9 m to gdspy; OASIS
# and DXF layers carry their names in KLayout (OASIS beside the numbers),
# and ezdxf finds the DXF layers in the LAYER table with distinct colours.
# Usage: layout_read_test.sh MAIN FORMAT...
set -u
main=$(realpath "$1")
shift
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }
py=/usr/bin/python3

cat > diagonal.txt <<'PATHS'
(2,2),(1,3),(0,3)
(2,4),(2,5),(3,6)
(4,2),(6,3)
(4,4),(5,4),(5,6)
PATHS

# name, node_x, node_y, the run's arguments
runs=(
  "rule 37 23 -x 37 -y 23"
  "flow 12 9 -x 12 -y 9 -a flow"
  "decircle 7 4 -x 7 -y 4 -a decircle"
  "loaded 37 23 -i rule-routes.txt"
  "diagonal 2 2 -x 2 -i diagonal.txt"
)
: > jobs
for f in "$@"; do
  for r in "${runs[@]}"; do
    read -r name nx ny args <<< "$r"
    # shellcheck disable=SC2086
    env -u DISPLAY "$main" $args -o "$name.$f" -p "$name-routes.txt" --no-window > "$name.out" 2> "$name.err"
    status=$?
    [ $status -eq 0 ] || [ $status -eq 3 ] || fail "$name.$f: status $status $(cat "$name.err")"
    printf '%s\t%s\n' "$name.$f" "$name.$f.klayout" >> jobs
  done
  cmp -s loaded-routes.txt rule-routes.txt || fail "loading the route file changed it"
  # Any case of the extension, blanks in the name, the same bytes again.
  env -u DISPLAY "$main" -x 37 -y 23 -o "with blank.${f^^}" --no-window > /dev/null 2>&1 || fail "upper case $f"
  cmp -s rule.$f "with blank.${f^^}" || fail "$f: a second run or the upper-case name gave other bytes"
  # A grid whose coordinates cannot fit: one line, before solving.
  if [ "$f" != dxf ]; then
    env -u DISPLAY "$main" -x 2147483 -y 1 -o "huge.$f" --no-window > huge.out 2> huge.err
    [ $? -eq 2 ] || fail "$f: a grid too large was not refused with status 2"
    [ ! -s huge.out ] || fail "$f: the too large grid was solved: $(cat huge.out)"
    [ "$(wc -l < huge.err)" -eq 1 ] && grep -q "^cannot make a layout for huge.$f: .*at most 2147483 grid units$" huge.err ||
      fail "$f: refusal line: $(cat huge.err)"
    [ ! -e "huge.$f" ] || fail "$f: a refused layout was written"
  fi
done

# KLayout needs no display in batch mode; it is kept from looking for one.
env -u DISPLAY QT_QPA_PLATFORM=offscreen klayout -b -r "$here/../testing/layout_klayout_dump.py" -rd jobs="$work/jobs" > klayout.log 2>&1 ||
  fail "KLayout could not read the layouts: $(cat klayout.log)"
for f in "$@"; do
  for r in "${runs[@]}"; do
    read -r name nx ny args <<< "$r"
    $py "$here/../testing/layout_compare.py" "$name-routes.txt" "$name.$f.klayout" "$nx" "$ny" || fail "KLayout's reading of $name.$f"
    second=""
    [ "$f" = gds ] && second=gdspy
    [ "$f" = dxf ] && second=ezdxf
    if [ -n "$second" ]; then
      $py "$here/../testing/layout_second_reader.py" $second "$name.$f" "$name.$f.$second" || fail "$second could not read $name.$f"
      $py "$here/../testing/layout_compare.py" "$name-routes.txt" "$name.$f.$second" "$nx" "$ny" ordered ||
        fail "$second's reading of $name.$f"
    fi
  done
done
# The names of every layer: numbers and names as layout_content.h has them.
names="ROUTES_SIDE 1 0
ROUTES_EDGE 1 1
PINS 2 0
PINS_UNROUTED 2 1
OUTLINE 3 0"
for f in "$@"; do
  shown=rule.$f.klayout.layers
  case $f in
    gds)
      grep -qx "dbu 0.001" "$shown" || fail "KLayout's database unit of GDSII: $(head -1 "$shown")"
      grep -qx "units 1e-06 1e-09" rule.gds.gdspy.layers || fail "gdspy's units of GDSII: $(cat rule.gds.gdspy.layers)"
      ;;
    oas)
      # Every layer named, each with its numbers (the rule run has no unrouted pins).
      [ "$(grep '^layer' "$shown" | sort)" = "$(grep -v UNROUTED <<< "$names" | sed 's/^/layer /' | sort)" ] ||
        fail "KLayout's OASIS layers: $(cat "$shown")"
      ;;
    dxf)
      # KLayout's own layer 0 beside the five of the LAYER table.
      [ "$(grep '^layer' "$shown" | grep -v "^layer 0 0 0$" | sort)" = "$(sed 's/ .*/ -1 -1/; s/^/layer /' <<< "$names" | sort)" ] ||
        fail "KLayout's DXF layers: $(cat "$shown")"
      table=rule.dxf.ezdxf.layers
      for layer in "ROUTES_SIDE 4" "ROUTES_EDGE 3" "PINS 5" "PINS_UNROUTED 1" "OUTLINE 7"; do
        grep -qx "layer $layer" "$table" || fail "ezdxf's DXF layer table lacks $layer: $(cat "$table")"
      done
      ;;
  esac
done
echo "layouts ($*) read by KLayout as the route files hold them"
