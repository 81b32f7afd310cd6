#!/bin/sh
# The game's text libraries text00.lib (English) to text05.lib (Italian), from data/text.
set -eu
build=$1
stage=$2
for n in 00 01 02 03 04 05; do
  "$build/tools/textlib/textlib" "data/text/text$n.txt" "$stage/text$n.lib"
done
