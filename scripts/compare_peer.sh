#!/usr/bin/env bash
# Simulation speed beside a peer: game seconds of a two-truck race per wall second, without rendering.
# Ours: an unattended race of the first level under the autopilot. The peer: SuperTuxKart's profile
# mode (Debian's supertuxkart), two karts on one track. Each side runs a short and a long race and
# the two are differenced, so start-up, loading and the intro or countdown drop out. The runs
# alternate (ours short, ours long, peer short, peer long), five of each, and the medians are used.
# Usage: scripts/compare_peer.sh [RUNS]   (needs the release build: scripts/setup.sh release offroad)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-5}"
game="${OFFROAD:-$root/build/release/app/offroad}"  # OFFROAD=PATH compares another build
peer="$(command -v supertuxkart || true)"
[ -z "$peer" ] && [ -x /usr/games/supertuxkart ] && peer=/usr/games/supertuxkart

# Ours: the race starts at about 12 s of game time (the intro) and ends after 40 s.
ours_short=15
ours_long=40
# The peer's profile mode races this many seconds after its countdown (a long span: its start-up is slow).
peer_short=10
peer_long=100

[ -x "$game" ] || { echo "no release build at $game: run scripts/setup.sh release offroad" >&2; exit 1; }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# Wall seconds of one run of the command.
wall() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN {print b - a}'
}
ours() {
  rm -rf "$scratch/data"
  wall "$game" --no-render --fixed-frame 0.0166 --scene "1 to 10 levels" --autopilot \
    --data-dir "$scratch/data" --max-seconds "$1"
}
theirs() {
  # The peer keeps its config and logs under HOME; give it a scratch one.
  HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch" wall "$peer" --no-graphics --profile-time="$1" \
    --numkarts=2 --track=lighthouse
}
median() { sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

mkdir -p "$scratch/home"
[ -n "$peer" ] && theirs "$peer_short" >/dev/null  # the first start builds the peer's caches
for ((i = 1; i <= runs; i++)); do
  ours "$ours_short" >>"$scratch/os"
  ours "$ours_long" >>"$scratch/ol"
  if [ -n "$peer" ]; then
    theirs "$peer_short" >>"$scratch/ps"
    theirs "$peer_long" >>"$scratch/pl"
  fi
done

rate() {  # game seconds, short wall, long wall
  awk -v g="$1" -v s="$2" -v l="$3" 'BEGIN {print g / (l - s)}'
}
os=$(median <"$scratch/os"); ol=$(median <"$scratch/ol")
ours_rate=$(rate $((ours_long - ours_short)) "$os" "$ol")
printf '%-14s %10s %10s %12s %14s\n' "" "short s" "long s" "game s raced" "game s/wall s"
printf '%-14s %10.3f %10.3f %12d %14.1f\n' "ours" "$os" "$ol" $((ours_long - ours_short)) "$ours_rate"
if [ -z "$peer" ]; then
  echo "The peer is not installed (apt-get install supertuxkart); no ratio."
  exit 0
fi
ps=$(median <"$scratch/ps"); pl=$(median <"$scratch/pl")
peer_rate=$(rate $((peer_long - peer_short)) "$ps" "$pl")
printf '%-14s %10.3f %10.3f %12d %14.1f\n' "SuperTuxKart" "$ps" "$pl" $((peer_long - peer_short)) "$peer_rate"
printf 'ratio (ours / peer): %.2f\n' "$(awk -v a="$ours_rate" -v b="$peer_rate" 'BEGIN {print a / b}')"
