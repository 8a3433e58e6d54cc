#!/usr/bin/env bash
# Sets everything up and runs the main job: renders a short demo phrase to
# build/demo.wav with zendari-render, played on the template's sounds (piano
# on channel 1, bass on 2, strings on 3, the drum kit on 10), and the demo
# song of the factory data to build/demo-song.wav.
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
