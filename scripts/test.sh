#!/usr/bin/env bash
# Sets everything up and runs every test; exits non-zero when a test fails.
# The Release preset (-O3) is built and tested too, so that a warning or a
# failure that only optimisation brings out shows before it lands, and the
# Debian package is made from it, so that a packaging fault shows as well.
# A test that fails is run once more, and fails the run when it fails again:
# libjack can crash one of its client threads when an RtMidi port on JACK is
# closed just after it was opened (seen about once in 20 runs of
# MidiDevicesOnJack on a loaded machine, inside libjack while RtMidi closes
# its port), a fault of the library and not of the code under test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh default
ctest --preset default -j "$(nproc)" --repeat until-pass:2
./scripts/setup.sh release
ctest --preset release -j "$(nproc)" --repeat until-pass:2
cpack --preset deb >/dev/null
