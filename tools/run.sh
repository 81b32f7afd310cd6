#!/bin/sh
# Starts the game from its data folder; until the game exists, the largest program that does.
set -eu
build=$1
if [ -x "$build/game/game" ]; then
  cd "$build/run" && exec "../game/game"
fi
echo "The game is not built yet; nothing else to start."
