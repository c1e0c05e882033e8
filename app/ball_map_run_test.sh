#!/usr/bin/env bash
# Ball maps and pin tables given with -i, as a user runs them: a full map
# gives exactly the outputs of -x/-y with every solver; a map with its own
# interval names the balls that cannot escape there (status 3) and its
# route file lists them, which its check names again (status 3); the route
# file checks back by ball name, and each fault planted in it is named; the
# rule-based solver and counts that disagree with the map are refused with
# status 1.
#
#   app/ball_map_run_test.sh MAIN
set -u
main=$(realpath "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# expect STATUS DESCRIPTION -- COMMAND...: runs it, keeping out.txt and err.txt.
expect() {
  local want=$1 what=$2
  shift 3
  "$@" >out.txt 2>err.txt
  local got=$?
  [ "$got" -eq "$want" ] || fail "$what: status $got, expected $want; stderr: $(head -c 300 err.txt)"
}
# has FILE TEXT DESCRIPTION: FILE holds the line TEXT.
has() { grep -qxF -- "$2" "$1" || fail "$3: no line \"$2\" in $1: $(head -c 300 "$1")"; }

# A full map: exactly -x/-y's standard output and route file, every solver.
printf 'balls\n# a full array\nooooooo\nooooooo\nooooooo\nooooooo\nooooooo\nooooooo\n' >full.txt
for algo in rule flow decircle; do
  expect 0 "full map, $algo" -- "$main" -i full.txt -a "$algo" --no-window -p map_routes.txt
  mv out.txt map_out.txt
  expect 0 "-x 7 -y 6, $algo" -- "$main" -x 7 -y 6 -a "$algo" --no-window -p array_routes.txt
  cmp -s map_out.txt out.txt || fail "full map, $algo: standard output differs from -x/-y"
  cmp -s map_routes.txt array_routes.txt || fail "full map, $algo: route file differs from -x/-y"
done
expect 0 "full map, default solver" -- "$main" -i full.txt --no-window
has out.txt "Using rule-based backend to compute." "full map, default solver"

# A map searched for its interval: flow by default, its probes, every
# signal ball routed; the route file checks back.
printf 'balls\nooooo\nogogo\noo.oo\nogogo\nooooo\n' >holes.txt
expect 0 "searched map" -- "$main" -i holes.txt --no-window -p holes_routes.txt
has out.txt "Using network flow backend to compute." "searched map"
grep -q $'^Checking 7x7...\rChecked 7x7, flow = 16$' out.txt || fail "searched map: no probe line: $(cat out.txt)"
has out.txt "Found grid size 13x13." "searched map"
tail -n 6 holes_routes.txt | cmp -s - <(tail -n +1 holes.txt) || fail "searched map: route file does not end with the map"
expect 0 "its route file checked" -- "$main" -i holes_routes.txt --no-window
[ -s err.txt ] && fail "its route file checked: $(cat err.txt)"

# The map's own interval, too small for every ball: the others are named.
printf 'balls\ninterval 1\nooooo\nogogo\noo.oo\nogogo\nooooo\n' >tight.txt
for algo in flow decircle; do
  expect 3 "interval 1, $algo" -- "$main" -i tight.txt -a "$algo" --no-window -p tight_routes.txt
  grep -q "^Checking" out.txt && fail "interval 1, $algo: probes a given interval"
  has out.txt "Found grid size 7x7." "interval 1, $algo"
  for ball in B3 C2 C4 D3; do
    has err.txt "ball $ball does not escape at interval 1" "interval 1, $algo"
    has tight_routes.txt "unescaped $ball" "interval 1, $algo"
  done
  has err.txt "4 of 20 signal balls do not escape" "interval 1, $algo"
  [ "$(grep -c '^unescaped' tight_routes.txt)" -eq 4 ] || fail "interval 1, $algo: unescaped lines"
done
# Its check names them again, one line each, with the solve's status.
expect 3 "interval 1's route file checked" -- "$main" -i tight_routes.txt --no-window
for ball in B3 C2 C4 D3; do has err.txt "ball $ball did not escape" "interval 1's route file checked"; done
has err.txt "4 of 20 signal balls did not escape" "interval 1's route file checked"
[ "$(grep -c '^ball .* did not escape$' err.txt)" -eq 4 ] || fail "interval 1's route file checked: $(cat err.txt)"

# Faults planted in a checked route file, each named by ball: status 3.
routes_end=$(grep -n '^balls$' holes_routes.txt | cut -d: -f1)
head -n $((routes_end - 1)) holes_routes.txt >routes_only.txt
tail -n +"$routes_end" holes_routes.txt >map_only.txt
plant() {  # plant NAME EXPECTED-TEXT ROUTES... : the routes added before the map
  local name=$1 text=$2
  shift 2
  { cat routes_only.txt; printf '%s\n' "$@"; cat map_only.txt; } >"$name.txt"
  expect 3 "planted $name" -- "$main" -i "$name.txt" --no-window
  grep -qF -- "$text" err.txt || fail "planted $name: no \"$text\" in: $(cat err.txt)"
}
plant g_start "B2, a ball that needs no route" "input 4 4 0.25 4 4 2 4" "output 0 4 0.25 0 4 2 4"
plant no_ball "C3, a position without a ball" "input 6 6 0.25 6 6 6 3" "output 6 0 0.25 6 0 6 3"
plant second "a second route of ball A1" "input 2 2 0.25 2 2 1 2" "output 0 2 0.25 0 2 1 2"
{ grep -v '^unescaped C2$' tight_routes.txt; } >lost.txt
expect 3 "an unescaped line dropped" -- "$main" -i lost.txt --no-window
has err.txt "ball C2 has neither a route nor an unescaped line" "an unescaped line dropped"
# A route through another ball's point: A1's route rerouted across A2.
awk '/^input 2 2 0.25/ && !done {print "input 2 2 0.25 2 2 4 2"; print "line 4 2 6 2 6 1"; print "output 6 0 0.25 6 0 6 1"; skip = 1; done = 1; next}
     skip && /^output/ {skip = 0; next}
     skip {next}
     {print}' holes_routes.txt >through.txt
expect 3 "a route through a ball" -- "$main" -i through.txt --no-window
grep -qF "the route of A1 passes the point of ball A2" err.txt || fail "a route through a ball: $(cat err.txt)"

# A pin table: power and ground balls need no route.
printf 'Ball,Net\nA1,D0\nA2,GND\nA3,D1\nB1,VCC\nB2,D2\nB3,VSS\nC1,D3\nC2,NC\nC3,D4\n' >table.csv
expect 0 "pin table" -- "$main" -i table.csv --no-window -p table_routes.txt
has out.txt "Using network flow backend to compute." "pin table"
[ "$(grep -c '^input' table_routes.txt)" -eq 5 ] || fail "pin table: not 5 routes"

# Refusals: one line, status 1, no route file.
expect 1 "-a rule on a map" -- "$main" -i holes.txt -a rule --no-window -p refused.txt
[ "$(wc -l <err.txt)" -eq 1 ] && grep -q flow err.txt && grep -q decircle err.txt ||
  fail "-a rule on a map: $(cat err.txt)"
[ -e refused.txt ] && fail "-a rule on a map: a route file was written"
cp holes.txt overwritten.txt
expect 1 "a route file over the map read" -- "$main" -i overwritten.txt -p overwritten.txt --no-window
has err.txt "route file overwritten.txt would overwrite the ball map overwritten.txt" "a route file over the map read"
cmp -s overwritten.txt holes.txt || fail "a route file over the map read: the map changed"
expect 1 "-x/-y against the map" -- "$main" -i holes.txt -x 5 -y 4 --no-window
has err.txt 'the command line'"'"'s 5x4 array does not match the 5x5 ball map of "holes.txt"' "-x/-y against the map"
expect 0 "-x/-y that agree" -- "$main" -i holes.txt -x 5 --no-window
expect 2 "-x/-y against a map's route file" -- "$main" -i holes_routes.txt -x 4 --no-window
grep -qF "not of the 4x4 array the command line names" err.txt || fail "-x/-y against a map's route file: $(cat err.txt)"

# A map past the interval table whose every grid is too large to model is
# refused before the full array's rule solve, not after minutes of it.
awk 'BEGIN {print "balls"; row = sprintf("%1999s", ""); gsub(/ /, "o", row); for (j = 0; j < 2000; ++j) print row "g"}' >big.txt
expect 2 "a map too large for any grid" -- "$main" -i big.txt --no-window -p big_routes.txt
grep -qF "is too large" err.txt || fail "a map too large for any grid: $(cat err.txt)"
[ -e big_routes.txt ] && fail "a map too large for any grid: a route file was written"

[ "$failures" -eq 0 ] && echo "all cases passed"
exit $((failures > 0))
