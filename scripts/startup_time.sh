#!/usr/bin/env bash
# Start-up to the first frame without rendering, for the first theme, the stunt map and the garage:
# each run starts on a fresh data dir (a first run: the settings store is made) and stops after one
# frame. Prints, per scene, the median wall and processor time (user + system) of RUNS runs, and with
# --instructions the instructions executed (valgrind's callgrind: the same on a busy machine).
# Usage: scripts/startup_time.sh [RUNS] [BUILD_DIR] [--instructions]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-9}"
bin="${2:-$root/build/release}/app/offroad"
count="${3:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
scenes=("1 to 10 levels" "Stunt Map" "1Garage")

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

printf "%-16s %12s %12s %s\n" "scene" "wall ms" "cpu ms" "(median of $runs; load $(cut -d' ' -f1 /proc/loadavg))"
for scene in "${scenes[@]}"; do
  : >"$work/wall" && : >"$work/cpu"
  # One run first, not counted: it brings the program and its libraries into the page cache.
  for ((i = 0; i <= runs; ++i)); do
    dir="$work/data$i"
    rm -rf "$dir" && mkdir -p "$dir"
    /usr/bin/time -f "%e %U %S" -o "$work/time" "$bin" --no-render --fixed-frame 0.0166 --scene "$scene" \
      --max-seconds 0.01 --data-dir "$dir" >/dev/null 2>&1
    [ "$i" -eq 0 ] && continue
    read -r wall user sys <"$work/time"
    awk -v w="$wall" 'BEGIN {print w * 1000}' >>"$work/wall"
    awk -v u="$user" -v s="$sys" 'BEGIN {print (u + s) * 1000}' >>"$work/cpu"
  done
  line=$(printf "%-16s %12s %12s" "$scene" "$(median <"$work/wall")" "$(median <"$work/cpu")")
  if [ "$count" = "--instructions" ]; then
    dir="$work/counted" && rm -rf "$dir" && mkdir -p "$dir"
    ir=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$bin" --no-render --fixed-frame 0.0166 \
      --scene "$scene" --max-seconds 0.01 --data-dir "$dir" 2>&1 >/dev/null | awk '/Collected/ {print $4}')
    line="$line   $(awk -v n="$ir" 'BEGIN {printf "%.1f M instructions", n / 1e6}')"
  fi
  echo "$line"
done
