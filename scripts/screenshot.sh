#!/usr/bin/env bash
# Runs a command under a private Xvfb screen and saves a PNG of the screen after some seconds.
#   scripts/screenshot.sh OUTPUT.png SECONDS COMMAND [ARG...]
# Example: scripts/screenshot.sh /tmp/window.png 3 build/bin/lumicord
set -euo pipefail

if [ $# -lt 3 ]; then
  echo "usage: $0 OUTPUT.png SECONDS COMMAND [ARG...]" >&2
  exit 2
fi
output=$1; seconds=$2; shift 2
size=${SCREEN_SIZE:-1440x960x24}

for tool in Xvfb import; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

# A display number nobody uses.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done

Xvfb ":$display" -screen 0 "$size" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT

for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@" &
app=$!
sleep "$seconds"
if ! kill -0 "$app" 2>/dev/null; then
  echo "$0: the command ended before the screenshot" >&2
  exit 1
fi
DISPLAY=":$display" import -window root "$output"
echo "saved $output"
