#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it: a window where there is a display,
# otherwise an unattended offscreen race.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/scripts/setup.sh" release offroad
game="$root/build/release/app/offroad"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
else
  exec "$game" --headless --fixed-frame 0.0166 --max-seconds 120 --autopilot "$@"
fi
