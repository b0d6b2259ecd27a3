#!/usr/bin/env bash
# The benchmark scene's wall time on this machine, offscreen at 1280x720, and each test's share of it:
# RUNS first starts on fresh data dirs, each stopped once the loader scene has taken over.
# Usage: bench/benchmark_scene.sh [RUNS] [BUILD_DIR] [--no-render]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-3}"
bin="${2:-$root/build/release}/app/offroad"
display="${3:---headless}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
hz=$(getconf CLK_TCK)

for ((i = 1; i <= runs; ++i)); do
  dir="$work/run$i"
  mkdir -p "$dir"
  start=$(date +%s%N)
  "$bin" "$display" --data-dir "$dir" --max-seconds 300 >/dev/null 2>"$dir/stderr.txt" &
  pid=$!
  until grep -q "Now running: 0Loading" "$dir/log.txt" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  end=$(date +%s%N)
  # Processor time so far, in clock ticks: the main thread's, and the whole process's (the software
  # renderer's threads too). Steadier than the wall time when other builds share the machine.
  main_cpu=$(awk '{print $14 + $15}' "/proc/$pid/task/$pid/stat" 2>/dev/null || echo 0)
  all_cpu=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null || echo 0)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  ms=$(((end - start) / 1000000))
  printf -v wall "%d.%03d" $((ms / 1000)) $((ms % 1000))
  echo "$wall" >>"$work/walls.txt"
  cpu="main thread $(awk -v t="$main_cpu" -v h="$hz" 'BEGIN{printf "%.1f", t / h}') s, all threads $(awk -v t="$all_cpu" -v h="$hz" 'BEGIN{printf "%.1f", t / h}') s of processor time"
  echo "run $i: $wall s to the loader ($cpu; load $(cut -d' ' -f1 /proc/loadavg)); $(grep -o 'Calculated Score [0-9-]*' "$dir/log.txt" || echo 'no score (time-out)'); $(grep -o 'Selected Tier [0-9]' "$dir/log.txt" || true)"
  grep -o 'BenchmarkTests\.[A-Za-z]* took [0-9.]* s' "$dir/log.txt" | sed 's/BenchmarkTests\.//; s/ took / /; s/ s$//' >"$dir/times.txt"
  echo "  $(tr '\n' ' ' <"$dir/times.txt")"
done

# Each test's median over the runs, and its share of the summed medians.
cat "$work"/run*/times.txt | awk -v runs="$runs" '
  { t[$1] = t[$1] " " $2; if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 } }
  END {
    for (i = 1; i <= n; ++i) {
      k = split(substr(t[order[i]], 2), v, " ");
      for (a = 1; a <= k; ++a) for (b = a + 1; b <= k; ++b) if (v[b] < v[a]) { x = v[a]; v[a] = v[b]; v[b] = x }
      med[i] = (k % 2) ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2
      sum += med[i]
    }
    printf "%-18s %10s %7s\n", "test", "median s", "share"
    for (i = 1; i <= n; ++i) printf "%-18s %10.3f %6.1f%%\n", order[i], med[i], 100 * med[i] / sum
    printf "%-18s %10.3f\n", "all tests", sum
  }'
sort -n "$work/walls.txt" | awk '{ v[++n] = $1 } END { printf "whole scene, median of %d: %.3f s\n", n, (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }'
