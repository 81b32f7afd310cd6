#!/bin/sh
# The game's default settings, on disk beside the game; a player's own file is kept.
set -eu
out=$3
[ -f "$out/config.txt" ] || cp data/config.txt "$out/config.txt"
