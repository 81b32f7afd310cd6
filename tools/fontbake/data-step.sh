#!/bin/sh
# The GUI's fonts: DejaVu (fonts-dejavu-core) baked into font descriptions and page textures.
set -eu
build=$1
stage=$2
"$build/tools/fontbake/fontbake" data/gui/fonts.txt /usr/share/fonts/truetype/dejavu "$stage" "$build/previews/gui"
