#!/bin/sh
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 60) over a copy of
# its seed corpus. Usage: sh tests/d3dx/fuzz/run.sh [build folder] [seconds]
set -eu
cd "$(dirname "$0")/../../.."
BUILD=${1:-build-fuzz}
SECONDS_EACH=${2:-60}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DFUZZ=ON -DBUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$BUILD" --target d3dx_fuzz_xfile d3dx_fuzz_dds
for target in xfile dds; do
  corpus="$BUILD/fuzz-corpus-$target"
  mkdir -p "$corpus"
  cp tests/d3dx/fuzz/corpus/$target/* "$corpus/"
  "$BUILD/tests/d3dx/fuzz/d3dx_fuzz_$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$corpus"
done
