#!/bin/bash
# Sizes past the interval table, solved by the built program: standard output
# (every "Checking" probe line and its result, the quadrant lines, the
# summary) and the route file must have the digests listed in the table,
# which a build before the search's changes gave.
# Usage: search_sameness_test.sh MAIN TABLE [long]
#   Without `long`, the table's quick sizes; with it, those marked long.
# Table lines: NxM STDOUT-MD5 ROUTE-FILE-MD5 [long]
set -euo pipefail
main=$1 table=$2 want=${3:-quick}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0 checked=0
while read -r size out_md5 routes_md5 label; do
  case $size in '' | '#'*) continue ;; esac
  [ "${label:-quick}" = "$want" ] || continue
  x=${size%x*} y=${size#*x}
  # The route file goes through a pipe: the large ones never touch the disk.
  mkfifo "$work/routes"
  md5sum < "$work/routes" > "$work/routes.md5" &
  reader=$!
  "$main" -x "$x" -y "$y" -p "$work/routes" --no-window > "$work/out.txt"
  wait "$reader"
  rm "$work/routes"
  got_out=$(md5sum < "$work/out.txt" | cut -d' ' -f1)
  got_routes=$(cut -d' ' -f1 "$work/routes.md5")
  checked=$((checked + 1))
  if [ "$got_out" != "$out_md5" ] || [ "$got_routes" != "$routes_md5" ]; then
    echo "FAIL $size: standard output $got_out (want $out_md5), route file $got_routes (want $routes_md5)"
    cat "$work/out.txt"
    failed=1
  fi
done < "$table"
[ "$checked" -gt 0 ] || { echo "no sizes checked"; exit 1; }
echo "$checked sizes checked"
exit $failed
