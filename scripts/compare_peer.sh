#!/usr/bin/env bash
# Simulation speed beside a peer: game seconds of a two-truck race per wall second, without rendering.
# Ours: an unattended race of the first level under the autopilot. The peer: SuperTuxKart's profile
# mode (Debian's supertuxkart), two karts on one track. Each side runs a short and a long race and
# the two are differenced, so start-up, loading and the intro or countdown drop out. The runs
# alternate (ours short, ours long, peer short, peer long), five of each, and the medians are used;
# the least times are shown too.
# Usage: scripts/compare_peer.sh [RUNS]   (needs the release build: scripts/setup.sh release offroad)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-5}"
game="${OFFROAD:-$root/build/release/app/offroad}"  # OFFROAD=PATH compares another build
peer="$(command -v supertuxkart || true)"
[ -z "$peer" ] && [ -x /usr/games/supertuxkart ] && peer=/usr/games/supertuxkart

# Ours: the race starts at about 12 s of game time (the intro); past the finish (at about 51 s on
# today's first level, 41 s on older builds' tracks) the results screen has nothing to simulate, so
# the long run stops at 40 s, within the race on both.
ours_short=15
ours_long=40
# The peer's profile mode races this many seconds after its countdown (a long span: its start-up is slow).
peer_short=10
peer_long=100

[ -x "$game" ] || { echo "no release build at $game: run scripts/setup.sh release offroad" >&2; exit 1; }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# Wall seconds of one run of the command, and its processor seconds (its threads' and children's too):
# on a busy machine the processor time is the steadier figure. perf counts it to the microsecond;
# GNU time, the fall-back, only to the hundredth, coarse beside our differenced span.
if perf stat -x, -e task-clock -o /dev/null true >/dev/null 2>&1; then cpu_clock=perf
elif [ -x /usr/bin/time ]; then cpu_clock=time
else cpu_clock=none; fi
timed() {
  local start end
  start=$(date +%s.%N)
  case "$cpu_clock" in
    perf) perf stat -x, -e task-clock -o "$scratch/cpu" "$@" >/dev/null 2>&1 || true ;;
    time) /usr/bin/time -f "%U %S" -o "$scratch/cpu" "$@" >/dev/null 2>&1 || true ;;
    *) "$@" >/dev/null 2>&1 || true ;;
  esac
  end=$(date +%s.%N)
  case "$cpu_clock" in
    perf) awk -F, -v a="$start" -v b="$end" '$3 == "task-clock" {print b - a, $1 / 1000}' "$scratch/cpu" ;;
    time) awk -v a="$start" -v b="$end" '{print b - a, $1 + $2}' "$scratch/cpu" ;;
    *) awk -v a="$start" -v b="$end" 'BEGIN {print b - a, "-"}' ;;
  esac
}
ours() {
  rm -rf "$scratch/data"
  timed "$game" --no-render --fixed-frame 0.0166 --scene "1 to 10 levels" --autopilot \
    --data-dir "$scratch/data" --max-seconds "$1"
}
theirs() {
  # The peer keeps its config and logs under HOME; give it a scratch one.
  HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch" timed "$peer" --no-graphics --profile-time="$1" \
    --numkarts=2 --track=lighthouse
}
median() { sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
least() { sort -g | head -n 1; }
# The median of a column, or with pick=least its least value.
pick=median
column() { awk -v c="$2" '{print $c}' "$1" | "$pick"; }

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

# Game seconds per second of the difference between the long and the short run's medians (or least).
rate() { awk -v g="$1" -v s="$2" -v l="$3" 'BEGIN {if (s == "-" || l == "-") print "-"; else printf "%.1f", g / (l - s)}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a == "-" || b == "-") print "-"; else printf "%.2f", a / b}'; }
line() {  # name, game seconds, short file, long file
  local ws wl cs cl
  ws=$(column "$3" 1); wl=$(column "$4" 1); cs=$(column "$3" 2); cl=$(column "$4" 2)
  printf '%-14s %8.3f %8.3f %8s %8s %6d %14s %14s\n' "$1" "$ws" "$wl" "$cs" "$cl" "$2" "$(rate "$2" "$ws" "$wl")" \
    "$(rate "$2" "$cs" "$cl")"
}
printf '%-14s %8s %8s %8s %8s %6s %14s %14s\n' "" "short s" "long s" "cpu s" "cpu s" "game s" "game s/wall s" \
  "game s/cpu s"
ours_line=$(line ours $((ours_long - ours_short)) "$scratch/os" "$scratch/ol")
echo "$ours_line"
if [ -z "$peer" ]; then
  echo "The peer is not installed (apt-get install supertuxkart); no ratio."
  exit 0
fi
peer_line=$(line SuperTuxKart $((peer_long - peer_short)) "$scratch/ps" "$scratch/pl")
echo "$peer_line"
read -r -a o <<<"$ours_line"
read -r -a p <<<"$peer_line"
echo "ratio (ours / peer): $(ratio "${o[6]}" "${p[6]}") by wall time, $(ratio "${o[7]}" "${p[7]}") by processor time"
# Our differenced span now costs only tens of milliseconds, as little as a busy machine adds to a
# start-up; the quickest runs, where the least was added, tell it more steadily.
pick=least
ours_line=$(line ours $((ours_long - ours_short)) "$scratch/os" "$scratch/ol")
peer_line=$(line SuperTuxKart $((peer_long - peer_short)) "$scratch/ps" "$scratch/pl")
echo "by the quickest runs:"
echo "$ours_line"
echo "$peer_line"
read -r -a o <<<"$ours_line"
read -r -a p <<<"$peer_line"
echo "ratio (ours / peer): $(ratio "${o[6]}" "${p[6]}") by wall time, $(ratio "${o[7]}" "${p[7]}") by processor time"
