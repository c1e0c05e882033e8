#!/bin/bash
# The folders' layers: no folder includes one above it (app/ on top; then
# window/, layout/, output/ and layers/, which routes layer by layer with a
# solver below it; then view/, flow/, rule/ and input/; model/ at the
# bottom), folders of one layer do not include each other (flow/ and
# rule/ meet only through the solver interface in model/), and no product
# code includes testing/. Tests may include testing/, and fuzz targets a
# folder of their own layer.
# The libraries keep to the same layers in what they link, read from the
# CMakeLists: a folder's library links only libraries of folders below it
# (so a solver's library, flow/'s or rule/'s, links model/ and no other
# solver), never testing/'s; an executable (a test, a tool, the program)
# links none above its folder.
# Usage: include_layers_test.sh SOURCE_DIR
set -u
cd "$1" || exit 1
layer() {
  case $1 in
    app) echo 4 ;;
    window | layout | output | layers) echo 3 ;;
    view | flow | rule | input) echo 2 ;;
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

# "KIND NAME FOLDER" for every library and executable the CMakeLists define;
# each file is read as one line, so that a call may span several.
cmake_files=$(git ls-files '*CMakeLists.txt' 2>/dev/null || find . -name CMakeLists.txt | sed 's|^\./||')
targets=$(for f in $cmake_files; do
  dir=$(dirname "$f")
  tr '\n' ' ' <"$f" | grep -o 'add_\(library\|executable\)( *[A-Za-z0-9_]*' |
    sed "s/^add_\([a-z]*\)( */\1 /; s|\$| ${dir%%/*}|"
done)
folder_of() { echo "$targets" | awk -v t="$1" '$2 == t { print $3; exit }'; }
kind_of() { echo "$targets" | awk -v t="$1" '$2 == t { print $1; exit }'; }
links=0
for f in $cmake_files; do
  while read -r target linked; do
    folder=$(folder_of "$target")
    [ -n "$folder" ] || continue
    own=$(layer "$folder")
    [ "$own" -eq 0 ] && continue
    kind=$(kind_of "$target")
    for lib in $linked; do
      theirs_folder=$(folder_of "$lib")
      [ -n "$theirs_folder" ] || continue  # not one of ours
      links=$((links + 1))
      [ "$theirs_folder" = "$folder" ] && continue
      if [ "$theirs_folder" = testing ]; then
        [ "$kind" = executable ] && continue
        echo "$f: library $target links testing/'s $lib"
        faults=$((faults + 1))
        continue
      fi
      theirs=$(layer "$theirs_folder")
      if [ "$theirs" -gt "$own" ] || { [ "$theirs" -eq "$own" ] && [ "$kind" = library ]; }; then
        echo "$f: $kind $target ($folder/) links $lib ($theirs_folder/)"
        faults=$((faults + 1))
      fi
    done
  done < <(tr '\n' ' ' <"$f" | grep -o 'target_link_libraries([^)]*)' |
    sed 's/^target_link_libraries( *//; s/)$//; s/\b\(PUBLIC\|PRIVATE\|INTERFACE\)\b//g')
done
[ $links -gt 0 ] || { echo "no links of our libraries found in the CMakeLists"; exit 1; }
[ $faults -eq 0 ] || exit 1
echo "every include and every link keeps to the layers ($links links)"
