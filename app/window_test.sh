#!/bin/bash
# The final window on a real (virtual) X display: the program opens a
# window titled after the array and grid, the window shows the routes, and
# a key press ends the run with status 0.
# Usage: window_test.sh MAIN SCREENSHOT_CHECK
set -u
main=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '(2,2),(2,0)\n(2,4),(0,4)\n(4,2),(6,2)\n(4,4),(5,4),(5,6)\n' > "$work/example.txt"

cat > "$work/session.sh" <<'SESSION'
#!/bin/bash
set -u
cd "$1"
"$2" -x 2 -i example.txt > out.txt 2> err.txt &
pid=$!
window=""
for _ in $(seq 1 100); do
  window=$(xdotool search --name '^Escape Route 2x2-7x7$' 2>/dev/null | head -1)
  [ -n "$window" ] && break
  sleep 0.2
done
if [ -z "$window" ]; then
  echo "no window titled 'Escape Route 2x2-7x7' appeared"; kill $pid; exit 1
fi
sleep 1
import -window root shot.png || { echo "screenshot failed"; kill $pid; exit 1; }
"$3" shot.png || { kill $pid; exit 1; }
xdotool windowfocus --sync "$window" key --window "$window" space
for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
if kill -0 $pid 2>/dev/null; then echo "a key press did not end the run"; kill $pid; exit 1; fi
wait $pid
status=$?
[ $status -eq 0 ] || { echo "exit status $status"; cat err.txt; exit 1; }
expected=$(printf '9\n\rPaused, cost = 9.000000\n')
[ "$(cat out.txt)" == "$expected" ] || { echo "unexpected output:"; cat -A out.txt; exit 1; }
echo "window shown, key press ended the run"
SESSION

bash "$(dirname "$0")/../testing/with_xvfb.sh" bash "$work/session.sh" "$work" "$main" "$check"
