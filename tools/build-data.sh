#!/bin/sh
# Builds the game's data set into $1/run: generated assets, then the package "vardle.vrd".
set -eu
build=$1
out="$build/run"
mkdir -p "$out"
if [ -x "$build/tools/pack/pack" ] && [ -d data ]; then
  "$build/tools/pack/pack" data "$out/vardle.vrd"
fi
if [ -x "$build/launcher/Orvik" ]; then cp "$build/launcher/Orvik" "$out/"; fi
