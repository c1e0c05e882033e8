#!/bin/bash
# The final window of a map routed layer by layer, on a real (virtual) X
# display: it opens showing every layer; each press of l shows the next
# board layer alone (named in the title), then every layer again; zoomed
# in with the wheel, the l key keeps the zoom: each layer's view is the
# crop of that layer's picture at the zoom's offset. Another key ends the
# run with status 0.
# Usage: with_xvfb.sh bash layer_window_test.sh MAP_WINDOW SCREENSHOT_CHECK
set -u
main=$1
check=$2
. "$(dirname "$0")/../testing/window_session.sh"

"$main" . > out.txt 2> err.txt &
pid=$!
wait_for_window '^Escape Route 7x7-[0-9]*x[0-9]*$'
base=$(xdotool getwindowname "$window")
layers=$(ls L*-650.png | wc -l)
[ "$layers" -ge 2 ] || fail "the map has $layers board layers"

# Steps through the views at the window's zoom: every layer, then each
# board layer alone, and every layer again.
step_through() {  # SIZE X Y
  shows "all-$1.png" "$2" "$3" || fail "the view of every layer at $1"
  for b in $(seq 1 "$layers"); do
    xdotool key --window "$window" l
    shows "L$b-$1.png" "$2" "$3" || fail "layer $b alone at $1 ($2, $3)"
    [ "$(xdotool getwindowname "$window")" = "$base layer $b of $layers" ] ||
      fail "title on layer $b: $(xdotool getwindowname "$window")"
    kill -0 "$pid" 2>/dev/null || fail "the l key ended the run"
  done
  xdotool key --window "$window" l
  shows "all-$1.png" "$2" "$3" || fail "every layer again at $1"
  [ "$(xdotool getwindowname "$window")" = "$base" ] || fail "title back: $(xdotool getwindowname "$window")"
}
xdotool windowfocus --sync "$window"
step_through 650 0 0
# A notch at (200, 450): zoom level 1, the deepest for this grid, kept
# through the layers.
x=$(offset_after_zoom 200 1300); y=$(offset_after_zoom 450 1300)
xdotool mousemove --window "$window" 200 450 click 4
step_through 1300 "$x" "$y"
end_with_key
echo "the l key steps through $layers board layers and back, keeping the zoom; a key ended the run"
