#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite offscreen:
# once as a normal build and once under AddressSanitizer and UBSan.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=${JOBS:-2}

cmake -S . -B build -DCMAKE_BUILD_TYPE=Debug
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j1

if [ "${DRUBO_SKIP_SANITIZE:-0}" != 1 ]; then
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DDRUBO_SANITIZE=ON -DDRUBO_BUILD_BENCH=OFF
  cmake --build build-sanitize -j"$jobs"
  # Qt and fontconfig keep caches until exit; leak reports from them are not ours.
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-sanitize --output-on-failure -j1
fi
