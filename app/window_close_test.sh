#!/bin/bash
# Closing a window through its close button (the window manager's
# WM_DELETE_WINDOW request) under a virtual X server: a closed final window
# ends the run with status 0 and the output of a key press; a closed step
# window of --show-step -d 0 ends the step display for the rest of the run,
# which then finishes with its outputs and the final window.
# Usage: window_close_test.sh MAIN
# The close request is sent by the Debian python3 with python3-xlib, both
# installed by .ci/install-deps.sh (not whatever python3 comes first).
set -u
main=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '(2,2),(2,0)\n(2,4),(0,4)\n(4,2),(6,2)\n(4,4),(5,4),(5,6)\n' > "$work/example.txt"

cat > "$work/session.sh" <<'SESSION'
#!/bin/bash
set -u
cd "$1"
main=$2
closer=$3
fail() { echo "FAIL: $*"; exit 1; }

# Waits for a shown window of that title and asks it to close.
close_shown() {
  local window=""
  for _ in $(seq 1 200); do
    window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || return 1
  sleep 0.3
  # A request that reaches the window before it waits can be lost under
  # load; like a user clicking again, ask again after a second.
  for _ in 1 2 3 4 5; do
    /usr/bin/python3 "$closer" "$window" || return 1
    # Wait until it is gone, so that the next search finds the next window.
    for _ in $(seq 1 10); do
      xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -qx "$window" || return 0
      sleep 0.1
    done
  done
  return 1
}

# Waits at most two seconds for the run to end; its exit status goes to
# $status.
ended_within_two_seconds() {
  for _ in $(seq 1 20); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$1" 2>/dev/null; then kill "$1"; return 1; fi
  wait "$1"
  status=$?
}

"$main" -x 2 -i example.txt > final.out 2> final.err &
pid=$!
close_shown '^Escape Route 2x2-7x7$' ||
  { kill $pid 2>/dev/null; fail "the final window did not appear or refused: $(cat final.err)"; }
ended_within_two_seconds $pid || fail "closing the final window did not end the run"
[ "$status" = 0 ] || fail "status $status: $(cat final.err)"
expected=$(printf '9\n\rPaused, cost = 9.000000\n')
[ "$(cat final.out)" == "$expected" ] || { cat -A final.out; fail "unexpected output"; }

# A 3 x 3 solve has three stages. Closing the first step window ends the
# step display: the next window is the final one (a step window of -d 0
# would wait again), and the run then ends with its outputs.
"$main" -x 3 --show-step -d 0 -o steps.png -p steps.txt > steps.out 2> steps.err &
pid=$!
for what in "the step window" "the final window"; do
  close_shown '^Escape Route 3x3-9x9$' ||
    { kill $pid 2>/dev/null; fail "$what did not appear or close: $(cat steps.err)"; }
done
ended_within_two_seconds $pid || fail "a step window came back after it was closed"
[ "$status" = 0 ] || fail "status $status: $(cat steps.err)"
[ -s steps.png ] && [ -s steps.txt ] || fail "the outputs are missing"
# The cost line is printed at every step, shown or not, and for the final window.
[ "$(grep -o Paused steps.out | wc -l)" = 4 ] || { cat -A steps.out; fail "expected four cost lines"; }
echo "closing a window ends its wait"
SESSION

bash "$here/with_xvfb.sh" bash "$work/session.sh" "$work" "$main" "$here/close_window.py"
