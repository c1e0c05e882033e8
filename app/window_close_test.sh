#!/bin/bash
# A window that goes away under a virtual X server, a table of cases: asked
# to close (the window manager's WM_DELETE_WINDOW request, as its close
# button sends), destroyed by the window system (xdotool windowclose), or its
# connection killed (xdotool windowkill), each on the final window and on a
# step window of --show-step -d 0. Every case ends the wait like a close:
# the run goes on, writes its outputs and ends with status 0 within two
# seconds of its last window; a killed connection says so once on standard
# error and shows no more windows. A closed or destroyed step window ends
# the step display; the final window still appears.
# Usage: window_close_test.sh MAIN
# The close request is sent by the Debian python3 with python3-xlib, both
# installed by .ci/install-test-deps.sh (not whatever python3 comes first).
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
lost="the connection to the display was lost: windows are not shown"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

gone() { ! xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -qx "$2"; }

# Waits for a shown window of that title and makes it go away: request,
# windowclose or windowkill.
close_shown() {  # TITLE HOW
  local window=""
  for _ in $(seq 1 300); do
    window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || return 1
  sleep 0.3
  # A request that reaches the window before it waits can be lost under
  # load; like a user clicking again, ask again after a second.
  for _ in 1 2 3 4 5; do
    case $2 in
      request) /usr/bin/python3 "$closer" "$window" || return 1 ;;
      *) xdotool "$2" "$window" 2>/dev/null ;;
    esac
    # Wait until it is gone, so that the next search finds the next window.
    for _ in $(seq 1 10); do
      gone "$1" "$window" && return 0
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

# The run's end: status 0, both outputs, the cost lines, and the lost line
# when (and only when) the connection was killed.
check_end() {  # CASE PID HOW COST_LINES
  ended_within_two_seconds "$2" || { fail "$1: the run did not end"; return; }
  [ "$status" = 0 ] || fail "$1: status $status: $(cat "$1.err")"
  [ -s "$1.png" ] && [ -s "$1.txt" ] || fail "$1: the outputs are missing"
  [ "$(grep -o Paused "$1.out" | wc -l)" = "$4" ] || { cat -A "$1.out"; fail "$1: expected $4 cost lines"; }
  if [ "$3" = windowkill ]; then
    [ "$(cat "$1.err")" = "$lost" ] || fail "$1: standard error: $(cat "$1.err")"
  else
    [ -s "$1.err" ] && fail "$1: standard error: $(cat "$1.err")"
  fi
}

for how in request windowclose windowkill; do
  name=final-$how
  "$main" -x 2 -i example.txt -o $name.png -p $name.txt > $name.out 2> $name.err &
  pid=$!
  close_shown '^Escape Route 2x2-7x7$' $how ||
    { kill $pid 2>/dev/null; fail "$name: the window did not appear or go: $(cat $name.err)"; continue; }
  check_end $name $pid $how 1
  [ "$(cat $name.out)" == "$(printf '9\n\rPaused, cost = 9.000000\n')" ] || { cat -A $name.out; fail "$name: output"; }

  # A 3 x 3 solve has three stages. The first step window goes: the next
  # window is the final one (a step window of -d 0 would wait again), or
  # none after a killed connection; the cost line is printed at every
  # step, shown or not, and for the final window.
  name=step-$how
  "$main" -x 3 --show-step -d 0 -o $name.png -p $name.txt > $name.out 2> $name.err &
  pid=$!
  close_shown '^Escape Route 3x3-9x9$' $how ||
    { kill $pid 2>/dev/null; fail "$name: the step window did not appear or go: $(cat $name.err)"; continue; }
  if [ $how != windowkill ]; then
    close_shown '^Escape Route 3x3-9x9$' request ||
      { kill $pid 2>/dev/null; fail "$name: the final window did not appear or close: $(cat $name.err)"; continue; }
  fi
  check_end $name $pid $how 4
done
[ $failed = 0 ] && echo "every way a window goes ends its wait; the runs end with their outputs"
exit $failed
SESSION

bash "$here/../testing/with_xvfb.sh" bash "$work/session.sh" "$work" "$main" "$here/../testing/close_window.py"
