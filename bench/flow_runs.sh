#!/usr/bin/env bash
# Whole runs of the flow solvers, as a user starts them: wall-clock and
# user time and peak resident size of `main -a ALGO -x N --no-window`, one
# run at a time on the given cores, and the peak beyond a 2 x 2 run's (the
# libraries and tables every run maps) per grid point of the array's grid.
#
#   bench/flow_runs.sh MAIN CPUS ALGO N...
#
# For example: bench/flow_runs.sh build/app/main 12,13 flow 30 40 50
# LEMON on the same networks: build/bench/flow_bench --max_n=70
# --lemon_cpus=14 --benchmark_filter=Lemon (see flow_bench.cpp).
set -u
main=$(realpath "$1") cpus=$2 algo=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {  # N -> "wall user peak_kb grid_line"
  (cd "$work" && /usr/bin/time -f "%e %U %M" -o time.txt taskset -c "$cpus" "$main" -a "$algo" -x "$1" \
    --no-window > out.txt 2> err.txt)
  echo "$(cat "$work/time.txt") $(grep -o 'Found grid size [0-9]*x[0-9]*' "$work/out.txt" | tr -dc '0-9x\n')"
}
read -r _ _ base_kb _ <<<"$(run 2)"
echo "$algo on cores $cpus; 2 x 2 peak $((base_kb / 1024)) MB; load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%7s %11s %9s %9s %9s %9s %8s\n' array grid wall_s user_s peak_MB beyond_MB "B/point"
for n in "$@"; do
  read -r wall user kb grid <<<"$(run "$n")"
  gx=${grid%x*} gy=${grid#*x}
  printf '%3dx%-3d %11s %9.2f %9.2f %9.1f %9.1f %8.1f\n' "$n" "$n" "$grid" "$wall" "$user" \
    "$(echo "$kb / 1024" | bc -l)" "$(echo "($kb - $base_kb) / 1024" | bc -l)" \
    "$(echo "($kb - $base_kb) * 1024 / ($gx * $gy)" | bc -l)"
done
