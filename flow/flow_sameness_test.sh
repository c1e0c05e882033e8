#!/bin/bash
# The flow solvers' outputs against digests that the build before the
# solver's rewrite gave: standard output (with --show-step, every step's
# cost line), the route file and the picture, byte for byte, for a handful
# of arrays (the examples, thin arrays inside and past the interval table).
# Usage: flow_sameness_test.sh MAIN TABLE [--write]
#   --write prints the table's lines for MAIN instead of checking them.
# Table lines: ALGO NXxNY plain|step STDOUT-MD5 ROUTE-FILE-MD5 PICTURE-MD5
set -euo pipefail
main=$(realpath "$1") table=$2 mode=${3:-check}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0 checked=0
while read -r algo size kind out_md5 routes_md5 png_md5; do
  case $algo in '' | '#'*) continue ;; esac
  x=${size%x*} y=${size#*x}
  flags=(--no-window)
  [ "$kind" = step ] && flags+=(--show-step -d 1)
  # No display: the steps print their cost lines without windows.
  (cd "$work" && env -u DISPLAY "$main" -a "$algo" -x "$x" -y "$y" -p routes.txt -o picture.png \
    --img-size 300 "${flags[@]}" > out.txt 2> err.txt) || {
    echo "FAIL $algo $size $kind: exit status $?"
    cat "$work/err.txt"
    failed=1
    continue
  }
  got_out=$(md5sum < "$work/out.txt" | cut -d' ' -f1)
  got_routes=$(md5sum < "$work/routes.txt" | cut -d' ' -f1)
  got_png=$(md5sum < "$work/picture.png" | cut -d' ' -f1)
  if [ "$mode" = --write ]; then
    echo "$algo $size $kind $got_out $got_routes $got_png"
    continue
  fi
  checked=$((checked + 1))
  if [ "$got_out" != "$out_md5" ] || [ "$got_routes" != "$routes_md5" ] || [ "$got_png" != "$png_md5" ]; then
    echo "FAIL $algo $size $kind: standard output $got_out (want $out_md5)," \
      "route file $got_routes (want $routes_md5), picture $got_png (want $png_md5)"
    tr '\r' '\n' < "$work/out.txt" | head -20
    failed=1
  fi
done < "$table"
[ "$mode" = --write ] && exit 0
[ "$checked" -gt 0 ] || { echo "no sizes checked"; exit 1; }
echo "$checked runs checked"
exit $failed
