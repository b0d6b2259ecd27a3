#!/usr/bin/env bash
# Screenshots of the later themes and the stunt map, rendered offscreen at 1280x720 under the autopilot.
# Usage: scripts/theme_screenshots.sh OUTDIR [BUILD_DIR] [QUALITY]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(mkdir -p "${1:?outdir}" && cd "$1" && pwd)"
bin="${2:-$root/build/release}/app/offroad"
quality="${3:-2}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One run: SCENE, THEME and LEVEL (0-based) as the level screen stores them, SCRIPT lines, SECONDS to run.
shoot() {
  local scene="$1" theme="$2" level="$3" script="$4" seconds="$5" dir
  dir="$(mktemp -d -p "$work")"
  sqlite3 "$dir/settings.db" "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, type TEXT, value);
    INSERT OR REPLACE INTO settings VALUES('CurTheme','int',$theme),('CurLevel','int',$level),
    ('Quality','int',$quality),('BenchmarkTier','int',$quality),('NewComer','int',1);"
  printf '%s\n' "$script" > "$dir/script.txt"
  "$bin" --headless --scene "$scene" --fixed-frame 0.0166 --autopilot --data-dir "$dir" \
    --screenshot-dir "$out" --script "$dir/script.txt" --max-seconds "$seconds" >/dev/null 2>&1 &
}

# The intro's overview, and the race some seconds after the start (the intro takes about 13 s).
shoot "11 to 20 levels" 1 0 "6.5 screenshot intro-theme2.png
22 screenshot race-theme2.png
23 quit" 24
shoot "11 to 20 levels" 1 6 "6.5 screenshot intro-theme2-level7.png
24 screenshot race-theme2-level7.png
25 quit" 26
shoot "21 to 30 levels" 2 3 "6.5 screenshot intro-theme3.png
24 screenshot race-theme3.png
25 quit" 26
shoot "31 to 40 levels" 3 4 "6.5 screenshot intro-theme4.png
24 screenshot race-theme4.png
25 quit" 26
shoot "Stunt Map" 0 0 "6.5 screenshot intro-stunt.png
22 screenshot race-stunt.png
23 quit" 24
wait
ls "$out"
