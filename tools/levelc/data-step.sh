#!/bin/sh
# The element definitions and the built-in levels, compiled from data/elements.txt and data/levels.
set -eu
build=$1
stage=$2
"$build/tools/levelc/levelc" data/elements.txt data/levels "$stage"
