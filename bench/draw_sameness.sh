#!/usr/bin/env bash
# Runs two builds of `main` on a table of full arrays and compares every
# output kind byte for byte: the raster pictures (.png, .bmp), the vector
# picture (.svg), the layouts (.gds, .oas, .dxf), the route file, the
# standard output and the exit status. For changes to the drawing code,
# which must leave the outputs of full arrays as they are.
# Prints one line per case; exits 1 on any difference.
#
#   bench/draw_sameness.sh OLD_MAIN NEW_MAIN [CASE...]
#
# A CASE is "ALGO NODE_X NODE_Y [IMG_SIZE]", for example "flow 10 5"; ALGO
# "load" loads the route file of the rule solver's solve (written by the
# old build) instead of solving.
set -u
old=$(realpath "$1") new=$(realpath "$2")
shift 2
cases=("$@")
if [ ${#cases[@]} -eq 0 ]; then
  cases=(
    "rule 1 1" "rule 2 2" "rule 10 5" "rule 3 40" "rule 37 23" "rule 72 72" "rule 120 110 600"
    "flow 1 1" "flow 2 2" "flow 10 5" "flow 24 17" "flow 30 30"
    "decircle 3 3" "decircle 12 20" "decircle 40 35" "rule 300 300 4000" "load 10 5" "load 37 23"
  )
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
kinds=(png bmp svg gds oas dxf)
failed=0
for c in "${cases[@]}"; do
  read -r algo nx ny size <<< "$c"
  differ=""
  for k in "${kinds[@]}"; do
    for build in old new; do
      bin=$old
      [ $build = new ] && bin=$new
      args=(-x "$nx" -y "$ny" -a "$algo" -o "$work/$build.$k" -p "$work/$build.routes" --no-window)
      if [ "$algo" = load ]; then
        [ -e "$work/loaded.txt" ] || env -u DISPLAY "$old" -x "$nx" -y "$ny" -p "$work/loaded.txt" --no-window > /dev/null
        args=(-i "$work/loaded.txt" -o "$work/$build.$k" -p "$work/$build.routes" --no-window)
      fi
      [ -n "$size" ] && args+=(--img-size "$size")
      env -u DISPLAY "$bin" "${args[@]}" > "$work/$build.out" 2> /dev/null
      echo "status $?" >> "$work/$build.out"
    done
    for f in "$k" routes out; do
      cmp -s "$work/old.$f" "$work/new.$f" || differ="$differ $k:$f"
    done
  done
  rm -f "$work/loaded.txt"
  if [ -z "$differ" ]; then
    echo "same      $c"
  else
    echo "DIFFERENT $c:$differ"
    failed=1
  fi
done
exit $failed
