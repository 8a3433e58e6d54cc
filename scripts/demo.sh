#!/usr/bin/env bash
# Sets everything up, renders a short demo phrase to build/demo.wav with
# zendari-render on the template's sounds (piano on channel 1, bass on 2,
# strings on 3, the drum kit on 10) and the demo song of the factory data to
# build/demo-song.wav, then starts the desktop program (any arguments go to
# it). Without a display (neither DISPLAY nor WAYLAND_DISPLAY is set) it says
# so and shows how to play with zendari-live or zendari-render instead.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh default

render=./build/default/tools/zendari-render/zendari-render
data=./build/default/data
phrase=(
    --note 0:1:48:100:0.9 --note 0:1:60:90:0.4 --note 0.5:1:63:90:0.4
    --note 1:1:67:90:0.4 --note 1.5:1:70:90:0.4
    --note 2:1:55:100:1.5 --note 2:1:67:80:1.5 --note 2:1:70:80:1.5 --note 2:1:74:80:1.5
    --note 0:2:36:100:0.9 --note 1:2:43:100:0.9 --note 2:2:31:100:1.5
    --note 0:3:60:70:2 --note 0:3:63:70:2 --note 2:3:62:70:1.5 --note 2:3:67:70:1.5
    --note 0:10:36:100:0.1 --note 0.5:10:42:80:0.1 --note 1:10:38:100:0.1
    --note 1.5:10:42:80:0.1 --note 2:10:36:100:0.1 --note 2:10:49:90:0.1
)
"$render" --data "$data" "${phrase[@]}" --tail 2.5 -o build/demo.wav
"$render" --data "$data" --project "$data/Project/demo.zdp" --song \
    --note 0:2:57:90:0.5 --note 0:2:60:90:0.5 --note 0:2:64:90:0.5 --seconds 20 \
    -o build/demo-song.wav
echo "The demo is in $(pwd)/build/demo.wav, the demo song in $(pwd)/build/demo-song.wav"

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
