#!/usr/bin/env bash
# Sets everything up, renders a short demo phrase to build/demo.wav with
# zendari-render, then starts the desktop program (any arguments go to it).
# Without a display (neither DISPLAY nor WAYLAND_DISPLAY is set) it says so
# and shows how to play with zendari-live or zendari-render instead.
# The demo patch is set up with --set: two sawtooth oscillators (the second
# detuned) mixed into Filter 1 "24dB Lowpass", the amplifier hearing the
# filter, a longer release, and the part sent to the global reverb.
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

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat <<EOF

There is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so the
window cannot open. Zendari plays without one too:

  # live: MIDI in, sound out (JACK, else PulseAudio or ALSA); Ctrl+C stops it
  ./build/default/tools/zendari-live/zendari-live --list-devices
  ./build/default/tools/zendari-live/zendari-live --set 0:0:255:1 --record take.wav

  # offline: notes or a MIDI file rendered to a WAV file
  ./build/default/tools/zendari-render/zendari-render --help

The window itself can still take a picture of itself:
  QT_QPA_PLATFORM=offscreen ./build/default/ui/zendari --no-audio --screenshot shot.png
EOF
    exit 0
fi

echo "Starting Zendari (System > Preferences... chooses the audio and MIDI devices)"
exec ./build/default/ui/zendari "$@"
