#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. The game runs in a
# folder of its own, where it keeps its slot list (drubo.ini): the first run
# puts the three sample question files in slots 0 to 2, switched on; what the
# player chooses afterwards is remembered there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Debug
cmake --build "$root/build" -j"${JOBS:-2}" --target drubo

data="${XDG_DATA_HOME:-$HOME/.local/share}/drubo-for-win"
mkdir -p "$data"
if [ ! -f "$data/drubo.ini" ]; then
  {
    for f in geography history science; do
      printf '1\r\n%s\r\n' "$root/assets/samples/$f.txt"
    done
    for _ in 3 4 5 6 7 8 9; do printf '0\r\n無し\r\n'; done
  } | iconv -f UTF-8 -t CP932 > "$data/drubo.ini.new"
  mv "$data/drubo.ini.new" "$data/drubo.ini"
fi

# Sound needs a PulseAudio server; start one for this user when none runs.
if command -v pulseaudio >/dev/null && ! pulseaudio --check 2>/dev/null; then
  pulseaudio --start --exit-idle-time=-1 >/dev/null 2>&1 || true
fi

cd "$data"
exec "$root/build/drubo" "$@"
