#!/usr/bin/env bash
# Runs two builds of `main` on a table of full arrays, with every output kind,
# and on route files and path lists read back with -i, and compares byte for
# byte: the exit status, standard output and every file the run leaves in its
# folder (the layout or picture, the route file, and nothing else such as a
# temporary file). Standard error is compared too but only reported: its
# status lines and the check's problem lines may change. Then runs
# bench/flow_sameness.sh for the flow solvers' step display and the arrays past
# the interval table (skip it with FULL_SAMENESS_FLOW=0).
# Prints one line per case; exits 1 on any difference that counts.
#
#   bench/full_array_sameness.sh OLD_MAIN NEW_MAIN [CASE...]
#
# A CASE is "ALGO NODE_X NODE_Y", which runs once per output kind with -o and
# -p, or "check ALGO NODE_X NODE_Y", which writes the route file of that solve
# with OLD_MAIN and reads it back with -i, once per output kind, or
# "paths FILE", which reads the path list FILE back the same way, or
# "map ALGO NODE_X NODE_Y", which gives NEW_MAIN the full ball map of that
# array with -i and OLD_MAIN the array itself: standard output, the route
# file and the pictures (.png, .svg) must agree; its layouts are a map's.
set -u
here=$(cd "$(dirname "$0")" && pwd)
old=$(realpath "$1") new=$(realpath "$2")
shift 2
cases=("$@")
if [ ${#cases[@]} -eq 0 ]; then
  cases=(
    # The rule solver, inside the interval table and past it (650 x 9 and 1001 x 3 probe).
    "rule 10 5" "rule 1 7" "rule 3 12" "rule 7 7" "rule 12 9" "rule 2 30" "rule 20 20"
    "rule 100 37" "rule 300 300" "rule 650 9" "rule 1001 3"
    # The flow solvers on the examples, small sizes and a thin array past the table.
    "flow 1 1" "flow 2 2" "flow 3 3" "flow 5 5" "flow 10 5" "flow 6 6" "flow 6 7" "flow 1 30"
    "flow 12 12" "flow 20 20" "flow 30 30" "flow 1 601"
    "decircle 1 1" "decircle 2 2" "decircle 10 5" "decircle 6 7" "decircle 3 12"
    "decircle 17 9" "decircle 30 30" "decircle 2 700"
    # Solutions read back: route files of each solver, and path lists.
    "check rule 10 5" "check rule 1 7" "check rule 100 37" "check flow 6 6" "check decircle 12 9"
    "check rule 1001 3"
    "paths $here/../input/example_paths.txt" "paths crossing"
    # Full ball maps routed as the arrays they are.
    "map rule 10 5" "map rule 1 7" "map rule 37 23" "map flow 6 7" "map flow 12 9" "map decircle 10 5"
    "map decircle 20 20" "map rule 650 9"
  )
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in"
# The README's path list with two crossing 45-degree steps: the check's
# problem lines may change, its status and standard output may not.
printf '(2,2),(1,3),(0,3)\n(2,4),(2,3),(1,2),(1,0)\n(4,2),(6,2)\n(4,4),(5,4),(5,6)\n' \
  >"$work/in/crossing"
kinds=(png svg gds oas dxf)
failed=0

# Runs OLD_MAIN on the array and NEW_MAIN on its full ball map, for each
# picture kind, and adds what differs to $differ.
compare_map() {
  local algo=$1 nx=$2 ny=$3 k build
  { echo balls; for ((j = 0; j < ny; j++)); do printf "%${nx}s\n" "" | tr ' ' o; done; } >"$work/in/map.txt"
  for k in png svg; do
    for build in old new; do
      rm -rf "$work/$build" && mkdir "$work/$build"
      local args=(-a "$algo" -x "$nx" -y "$ny")
      [ $build = new ] && args=(-a "$algo" -i "$work/in/map.txt")
      (cd "$work/$build" && env -u DISPLAY "${!build}" "${args[@]}" -o "out.$k" -p routes.txt --no-window \
        >../$build.out 2>/dev/null </dev/null; echo "status $?" >>../$build.out)
    done
    for f in out.$k routes.txt; do cmp -s "$work/old/$f" "$work/new/$f" || differ="$differ $k:$f"; done
    cmp -s "$work/old.out" "$work/new.out" || differ="$differ $k:stdout/status"
  done
}

# Runs both builds with the same arguments, each in a folder of its own, and
# adds what differs to $differ (counted) and $notes (reported only).
compare_run() {
  local tag=$1
  shift
  for build in old new; do
    local bin=$old
    [ $build = new ] && bin=$new
    rm -rf "$work/$build" && mkdir "$work/$build"
    (cd "$work/$build" && env -u DISPLAY "$bin" "$@" --no-window >../$build.out 2>../$build.err \
      </dev/null; echo "status $?" >>../$build.out)
  done
  cmp -s "$work/old.out" "$work/new.out" || differ="$differ $tag:stdout/status"
  local files
  files=$( (cd "$work/old" && ls -A; cd "$work/new" && ls -A) | sort -u)
  for f in $files; do
    cmp -s "$work/old/$f" "$work/new/$f" || differ="$differ $tag:$f"
  done
  if ! cmp -s "$work/old.err" "$work/new.err"; then
    notes="$notes"$'\n'"  $tag stderr: $(diff "$work/old.err" "$work/new.err" | grep '^[<>]' \
      | head -4 | tr '\n' '|')"
  fi
}

for c in "${cases[@]}"; do
  read -r first a b d <<<"$c"
  differ="" notes=""
  case $first in
    check)
      env -u DISPLAY "$old" -a "$a" -x "$b" -y "$d" -p "$work/in/routes.txt" --no-window \
        >/dev/null 2>&1 </dev/null
      input=$work/in/routes.txt ;;
    paths)
      input=$a
      [ -e "$input" ] || input=$work/in/$a ;;
  esac
  if [ "$first" = map ]; then
    compare_map "$a" "$b" "$d"
  else for k in "${kinds[@]}"; do
    case $first in
      check | paths) compare_run "$k" -i "$input" -o "out.$k" -p routes.txt ;;
      *) compare_run "$k" -a "$first" -x "$a" -y "$b" -o "out.$k" -p routes.txt ;;
    esac
  done; fi
  [ "$first" = check ] || [ "$first" = paths ] && compare_run "no-output" -i "$input"
  if [ -z "$differ" ]; then
    echo "same      $c$notes"
  else
    echo "DIFFERENT $c:$differ$notes"
    failed=1
  fi
done
if [ "${FULL_SAMENESS_FLOW:-1}" != 0 ] && [ $# -eq 0 ]; then
  bash "$here/flow_sameness.sh" "$old" "$new" || failed=1
fi
exit $failed
