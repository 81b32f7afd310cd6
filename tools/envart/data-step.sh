#!/bin/sh
# The outdoor environment's files stay on disk in RUN/environment: the game never loads them;
# the environment viewer and its proofs do.
set -eu
build=$1
run=$3
"$build/tools/envart/envart" data/environment "$run/environment"
