#!/bin/bash
# The final window zooms and pans exactly, on a real (virtual) X display:
# wheel notches at a point, then the window equals the crop of the picture
# written with --img-size 2^k x the window size at the offset the zoom rule
# gives; a drag shifts that crop by the drag; a double click gives back the
# whole view; a key then ends the run with status 0.
# A 20 x 20 array: the window and the image size rules give the same canvas.
# Usage: with_xvfb.sh bash window_zoom_test.sh MAIN SCREENSHOT_CHECK
set -u
main=$1
check=$2
. "$(dirname "$0")/../testing/window_session.sh"

# The pictures the views must equal: level 0 and level 2 (two notches).
for size in 650 2600; do
  "$main" -x 20 --no-window -o "level-$size.png" --img-size $size > /dev/null ||
    fail "cannot write the picture at $size"
done

"$main" -x 20 > out.txt 2> err.txt &
pid=$!
wait_for_window '^Escape Route 20x20-'

shows level-650.png 0 0 || fail "the whole view differs from the picture at 650"

# Two notches at (200, 450): level 1, then level 2.
x=$(offset_after_zoom 200 2600); y=$(offset_after_zoom 450 2600)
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

end_with_key
echo "zoom, drag and double click show the exact crops; a key ended the run"
