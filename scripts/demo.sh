#!/usr/bin/env bash
# Sets everything up and runs the main job: the render-cycle benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh default
./build/default/bench/zendari_bench --benchmark_min_time=0.2
