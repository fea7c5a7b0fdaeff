#!/usr/bin/env sh
# Runs one fuzz target for a bounded number of inputs from its seed corpus. New inputs go to
# a scratch folder beside the build, never into the committed seeds.
# Usage: run.sh TARGET SEEDS SCRATCH RUNS
set -eu
target="$1" seeds="$2" scratch="$3" runs="$4"
mkdir -p "$scratch"
exec "$target" -runs="$runs" -max_len=16384 -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 "$scratch" "$seeds"
