#!/bin/sh
# The `programs` target (what `make run` builds) reaches the package builder and the other
# programs, and not one test or benchmark program. $1: ninja, $2: the build folder.
set -eu
commands=$("$1" -C "$2" -t commands programs)
echo "$commands" | grep -q -- "-o tools/pack/pack" || { echo "programs does not build tools/pack/pack"; exit 1; }
if echo "$commands" | grep -E -- "-o (tests|bench)/"; then
  echo "programs builds the test or benchmark programs above"
  exit 1
fi
