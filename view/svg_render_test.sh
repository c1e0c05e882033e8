#!/bin/bash
# The vector picture checked by tools no one here wrote: xmllint parses it,
# rsvg-convert renders it at 1:1, and the rendering agrees in colour with
# the raster picture of the same run (render_agreement). Its routes, read
# back, are those of the route file of the same run (svg_route_check). Two
# runs give the same bytes, and a 100 x 100 solve renders. An image size
# far past the raster's pixel limit is accepted. The README's picture is
# what its command makes.
# Usage: svg_render_test.sh MAIN RENDER_AGREEMENT README_PICTURE ROUTE_CHECK
set -u
main=$1
agree=$2
readme_picture=$3
route_check=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }

check_run() {  # name, then the solve's arguments
  local name=$1; shift
  env -u DISPLAY "$main" "$@" -o "$name.svg" -p "$name-routes.txt" --no-window > "$name.out" 2> "$name.err" ||
    fail "$name: status $? $(cat "$name.err")"
  "$route_check" "$name.svg" "$name-routes.txt" || fail "$name: the picture's routes are not the route file's"
  env -u DISPLAY "$main" "$@" -o "$name.png" --no-window > /dev/null 2>&1 || fail "$name: raster run"
  env -u DISPLAY "$main" "$@" -o "$name-again.SVG" --no-window > /dev/null 2>&1 || fail "$name: second run"
  cmp -s "$name.svg" "$name-again.SVG" || fail "$name: two runs gave different bytes"
  xmllint --noout "$name.svg" || fail "$name: not well-formed XML"
  rsvg-convert -b white -o "$name-rendered.png" "$name.svg" || fail "$name: rsvg-convert failed"
}

# Thick lines (cells of 3 pixels and more) on both aspects, all colours.
check_run wide -x 10 -y 5 -a flow --img-size 1200
"$agree" wide.png wide-rendered.png --all-colours || fail "wide: rendering disagrees with the raster"
check_run tall -x 4 -y 7 --img-size 700
"$agree" tall.png tall-rendered.png --all-colours || fail "tall: rendering disagrees with the raster"
# Thin lines and tiny dots: the rendering still agrees where it is flat.
check_run thin -x 30 --img-size 400
"$agree" thin.png thin-rendered.png || fail "thin: rendering disagrees with the raster"
# A large array.
check_run big -x 100
"$agree" big.png big-rendered.png || fail "big: rendering disagrees with the raster"
ls -l big.svg | awk '{print "100 x 100: " $5 " bytes"}'
# The pixel limit is the raster's: 2^31 - 1 pixels a side is no problem for
# the vector picture, and its geometry is that of any other size.
env -u DISPLAY "$main" -x 10 -y 5 -a flow --img-size 2147483647 -o huge.svg -p huge-routes.txt --no-window \
  > /dev/null 2> huge.err || fail "huge: status $? $(cat huge.err)"
[ ! -s huge.err ] || fail "huge: $(cat huge.err)"
xmllint --noout huge.svg || fail "huge: not well-formed XML"
grep -q '<svg [^>]*width="2147483647" height="1171354716"' huge.svg || fail "huge: not the canvas of its --img-size"
"$route_check" huge.svg huge-routes.txt || fail "huge: the picture's routes are not the route file's"
# The command shown in the README.
env -u DISPLAY "$main" -x 10 -y 5 -a flow --img-size 800 -o readme.svg --no-window > /dev/null ||
  fail "the README's command failed"
cmp -s readme.svg "$readme_picture" || fail "the README's picture is not what its command makes"
echo "vector pictures parse, render and agree with the raster"
