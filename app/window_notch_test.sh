#!/bin/bash
# Every wheel notch answers at once, on a 600 x 600 solution under a
# virtual X server with real pointer events: the window appears showing the
# whole solution (no black before it), a screenshot taken 100 ms after each
# of five notches (three in, two out, at the window's centre) differs from
# the one before, while the pictures of those levels are still being drawn
# (the nearest drawn one is shown scaled meanwhile), and the window then
# settles on the exact crop of the picture written with --img-size 1300 at
# the offset the zoom rule gives. A key then ends the run with status 0.
# Usage: with_xvfb.sh bash window_notch_test.sh MAIN SCREENSHOT_CHECK
set -u
main=$1
check=$2
. "$(dirname "$0")/../testing/window_session.sh"

# The run writes the picture the window must end on before the window opens.
"$main" -x 600 -o level-1300.png --img-size 1300 > out.txt 2> err.txt &
pid=$!
wait_for_window '^Escape Route 600x600-'

# From its first screenshot on, the window shows white or the solution,
# never black.
for _ in $(seq 1 100); do
  import -window "$window" shot-0.png 2>/dev/null || continue
  "$check" -b shot-0.png > check.txt || fail "the new window shows black: $(cat check.txt)"
  "$check" shot-0.png > /dev/null && break
  sleep 0.1
done
"$check" shot-0.png > check.txt || fail "the window does not show the solution: $(cat check.txt)"

xdotool mousemove --window "$window" 325 325
k=0
for button in 4 4 4 5 5; do
  xdotool click $button
  sleep 0.1
  k=$((k + 1))
  import -window "$window" shot-$k.png || fail "screenshot $k failed"
  "$check" shot-$k.png shot-$((k - 1)).png 0 0 > /dev/null &&
    fail "100 ms after notch $k the window still shows what it showed before"
done

# Three notches in and two out at one pointer: level 1.
offset=$(offset_after_zoom 325 1300)
shows level-1300.png "$offset" "$offset" || fail "the window does not settle on the exact crop at ($offset, $offset)"
end_with_key
echo "five notches, five changes within 100 ms; the exact crop after them"
