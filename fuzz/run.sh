#!/usr/bin/env bash
# Builds the fuzzers with clang and runs each for SECONDS (default 180) on a scratch copy of the
# seeds. Findings (crash-*, leak-*, timeout-*) land in build/fuzz/findings. Not part of ./test.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-180}"
build="$root/build/fuzz"
cmake -S "$root" -B "$build" -G Ninja -DOFFROAD_FUZZ=ON -DOFFROAD_TESTS=OFF -DOFFROAD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14 >/dev/null
cmake --build "$build" --target fuzz_selfads_list fuzz_image_decode
mkdir -p "$build/findings"
for f in selfads_list:list image_decode:image; do
  name="${f%%:*}"; seeds="${f##*:}"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  cp -n "$root/fuzz/seeds/$seeds/"* "$corpus/" 2>/dev/null || true
  echo "== fuzz_$name for $seconds s"
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/findings/$name-" -print_final_stats=1 "$corpus" 2>&1 |
    grep -E "INITED|DONE|^Done|stat::|ERROR|SUMMARY|artifact" || true
done
