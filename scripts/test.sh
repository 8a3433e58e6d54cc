#!/usr/bin/env bash
# Sets everything up and runs every test; exits non-zero when a test fails.
# The Release preset (-O3) is built and tested too, so that a warning or a
# failure that only optimisation brings out shows before it lands, and the
# Debian package is made from it, so that a packaging fault shows as well.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh default
ctest --preset default -j "$(nproc)"
./scripts/setup.sh release
ctest --preset release -j "$(nproc)"
cpack --preset deb >/dev/null
