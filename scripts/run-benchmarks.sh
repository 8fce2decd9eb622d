#!/usr/bin/env bash
# Runs every benchmark program once, on small input, with its ratios shown.
set -euo pipefail
dir="$1"
export LUMADEX_BENCH_SMALL=1
status=0
shopt -s nullglob
for program in "$dir"/bench_*; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  tmp="$(mktemp -d)"
  if ! HOME="$tmp" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" \
       "$program" --benchmark_min_time=0.01 --benchmark_counters_tabular=true; then
    echo "benchmark failed: $program"
    status=1
  fi
  rm -rf "$tmp"
done
exit $status
