#!/bin/sh
# Starts the game from its data folder.
set -eu
build=$1
if [ -x "$build/game/app/game" ]; then
  cd "$build/run" && exec "../game/app/game"
fi
echo "The game is not built yet; nothing to start."
