#!/bin/bash
# Layered maps through the program as a user runs it: the lines of a solve,
# the route file read back and checked, its faults named, balls left over
# named with status 3 by the solve and by the check, and maps whose layer
# lines cannot be used refused.
# Usage: layered_cli_test.sh MAIN
set -u
main=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
faults=0
fail() {
  echo "FAIL: $*"
  faults=$((faults + 1))
}
# expect STATUS NAME COMMAND...: runs it, keeping its output in $dir/NAME.out and .err.
expect() {
  local want=$1 name=$2
  shift 2
  "$@" >"$dir/$name.out" 2>"$dir/$name.err"
  local got=$?
  [ "$got" -eq "$want" ] || fail "$name: status $got, expected $want: $(head -c 300 "$dir/$name.err")"
}
has() {  # has NAME.STREAM TEXT
  grep -qF -- "$2" "$dir/$1" || fail "$1 lacks \"$2\": $(head -c 400 "$dir/$1")"
}

# 5 x 5 balls and no track between them: ring by ring, 16, 8 and 1 balls;
# no ring shows more than 2 layers.
printf 'balls\ntracks 0\nlayers auto\nooooo\nooooo\nooooo\nooooo\nooooo\n' >"$dir/full.txt"
for algo in flow decircle; do
  expect 0 "$algo" "$main" -i "$dir/full.txt" -a "$algo" --no-window -p "$dir/$algo.routes"
  has "$algo.out" "Layer 1: 16 balls, length = 16.000000"
  has "$algo.out" "Layer 2: 8 balls, length = 16.000000"
  has "$algo.out" "Layer 3: 1 ball, length = 3.000000"
  has "$algo.out" "Finished, layers = 3, cost = "
  has "$algo.out" "Lower bound: 2 layers (ring x 1..5, y 1..5: 21 balls, 12 points)"
  grep -q "The fewest layers" "$dir/$algo.out" && fail "$algo: a bound of 2 claims 3 layers are the fewest"
  # Read back: checked layer by layer, its length as solved.
  expect 0 "$algo-load" "$main" -i "$dir/$algo.routes" --no-window
  cost=$(sed -n 's/.*Finished, layers = 3, cost = \([0-9]*\)\..*/\1/p' "$dir/$algo.out")
  [ "$(head -1 "$dir/$algo-load.out")" = "$cost" ] || fail "$algo: loaded length $(head -1 "$dir/$algo-load.out"), solved $cost"
done
has flow.routes "layer 3"
has flow.routes "layers auto"

# 3 x 3: the bound and the count agree.
printf 'balls\ntracks 0\nlayers auto\nooo\nooo\nooo\n' >"$dir/three.txt"
expect 0 three "$main" -i "$dir/three.txt" --no-window
has three.out "The fewest layers: 2"

# Two layers only: the centre is left over, by name.
sed 's/layers auto/layers 2/' "$dir/full.txt" >"$dir/two.txt"
expect 3 two "$main" -i "$dir/two.txt" --no-window -p "$dir/two.routes"
has two.out "Not escaped: 1 ball"
has two.err "ball C3 does not escape on 2 layers at interval 1"
has two.routes "unescaped C3"
# Its check names the ball again, and the status says so as the solve's did.
expect 3 two-load "$main" -i "$dir/two.routes" --no-window
has two-load.err "ball C3 did not escape"
has two-load.err "1 of 25 signal balls did not escape"

# No interval: the first layer's solver searches for one, and the route
# file says it.
printf 'balls\nlayers auto\noogo\nogoo\n' >"$dir/searched.txt"
expect 0 searched "$main" -i "$dir/searched.txt" --no-window -p "$dir/searched.routes"
has searched.out "Finished, layers = 1, cost = "
has searched.routes "interval "
expect 0 searched-load "$main" -i "$dir/searched.routes" --no-window

# Faults of a layered route file. The centre's route, (3,3) to (0,3), moved
# up to layer 2 passes the point of C2, which escapes there, and shares
# C2's route; moved up to layer 1 it passes the via of C2 and the point of
# C1, and shares C1's route. A route dropped leaves its ball with neither
# a route nor an unescaped line; a third layer where the map allows two.
grep -v '^layer 3$' "$dir/flow.routes" >"$dir/moved.routes"
expect 3 moved "$main" -i "$dir/moved.routes" --no-window
has moved.err "line 52: C3 passes the point of ball C2 on layer 2"
has moved.err "line 52: C3 and line 38: C2 share 3 points on layer 2, the first (2, 3)"
centre=$(sed -n '/^layer 3$/,/^balls$/{/^layer 3$/d;/^balls$/d;p}' "$dir/flow.routes")
awk -v centre="$centre" '/^layer 3$/ {skip = 1; next} /^balls$/ {skip = 0} skip {next} {print} /^layer 1$/ {print centre}' \
  "$dir/flow.routes" >"$dir/top.routes"
expect 3 top "$main" -i "$dir/top.routes" --no-window
has top.err "line 3: C3 passes the via of C2 on layer 1"
has top.err "line 3: C3 passes the point of ball C1 on layer 1"
has top.err "line 9: C1 and line 3: C3 share 2 points on layer 1, the first (1, 3)"
sed '/^input 3 3 /,/^output /d' "$dir/flow.routes" >"$dir/dropped.routes"
expect 3 dropped "$main" -i "$dir/dropped.routes" --no-window
has dropped.err "ball C3 has neither a route nor an unescaped line"
sed 's/^layers auto$/layers 2/' "$dir/flow.routes" >"$dir/limit.routes"
expect 3 limit "$main" -i "$dir/limit.routes" --no-window
has limit.err "line 53: C3 has a route on layer 3, but the map allows 2 layers"
sed 's/^layer 2$/layer 4/' "$dir/flow.routes" >"$dir/order.routes"
expect 2 order "$main" -i "$dir/order.routes" --no-window
has order.err "expected the line \"layer 2\", found \"layer 4\""

# A ball walled in by g pads: no layer routes it, and the route file still
# reads back as layered, written again byte for byte.
printf 'balls\ntracks 0\nlayers 3\n.g.\ngog\n.g.\n' >"$dir/walled.txt"
expect 3 walled "$main" -i "$dir/walled.txt" --no-window -p "$dir/walled.routes"
expect 3 walled-load "$main" -i "$dir/walled.routes" --no-window -p "$dir/walled-again.routes"
has walled-load.err "ball B2 did not escape"
cmp -s "$dir/walled.routes" "$dir/walled-again.routes" || fail "walled: the route file does not read back as written"

# Layer lines a map cannot use: one line naming the file and line, no solve.
n=0
for header in 'tracks 1\nlayers 0' 'tracks 1\nlayers many' 'tracks -1\nlayers 2' 'tracks 1\ninterval 2\nlayers 2'; do
  n=$((n + 1))
  printf 'balls\n%b\noo\n' "$header" >"$dir/bad$n.txt"
  expect 2 "bad$n" "$main" -i "$dir/bad$n.txt" --no-window
  has "bad$n.err" "bad$n.txt\" line"
  grep -q Layer "$dir/bad$n.out" && fail "bad$n: solved"
done

[ $faults -eq 0 ] || exit 1
echo "layered maps solve, load and check as expected"
