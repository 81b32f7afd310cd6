#!/bin/sh
# The level editor's files: the built-in levels in the name form as "levels\NNN.dat" on disk (the
# editor reads and saves them there, never in the package). Compiles the levels into a scratch
# folder of its own, so it does not depend on the order of the data steps.
set -eu
build=$1
run=$3
scratch="$build/editorlevels-stage"
rm -rf "$scratch"
"$build/tools/levelc/levelc" data/elements.txt data/levels "$scratch"
"$build/tools/editorlevels/editorlevels" "$scratch" "$run"
