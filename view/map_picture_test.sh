#!/bin/bash
# The pictures of ball maps (map_picture_check says what is checked): g
# balls in their own grey, nothing where no ball is, and the routes of a
# layered map in their board layers' colours; in the raster picture exactly,
# and in the vector picture as rsvg-convert renders it, which agrees with
# the raster (render_agreement) and is well-formed XML.
# Usage: map_picture_test.sh MAP_OUTPUTS MAP_PICTURE_CHECK RENDER_AGREEMENT
set -u
outputs=$(realpath "$1") check=$(realpath "$2") agree=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }
for c in rules unitless layered; do
  "$outputs" "$c" . 2> "$c.err" || fail "$c: $(cat "$c.err")"
  "$check" "$c.expect" "$c.png" 0 || fail "$c: the raster picture"
  xmllint --noout "$c.svg" || fail "$c: not well-formed XML"
  rsvg-convert -b white -o "$c-rendered.png" "$c.svg" || fail "$c: rsvg-convert failed"
  "$check" "$c.expect" "$c-rendered.png" 40 || fail "$c: the vector picture as rendered"
  "$agree" "$c.png" "$c-rendered.png" > "$c.agree" || fail "$c: rendering disagrees with the raster: $(cat "$c.agree")"
  grep -q "^ball that needs no route: [1-9]" "$c.agree" || fail "$c: no g ball compared"
done
# The check finds faults: a g ball said to be missing, a route said to be
# on another layer.
sed '0,/^ball \(.*\) g /s/^ball \(.*\) g /ball \1 . /' rules.expect > missing.expect
"$check" missing.expect rules.png 0 2> /dev/null && fail "a g ball passed for no ball"
sed '0,/^route \([^ ]*\) 2 /s/^route \([^ ]*\) 2 /route \1 1 /' layered.expect > relayered.expect
"$check" relayered.expect layered.png 0 2> /dev/null && fail "a route passed on another layer"
echo "map pictures show their balls and layers"
