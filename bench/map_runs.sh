#!/usr/bin/env bash
# Times the flow solvers on the benchmark ball maps beside the full arrays
# of the same counts, and the check of their route files, each run on the
# given cores under /usr/bin/time -v. Writes one line per run to OUT:
# case, wall seconds, peak resident MB, status, and the solve's last line.
#
#   bench/map_runs.sh MAIN OUT [CORES]     (CORES default 0,1)
set -u
main=$(realpath "$1")
out=$2
cores=${3:-0,1}
maps=$(cd "$(dirname "$0")/maps" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# An all-signal copy of a map at a given interval: the full array's counts
# on the map's grid.
full_at() {  # full_at NX NY K FILE
  { echo balls; echo "interval $3"; for _ in $(seq "$2"); do printf 'o%.0s' $(seq "$1"); echo; done; } >"$4"
}

run() {  # run NAME ARGS...
  local name=$1
  shift
  /usr/bin/time -v -o "$dir/time.txt" taskset -c "$cores" "$main" "$@" --no-window >"$dir/out.txt" 2>"$dir/err.txt"
  local status=$?
  local wall rss last
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, t, ":"); s = 0; for (i = 1; i <= n; ++i) s = s * 60 + t[i]; print s}' "$dir/time.txt")
  rss=$(awk -F': ' '/Maximum resident set size/ {printf "%.0f", $2 / 1024}' "$dir/time.txt")
  last=$(tr '\r' '\n' <"$dir/out.txt" | grep -v '^$' | tail -n 1)
  printf '%-34s %8s s %6s MB  status %s  %s\n' "$name" "$wall" "$rss" "$status" "$last" | tee -a "$out"
}

: >"$out"
echo "# $(date -u +%F) on cores $cores of $(nproc)" >>"$out"
for algo in decircle flow; do
  run "bga54 map, $algo" -i "$maps/bga54.txt" -a "$algo" -p "$dir/bga54_$algo.txt"
  # The map's interval, from its grid size.
  side=$(grep -o 'Found grid size [0-9]*' "$dir/out.txt" | awk '{print $4}')
  run "full 54x54, $algo" -x 54 -y 54 -a "$algo" -p "$dir/full54_$algo.txt"
done
run "full 50x50, flow" -x 50 -y 50 -a flow
k=$(((side - 1) / 55))
full_at 54 54 "$k" "$dir/all54.txt"
for algo in decircle flow; do run "54x54 all signal at $k, $algo" -i "$dir/all54.txt" -a "$algo"; done
for m in fpga34 memory_x16; do
  for algo in decircle flow; do run "$m map, $algo" -i "$maps/$m.txt" -a "$algo"; done
done
# The check of a map's route file beside that of a full array's.
run "check bga54 flow routes" -i "$dir/bga54_flow.txt"
run "check full 54x54 flow routes" -i "$dir/full54_flow.txt"
