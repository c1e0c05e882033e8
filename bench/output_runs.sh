#!/bin/bash
# Whole runs of the built program against the output targets:
#   600 x 600: the two outputs (-o, -p) together at most as long as the solve;
#   1000 x 1000 with both outputs in at most 30 s on a quiet 2-core machine;
#   --show-step -d 1 on 100 x 100 under a virtual display (Xvfb) in at most 6 s.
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
      cat > steps.sh <<STEPS
#!/bin/bash
/usr/bin/time -f "100 x 100 --show-step -d 1: %e s wall, %U s user, %S s system" "$main" -x 100 --show-step -d 1 --no-window > /dev/null 2> time.txt
tail -1 time.txt
STEPS
      # A server of its own that neither resets nor shares a display number.
      "$here/../app/with_xvfb.sh" bash steps.sh
      ;;
    *) echo "unknown case $c" >&2; exit 1 ;;
  esac
done
