#!/bin/bash
# The outputs of full arrays stay byte for byte as they were: the SHA-256
# of each output of a few solves, against the table written by the build
# before ball maps were drawn (full_array_outputs.sha256). The kinds whose
# bytes depend on no library's version: the route file, the BMP picture,
# the SVG picture, the GDSII and DXF layouts.
#   full_array_outputs.sh MAIN TABLE          checks
#   full_array_outputs.sh MAIN TABLE --write  writes the table
set -u
main=$(realpath "$1") table=$2 write=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cases=("rule 10 5" "rule 37 23" "rule 3 40" "flow 12 9" "decircle 7 4" "rule 1 1")
: > "$work/table"
for c in "${cases[@]}"; do
  read -r algo nx ny <<< "$c"
  for k in bmp svg gds dxf; do
    env -u DISPLAY "$main" -x "$nx" -y "$ny" -a "$algo" -o "$work/out.$k" -p "$work/routes.txt" --img-size 900 \
      --no-window > /dev/null 2>&1 || { echo "FAIL: $c $k: status $?"; exit 1; }
    echo "$algo $nx $ny $k $(sha256sum < "$work/out.$k" | cut -c1-64)" >> "$work/table"
  done
  echo "$algo $nx $ny routes $(sha256sum < "$work/routes.txt" | cut -c1-64)" >> "$work/table"
done
if [ "$write" = --write ]; then
  cp "$work/table" "$table"
  exit 0
fi
diff "$table" "$work/table" > "$work/diff" || { echo "FAIL: outputs changed:"; cat "$work/diff"; exit 1; }
echo "$(wc -l < "$table") outputs of full arrays as they were"
