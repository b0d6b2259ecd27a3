#!/usr/bin/env bash
# Whether two builds build and race every track the same, bit for bit: on all 41 tracks, hashes of
# the live level's colliders and drawn meshes after the first frame and both trucks' poses after 26 s
# of the autopilot racing the opponent (tests/app/RaceTraceTest.cpp, in both builds' test_app).
# Usage: scripts/race_trace.sh BUILD_DIR_A BUILD_DIR_B   (release builds are quickest)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ $# -eq 2 ] || { echo "usage: $0 BUILD_DIR_A BUILD_DIR_B" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export OFFROAD_SOURCE_DIR="$root"
scenes=("1 to 10 levels" "11 to 20 levels" "21 to 30 levels" "31 to 40 levels" "Stunt Map")
for side in a b; do
  dir=$1 && [ "$side" = b ] && dir=$2
  for i in "${!scenes[@]}"; do
    OFFROAD_RACE_TRACE="${scenes[$i]}" "$dir/tests/test_app" --gtest_filter='RaceTrace.*' | grep '^TRACE' >"$work/$side.$i" &
  done
done
wait
cat "$work"/a.* >"$work/a" && cat "$work"/b.* >"$work/b"
if diff "$work/a" "$work/b"; then
  echo "The same on all $(wc -l <"$work/a") tracks."
else
  echo "Builds differ (lines above: < $1, > $2)." && exit 1
fi
