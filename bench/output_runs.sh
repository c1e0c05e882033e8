#!/bin/bash
# Whole runs of the built program against the output targets:
#   600 x 600: the two outputs (-o, -p) together at most as long as the solve;
#   1000 x 1000 with both outputs in at most 30 s on a quiet 2-core machine;
#   --show-step -d 1 on 100 x 100 and 200 x 200 under a virtual display (Xvfb) in at most
#   1.25 x its floor: the run without a display plus one delay (1 ms) per step.
# Usage: bench/output_runs.sh MAIN [600|1000|steps ...]   (default: all three)
# Prints wall-clock and CPU seconds and peak memory per run; the files go to a temporary
# directory that is removed afterwards (the 1000 x 1000 route file is 5.7 GB).
set -euo pipefail
main=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
shift
cases=("$@")
[ ${#cases[@]} -eq 0 ] && cases=(600 1000 steps)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# time_run LABEL ARGS...: one line with wall, user and system seconds.
time_run() {
  local label=$1
  shift
  /usr/bin/time -f "$label: %e s wall, %U s user, %S s system, %M KB peak" "$@" > /dev/null 2> time.txt || true
  tail -1 time.txt
}

for c in "${cases[@]}"; do
  case $c in
    600|1000)
      time_run "$c x $c solve alone" "$main" -x "$c" --no-window
      time_run "$c x $c with -o -p" "$main" -x "$c" -o pic.png -p routes.txt --no-window
      ls -l pic.png routes.txt | awk '{print "  " $9 ": " $5 " bytes"}'
      rm -f pic.png routes.txt
      ;;
    steps)
      cat > steps.sh <<'STEPS'
#!/bin/bash
# MAIN: each size's run without a display, then with the step display.
main=$1
for n in 100 200; do
  /usr/bin/time -f "%e" "$main" -x $n --no-window > /dev/null 2> time.txt
  alone=$(tail -1 time.txt)
  /usr/bin/time -f "%e %U %S" "$main" -x $n --show-step -d 1 --no-window > out.txt 2> time.txt
  read -r wall user system < <(tail -1 time.txt)
  steps=$(tr '\r' '\n' < out.txt | grep -c '^Paused')
  python3 -c '
import sys
n, alone, wall, user, system, steps = sys.argv[1:]
floor = float(alone) + int(steps) * 0.001
print(f"{n} x {n} --show-step -d 1: {wall} s wall, {user} s user, {system} s system; "
      f"{steps} steps, floor {alone} + {steps} x 1 ms = {floor:.2f} s: {float(wall) / floor:.2f} x the floor")
' $n "$alone" "$wall" "$user" "$system" "$steps"
done
STEPS
      # A server of its own that neither resets nor shares a display number.
      "$here/../testing/with_xvfb.sh" bash steps.sh "$main"
      ;;
    *) echo "unknown case $c" >&2; exit 1 ;;
  esac
done
