#!/usr/bin/env bash
# Runs the tick benchmark on a 1920 x 1080 X display of its own (Xvfb) with a
# window manager (openbox), which full screen needs on X11: both runs, window
# and full screen, in one output.
#   bench/battle/bench_ticks.sh <build dir> [display number]
set -euo pipefail
build=${1:?build dir}
display=:${2:-97}
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
openbox_pid=
cleanup() {
  [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do [ -S "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
DISPLAY=$display openbox >/dev/null 2>&1 &
openbox_pid=$!
sleep 1
DISPLAY=$display QT_QPA_PLATFORM=xcb "$build/bench/battle/bench_ticks"
