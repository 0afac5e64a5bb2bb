#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and be tested.
# Safe to run again: it only installs what is missing.
set -euo pipefail
packages=(
  g++ make cmake pkg-config
  qt6-base-dev qt6-multimedia-dev
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-kouzan-mouhitsu
  pulseaudio gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libsdl2-mixer-dev
  pulseaudio-utils sox
  qt6-translations-l10n
  qt6-websockets-dev qt6-httpserver-dev libqrencode-dev
  chromium chromium-driver python3-selenium
  xvfb openbox
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
