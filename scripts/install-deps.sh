#!/usr/bin/env bash
# Installs every Debian package that building, testing and running the game needs.
# Idempotent: packages already present are left alone, and apt is only touched when
# something is missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git
  # platform: window, GL, audio
  libsdl2-dev libgl-dev libgl1-mesa-dri libegl-dev
  # the X server's times of key events; real X key events for the timing tests and benchmarks
  libx11-dev libxtst-dev
  libopenal-dev libvorbis-dev
  # desktop file dialogs (the file-chooser portal over the session bus; its tests run a private bus)
  libdbus-1-dev dbus-daemon
  # the save dialog used where no portal answers (a desktop without one)
  zenity
  # runtime libraries
  libluajit-5.1-dev libpcre2-dev rapidjson-dev libpugixml-dev
  libfreetype-dev libpng-dev libmbedtls-dev ca-certificates
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # headless display for integration tests and screenshots
  xvfb xauth x11-utils imagemagick
  # fonts the asset pack registers
  fonts-dejavu-core fonts-liberation fonts-dotgothic16 fonts-cantarell
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
