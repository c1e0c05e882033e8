#!/bin/bash
# The folders' layers: no folder includes one above it (app/ on top; then
# window/, layout/ and output/; then view/, flow/, rule/, input/ and
# layers/; model/ at the bottom), folders of one layer do not include each other (flow/ and
# rule/ meet only through the solver interface in model/), and no product
# code includes testing/. Tests may include testing/, and fuzz targets a
# folder of their own layer.
# Usage: include_layers_test.sh SOURCE_DIR
set -u
cd "$1" || exit 1
layer() {
  case $1 in
    app) echo 4 ;;
    window | layout | output) echo 3 ;;
    view | flow | rule | input | layers) echo 2 ;;
    model) echo 1 ;;
    *) echo 0 ;;
  esac
}
faults=0
for file in $(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||'); do
  folder=${file%%/*}
  own=$(layer "$folder")
  [ "$own" -eq 0 ] && continue
  case $file in
    *_test.cpp | *_fuzz.cpp | *test_util*) test=1 ;;
    *) test=0 ;;
  esac
  for included in $(sed -n 's|^#include "\([a-z_]*\)/.*|\1|p' "$file" | sort -u); do
    [ "$included" = "$folder" ] && continue
    if [ "$included" = testing ]; then
      [ $test -eq 1 ] && continue
      echo "$file: product code includes testing/"
      faults=$((faults + 1))
      continue
    fi
    theirs=$(layer "$included")
    if [ "$theirs" -gt "$own" ] || { [ "$theirs" -eq "$own" ] && [ $test -eq 0 ]; }; then
      echo "$file ($folder/) includes $included/"
      faults=$((faults + 1))
    fi
  done
done
[ $faults -eq 0 ] || exit 1
echo "every include keeps to the layers"
