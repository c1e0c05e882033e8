#!/bin/bash
# The step window on a real (virtual) X display: every step reaches the
# screen (each differs from the one before, as each adds or moves routes),
# the last step shows exactly the picture of the solution, and the final
# window follows. Steps wait for a key (-d 0), pressed once each is seen.
# Square arrays: the window and the image size rules give one 650 x 650 canvas.
# Usage: window_steps_test.sh MAIN SCREENSHOT_CHECK
set -u
# The script runs itself again under a virtual X server of its own.
if [ -z "${STEPS_TEST_DISPLAY:-}" ]; then
  exec bash "$(dirname "$0")/../testing/with_xvfb.sh" env STEPS_TEST_DISPLAY=1 bash "$0" "$@"
fi
main=$1
check=$2
cd "$(mktemp -d)" || exit 1
trap 'rm -rf "$PWD"' EXIT
fail() { echo "FAIL: $*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }

# ALGORITHM NODES STEPS: runs the step display and checks each step on screen.
steps_shown() {
  local algorithm=$1 nodes=$2 steps=$3
  "$main" -x "$nodes" -a "$algorithm" --no-window -o final.png --img-size 650 > /dev/null ||
    fail "cannot write the picture"
  "$main" -x "$nodes" -a "$algorithm" --show-step -d 0 > out.txt 2> err.txt &
  pid=$!
  window=""
  for _ in $(seq 1 200); do
    window=$(xdotool search --onlyvisible --name "^Escape Route ${nodes}x${nodes}-" 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "$algorithm: no window appeared: $(cat err.txt)"
  rm -f last.png
  for step in $(seq 1 "$steps"); do
    # Polls until the step is on the screen: it differs from the last one
    # (the toolkit draws when it gets to it, later under load).
    local seen=""
    for _ in $(seq 1 60); do
      import -window "$window" shot.png 2>/dev/null || continue
      if [ ! -e last.png ] || ! cmp -s <(convert shot.png rgb:-) <(convert last.png rgb:-); then
        seen=yes
        break
      fi
      sleep 0.25
    done
    [ -n "$seen" ] || fail "$algorithm: step $step did not change the window"
    mv shot.png last.png
    xdotool key --window "$window" space 2>/dev/null
  done
  "$check" last.png final.png 0 0 > check.txt || fail "$algorithm: the last step is not the solution: $(cat check.txt)"
  # The final window: the same picture, ended by a key.
  for _ in $(seq 1 50); do
    [ "$(tr '\r' '\n' < out.txt | grep -c Paused)" = $((steps + 1)) ] && break
    sleep 0.1
  done
  import -window "$window" shot.png 2>/dev/null && "$check" shot.png final.png 0 0 > check.txt ||
    fail "$algorithm: the final window is not the solution: $(cat check.txt)"
  xdotool key --window "$window" space 2>/dev/null
  for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill -0 $pid 2>/dev/null && fail "$algorithm: the final window did not end the run"
  wait $pid || fail "$algorithm: status $?: $(cat err.txt)"
  pid=""
  [ "$(tr '\r' '\n' < out.txt | grep -c Paused)" = $((steps + 1)) ] ||
    { cat -A out.txt; fail "$algorithm: expected $((steps + 1)) cost lines"; }
}

steps_shown rule 3 3
steps_shown flow 2 4
echo "every step shown"
