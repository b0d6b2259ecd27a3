#!/usr/bin/env bash
# The README's screenshots: the same moments of the first theme, rendered offscreen at 1280x720.
# Usage: scripts/screenshots.sh OUTDIR [BUILD_DIR] [QUALITY]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(mkdir -p "${1:?outdir}" && cd "$1" && pwd)"
bin="${2:-$root/build/release}/app/offroad"
quality="${3:-2}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One run of a level: LEVEL (0-based), SCRIPT lines, SECONDS to run.
shoot() {
  local level="$1" script="$2" seconds="$3" dir="$work/level$1"
  mkdir -p "$dir"
  sqlite3 "$dir/settings.db" "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, type TEXT, value);
    INSERT OR REPLACE INTO settings VALUES('CurLevel','int',$level),('Quality','int',$quality),
    ('BenchmarkTier','int',$quality),('NewComer','int',1);"
  printf '%s\n' "$script" > "$dir/script.txt"
  "$bin" --headless --scene "1 to 10 levels" --fixed-frame 0.0166 --autopilot --data-dir "$dir" \
    --screenshot-dir "$out" --script "$dir/script.txt" --max-seconds "$seconds" >/dev/null 2>&1
}

shoot 0 "1.5 screenshot intro-track1.png
24 screenshot race-track1.png
54 screenshot results-track1.png
55 quit" 56
shoot 2 "27 screenshot hairpin-track3.png
28 quit" 29
shoot 5 "18 screenshot race-track6.png
19 quit" 20
ls "$out"
