#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. The game keeps its
# slot list (drubo.ini) and settings in ~/.local/share/drubo-for-win/; its
# first run there puts the three sample question files in slots 0 to 2,
# switched on, and what the player chooses afterwards is remembered.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Debug
cmake --build "$root/build" -j"${JOBS:-2}" --target drubo

# Sound needs a PulseAudio server; start one for this user when none runs.
if command -v pulseaudio >/dev/null && ! pulseaudio --check 2>/dev/null; then
  pulseaudio --start --exit-idle-time=-1 >/dev/null 2>&1 || true
fi

# Started in its own data folder, so that a drubo.ini lying in the folder
# the script was called from (a portable copy's) is not taken instead.
data="${XDG_DATA_HOME:-$HOME/.local/share}/drubo-for-win"
mkdir -p "$data"
cd "$data"
exec "$root/build/drubo" "$@"
