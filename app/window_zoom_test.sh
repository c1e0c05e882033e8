#!/bin/bash
# The final window zooms and pans exactly, on a real (virtual) X display:
# wheel notches at a point, then the window equals the crop of the picture
# written with --img-size 2^k x the window size at the offset the zoom rule
# gives; a drag shifts that crop by the drag; a double click gives back the
# whole view; a key then ends the run with status 0.
# A 20 x 20 array: the window and the image size rules give the same canvas.
# Usage: window_zoom_test.sh MAIN SCREENSHOT_CHECK
set -u
main=$1
check=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/session.sh" <<'SESSION'
#!/bin/bash
set -u
cd "$1"
main=$2
check=$3
fail() { echo "FAIL: $*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }

# The pictures the views must equal: level 0 and level 2 (two notches).
for size in 650 2600; do
  "$main" -x 20 --no-window -o "level-$size.png" --img-size $size > /dev/null ||
    fail "cannot write the picture at $size"
done

"$main" -x 20 > out.txt 2> err.txt &
pid=$!
window=""
for _ in $(seq 1 200); do
  window=$(xdotool search --onlyvisible --name '^Escape Route 20x20-' 2>/dev/null | head -1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window appeared: $(cat err.txt)"
title=$(xdotool getwindowname "$window")
grid=${title##*-}
grid=${grid%%x*}

# The zoom rule: a grid point stands at trunc(cell / 2) + g * cell on a
# canvas side, cell = side / grid points; the point under the pointer stays
# under it, rounded to the pixel, the offset kept inside the picture.
offset_after_zoom() {  # POINTER OFFSET FROM_SIDE TO_SIDE
  python3 -c '
import math, sys
p, o, a, b, g = (int(v) for v in sys.argv[1:])
ca, cb = a / g, b / g
grid = (o + p - int(0.5 * ca)) / ca
new = math.floor(grid * cb + int(0.5 * cb) - p + 0.5)
print(min(max(new, 0), b - 650))' "$@" "$grid"
}

# Polls the window until it equals the crop (the toolkit draws when it
# gets to it, later under load).
shows() {  # PICTURE X Y
  for _ in $(seq 1 60); do
    import -window "$window" shot.png 2>/dev/null && "$check" shot.png "$@" > check.txt && return 0
    sleep 0.25
  done
  cat check.txt
  return 1
}

shows level-650.png 0 0 || fail "the whole view differs from the picture at 650"

# Two notches at (200, 450): level 1, then level 2.
x=$(offset_after_zoom 200 0 650 1300); y=$(offset_after_zoom 450 0 650 1300)
x=$(offset_after_zoom 200 "$x" 1300 2600); y=$(offset_after_zoom 450 "$y" 1300 2600)
xdotool mousemove --window "$window" 200 450 click 4 click 4
shows level-2600.png "$x" "$y" || fail "two notches at (200, 450) do not show the crop at ($x, $y)"

# A drag 70 left and 40 up moves the crop 70 right and 40 down.
xdotool mousemove --window "$window" 300 300 mousedown 1 mousemove --window "$window" 230 260 mouseup 1
shows level-2600.png $((x + 70)) $((y + 40)) || fail "the drag did not shift the crop"

# A double click: the whole view again; like a user, click twice again
# when the window system was too slow for the two to count as one.
for _ in 1 2 3; do
  xdotool click --repeat 2 --delay 60 1
  shows level-650.png 0 0 && break
done
"$check" shot.png level-650.png 0 0 > /dev/null || fail "a double click did not show the whole view"

xdotool windowfocus --sync "$window" key --window "$window" space
for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
kill -0 $pid 2>/dev/null && fail "a key press did not end the run"
wait $pid
status=$?
pid=""
[ $status -eq 0 ] || fail "exit status $status: $(cat err.txt)"
echo "zoom, drag and double click show the exact crops; a key ended the run"
SESSION

bash "$here/with_xvfb.sh" bash "$work/session.sh" "$work" "$main" "$check"
