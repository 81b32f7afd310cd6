#!/bin/sh
# Builds the game's data set into $1/run: generated assets, then the package "vardle.vrd".
set -eu
build=$1
out="$build/run"
mkdir -p "$out"
# The demo's sounds and settings, in a folder of their own so they never mix with the game's.
if [ -x "$build/tools/demo/demo_sounds" ]; then
  mkdir -p "$out/demo"
  "$build/tools/demo/demo_sounds" "$out/demo"
  cp tools/demo/data/sfx.txt "$out/demo/sfx.txt"
  [ -f "$out/demo/config.txt" ] || cp tools/demo/data/config.txt "$out/demo/config.txt"
fi
if [ -x "$build/tools/pack/pack" ] && [ -d data ]; then
  "$build/tools/pack/pack" data "$out/vardle.vrd"
fi
if [ -x "$build/launcher/Orvik" ]; then cp "$build/launcher/Orvik" "$out/"; fi
