#!/usr/bin/env bash
# Sets everything up and runs the main job: renders a short demo phrase to
# build/demo.wav with zendari-render. The patch is set up with --set:
# two sawtooth oscillators (the second detuned) mixed into Filter 1
# "24dB Lowpass", the amplifier hearing the filter, a longer release, and the
# part sent to the global reverb.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh default

patch=(
    --set 0:0:242:1   # mixer input 1: Osc 1
    --set 0:0:243:2   # mixer input 2: Osc 2
    --set 0:0:7:92    # mix level 1
    --set 0:0:8:92    # mix level 2
    --set 0:0:162:44  # OSC2 pitch fine: a few cents up
    --set 0:0:250:7   # Filter 1 input: Mixer
    --set 0:0:255:9   # amplifier input: Filter 1
    --set 0:0:16:52   # Filter 1 cutoff
    --set 0:0:17:40   # Filter 1 resonance
    --set 0:0:189:60  # EG 1 release time
    --set 0:1:0:40    # part 1 reverb send
    --set 0:2:8:50    # reverb master level
    --set 0:2:23:1    # reverb on
)
phrase=(
    --note 0:1:48:100:0.9 --note 0:1:60:90:0.4 --note 0.5:1:63:90:0.4
    --note 1:1:67:90:0.4 --note 1.5:1:70:90:0.4
    --note 2:1:55:100:1.5 --note 2:1:67:80:1.5 --note 2:1:70:80:1.5 --note 2:1:74:80:1.5
)
./build/default/tools/zendari-render/zendari-render "${patch[@]}" "${phrase[@]}" --tail 2.5 \
    -o build/demo.wav
echo "The demo is in $(pwd)/build/demo.wav"
