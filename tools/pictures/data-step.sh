#!/bin/sh
# The game's 2D pictures: image sets, cursor and end screens, drawn from data/pictures.
set -eu
build=$1
stage=$2
"$build/tools/pictures/pictures" data/pictures/pictures.txt /usr/share/fonts/truetype/dejavu "$stage" "$build/previews/pictures"
