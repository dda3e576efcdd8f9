#!/usr/bin/env bash
# Runs screen_copy_bench on a headless sway output of 1280x800 and of 3840x2160.
#   bench/screen_copy_bench.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
rounds=${2:-20}
export KESTROVA_PATTERN_TOOL=$build/tests/e2e/harness/kestrova_pattern
for size in 1280x800 3840x2160; do
    "$here/../tests/support/with-display" --session sway --size "$size" -- \
        "$build/bench/screen_copy_bench" "$rounds"
done
