#!/bin/sh
# The demo's sounds and settings, in a folder of their own so they never mix with the game's.
set -eu
build=$1
out=$3
mkdir -p "$out/demo"
"$build/tools/demo/demo_sounds" "$out/demo"
cp tools/demo/data/sfx.txt "$out/demo/sfx.txt"
[ -f "$out/demo/config.txt" ] || cp tools/demo/data/config.txt "$out/demo/config.txt"
