#!/usr/bin/env bash
# Installs every Debian package Lumicord and beatkeeper need to build, run and test.
# With --sanitizers, also what `make test-asan` needs.
# Idempotent: does nothing when everything is already there; runs apt-get update only when needed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6multimedia6 libqt6multimediawidgets6
  libgl-dev
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev libgstreamer-plugins-bad1.0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-tools
  gstreamer1.0-plugins-base-apps
  libsndfile1-dev
  libfluidsynth-dev fluid-soundfont-gm
  libpulse-dev pulseaudio pulseaudio-utils
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation2
  libbenchmark-dev
  xvfb xauth imagemagick
  poppler-utils
  dbus-daemon
)

# --sanitizers: also the run-time libraries of gcc's AddressSanitizer and UBSan (make test-asan).
# --fuzz: also clang 14 with its runtimes (libFuzzer, AddressSanitizer, UBSan) and its symboliser
# (make fuzz).
case "${1:-}" in
  --sanitizers) packages+=(libasan8 libubsan1) ;;
  --fuzz) packages+=(clang-14 libclang-rt-14-dev llvm-14) ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
