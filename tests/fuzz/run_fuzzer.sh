#!/usr/bin/env bash
# Fuzzes one target for a bounded time from its corpus: run_fuzzer.sh FUZZER WORK CORPUS SECONDS.
# New inputs go to WORK/corpus, an input that breaks a property to WORK/artifacts (its path is
# printed); CORPUS, the repository's, is only read.
set -euo pipefail
fuzzer=$1 work=$2 corpus=$3 seconds=$4
mkdir -p "$work/corpus" "$work/artifacts"
exec "$fuzzer" "$work/corpus" "$corpus" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/"
