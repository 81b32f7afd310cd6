#!/bin/sh
# Builds every fuzz target (project_fuzz_target) with clang and libFuzzer, then runs each over a copy
# of its seeds and regression inputs with its dictionary and size limit. Fails on any crash, leak,
# timeout or out-of-memory; the input that did it is left in BUILD/fuzz-artifacts/<name>/.
#
# Usage: sh tests/fuzz/run.sh [build folder] [seconds per target]
#   seconds per target: default FUZZ_BUDGET (420) seconds shared by all targets, FUZZ_JOBS at a time
#   FUZZ_JOBS     targets run side by side (default 2)
#   FUZZ_TARGETS  names of the targets to run (default all), e.g. FUZZ_TARGETS="wave tga"
#   FUZZ_SEED     libFuzzer's random seed (default 1, so a short run repeats what an earlier run of
#                 the same length found; 0 draws a new seed each run)
set -eu
cd "$(dirname "$0")/../.."
BUILD=${1:-build-fuzz}
SECONDS_EACH=${2:-}
JOBS=${FUZZ_JOBS:-2}
BUDGET=${FUZZ_BUDGET:-420}
SEED=${FUZZ_SEED:-1}

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DFUZZ=ON -DBUILD_BENCHMARKS=OFF >/dev/null

names=${FUZZ_TARGETS:-$(cd "$BUILD/fuzz-targets" && ls | sed 's/\.env$//')}
count=0
executables=""
for name in $names; do
  . "$BUILD/fuzz-targets/$name.env"
  executables="$executables $FUZZ_TARGET"
  count=$((count + 1))
done
[ "$count" -gt 0 ] || { echo "no fuzz targets"; exit 1; }
cmake --build "$BUILD" --target $executables

if [ -z "$SECONDS_EACH" ]; then
  SECONDS_EACH=$((BUDGET * JOBS / count))
  [ "$SECONDS_EACH" -le 60 ] || SECONDS_EACH=60
  [ "$SECONDS_EACH" -ge 5 ] || SECONDS_EACH=5
fi
echo "fuzzing $count targets for $SECONDS_EACH s each, $JOBS at a time"

# Headless like the test programs: no window system, no sound card.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
mkdir -p "$BUILD/fuzz-logs" "$BUILD/fuzz-config"
export XDG_CONFIG_HOME="$PWD/$BUILD/fuzz-config"

# run_target NAME: one libFuzzer run; its output goes to fuzz-logs/NAME.log.
run_target() {
  . "$BUILD/fuzz-targets/$1.env"
  corpus="$BUILD/fuzz-corpus/$1"
  artifacts="$BUILD/fuzz-artifacts/$1"
  mkdir -p "$corpus" "$artifacts"
  for folder in $FUZZ_INPUTS; do
    if [ -d "$folder" ]; then find "$folder" -maxdepth 1 -type f -exec cp {} "$corpus/" \;; fi
  done
  dict=""
  [ -z "$FUZZ_DICT" ] || dict="-dict=$FUZZ_DICT"
  # Each target runs in a scratch folder of its own: some readers write or look for files there.
  work="$BUILD/fuzz-work/$1"
  mkdir -p "$work"
  top=$PWD
  (cd "$work" && "$FUZZ_EXE" -seed="$SEED" -max_total_time="$SECONDS_EACH" -max_len="$FUZZ_MAX_LEN" $dict -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$top/$artifacts/" "$top/$corpus") \
    >"$BUILD/fuzz-logs/$1.log" 2>&1
}

failed=""
running=""
finish_batch() {
  for entry in $running; do
    name=${entry%:*}
    if wait "${entry#*:}"; then
      echo "fuzz $name: $(grep -a 'stat::number_of_executed_units' "$BUILD/fuzz-logs/$name.log" | sed 's/.*: *//') runs, ok"
    else
      echo "fuzz $name: FAILED (log $BUILD/fuzz-logs/$name.log, input in $BUILD/fuzz-artifacts/$name/)"
      tail -n 40 "$BUILD/fuzz-logs/$name.log"
      failed="$failed $name"
    fi
  done
  running=""
}
started=0
for name in $names; do
  run_target "$name" &
  running="$running $name:$!"
  started=$((started + 1))
  [ $((started % JOBS)) -ne 0 ] || finish_batch
done
finish_batch

if [ -n "$failed" ]; then
  echo "fuzz targets failed:$failed"
  echo "Mend the reader, then keep each crashing input in the target's regressions/<name>/ folder."
  exit 1
fi
