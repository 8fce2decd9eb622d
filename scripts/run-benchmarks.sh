#!/usr/bin/env bash
# Runs every benchmark program once, on small input, with its ratios shown. A program that
# fails, or a benchmark that reports an error (its road did not do what it measures), fails
# the run.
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
       "$program" --benchmark_min_time=0.01 --benchmark_counters_tabular=true | tee "$tmp/output"; then
    echo "benchmark failed: $program"
    status=1
  elif grep -q "ERROR OCCURRED" "$tmp/output"; then
    echo "benchmark reported an error: $program"
    status=1
  fi
  rm -rf "$tmp"
done
exit $status
