#!/bin/sh
# Builds the question library's fuzz targets with clang in build-fuzz and
# runs one of them for a while on one core.
#   tools/fuzz.sh quizfile|slotlist [seconds]      (default 300)
# New inputs go to build-fuzz/corpus-<target>; the seeds in the repository
# are only read.
set -eu
target=${1:?usage: tools/fuzz.sh quizfile|slotlist [seconds]}
seconds=${2:-300}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DDRUBO_FUZZ=ON -DDRUBO_FUZZ_ONLY=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target "fuzz_$target"
mkdir -p "$build/corpus-$target"
cd "$build"
exec "$build/library/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=4096 \
  "$build/corpus-$target" "$root/library/fuzz/corpus/$target"
