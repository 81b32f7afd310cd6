#!/bin/sh
# The world's art: every model, animation, texture, particle description and sound the world
# loads, generated into the data package from data/world; the background tune stays on disk.
set -eu
build=$1
stage=$2
run=$3
"$build/tools/worldart/worldart" data/world "$stage" "$run"
