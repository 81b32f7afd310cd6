#!/bin/sh
# Starts the game from its data folder; until the game exists, the framework demo in its own folder.
set -eu
build=$1
if [ -x "$build/game/game" ]; then
  cd "$build/run" && exec "../game/game"
fi
if [ -x "$build/tools/demo/demo" ]; then
  echo "The game is not built yet: starting the framework demo (window, sound, music; Escape ends it)."
  cd "$build/run/demo" && exec ../../tools/demo/demo
fi
echo "The game is not built yet; nothing else to start."
