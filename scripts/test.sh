#!/usr/bin/env bash
# Sets everything up and runs every test; exits non-zero when a test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh default
ctest --preset default -j "$(nproc)"
