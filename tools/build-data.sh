#!/bin/sh
# Builds the game's data set into $1/run. Every tool folder with a "data-step.sh" runs it, in name
# order, as: sh data-step.sh BUILD STAGE RUN. A step writes what the game reads from the package
# into STAGE (named by path with `/`, packed as `\`), and what must stay on disk straight into RUN.
# Then STAGE becomes the data package "vardle.vrd".
set -eu
build=$1
out="$build/run"
stage="$build/data-stage"
rm -rf "$stage"
mkdir -p "$out" "$stage"
for step in tools/*/data-step.sh; do
  [ -f "$step" ] || continue
  sh "$step" "$build" "$stage" "$out"
done
"$build/tools/pack/pack" "$stage" "$out/vardle.vrd"
if [ -x "$build/launcher/Orvik" ]; then cp "$build/launcher/Orvik" "$out/"; fi
