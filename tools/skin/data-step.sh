#!/bin/sh
# The GUI's skin: style textures, style files and "Tavik_Public.hpp", drawn from data/gui/skin.txt.
set -eu
build=$1
stage=$2
"$build/tools/skin/skin" data/gui/skin.txt /usr/share/fonts/truetype/dejavu "$stage" "$build/previews/gui"
