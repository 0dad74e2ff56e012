#!/bin/sh
# run_fuzz.sh TARGET SEED_FOLDER SECONDS [extra libFuzzer flags...]
# Runs a libFuzzer target over a copy of its seeds for the given time, with the limits every
# run uses (512 MB of memory, 2 s per input); the seed folder itself is never written to.
set -eu
target=$1
seeds=$2
seconds=$3
shift 3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM
cd "$scratch"
"$target" -rss_limit_mb=512 -timeout=2 -max_total_time="$seconds" -print_final_stats=1 \
    "$@" "$scratch" "$seeds"
