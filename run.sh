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
  # No display: race the first level offscreen under the autopilot and print the summary.
  exec "$game" --headless --fixed-frame 0.0166 --max-seconds 90 --autopilot --scene "1 to 10 levels" "$@"
fi
