# What the window tests' sessions share (sourced, under a virtual X
# server): a working directory of their own, made the current one and
# removed at the end, and functions that follow the run of $main whose
# process is $pid and whose standard error is err.txt, and check
# screenshots with $check (screenshot_check).

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

fail() { echo "FAIL: $*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }

# Waits (at most a minute) for a shown window whose title matches; sets
# $window, and $grid to the grid's width the title gives.
wait_for_window() {  # TITLE_PATTERN
  window=""
  for _ in $(seq 1 600); do
    window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the run ended: $(cat err.txt)"
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window appeared: $(cat err.txt)"
  local title
  title=$(xdotool getwindowname "$window")
  grid=${title##*-}
  grid=${grid%%x*}
}

# The zoom rule, for a 650-pixel window side: a grid point stands at
# trunc(cell / 2) + g * cell on a canvas side, cell = side / grid points;
# notches at one pointer keep the point at the centre of the pointer's
# pixel in the whole view under that pixel's centre, rounded to the pixel,
# the offset kept inside the picture. Prints the offset on the side.
offset_after_zoom() {  # POINTER TO_SIDE
  python3 -c '
import math, sys
p, b, g = (int(v) for v in sys.argv[1:])
ca, cb = 650 / g, b / g
grid = (p + 0.5 - int(0.5 * ca)) / ca
new = math.floor(grid * cb + int(0.5 * cb) - p)
print(min(max(new, 0), b - 650))' "$@" "$grid"
}

# Polls the window until it equals the crop of the picture at (X, Y): the
# exact picture of a view comes when it is drawn, later under load.
shows() {  # PICTURE X Y
  for _ in $(seq 1 120); do
    import -window "$window" shot.png 2>/dev/null && "$check" shot.png "$@" > check.txt && return 0
    sleep 0.25
  done
  cat check.txt
  return 1
}

# A key press ends the run with status 0.
end_with_key() {
  xdotool windowfocus --sync "$window" key --window "$window" space
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$pid" 2>/dev/null && fail "a key press did not end the run"
  wait "$pid"
  local status=$?
  pid=""
  [ $status -eq 0 ] || fail "exit status $status: $(cat err.txt)"
}
