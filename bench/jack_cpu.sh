#!/usr/bin/env bash
# CPU cost of zendari-live on a real JACK server, by hand (not in CI): a
# private jackd on the dummy back end (44.1 kHz, 256 frames), zendari-live
# on it with the chosen sounds, this script's own JACK MIDI client
# (zendari-jack-notes) holding 64 notes on channels 1 to 8, and the CPU time
# (user + system, from /proc/PID/stat) of the zendari-live process over a
# measured stretch: nanoseconds per held note and output frame, then the
# share of one core with nothing playing (after the notes' release).
#
#   bench/jack_cpu.sh [template|simple|full] [BUILD_DIR] [SECONDS]
#
# template: the factory template; simple: OSC1 saw -> Filter 1 "24dB
# Lowpass" -> amplifier on parts 1 to 8; full: every voice module on, parts
# 1 to 8 (the benchmarks' example patches). BUILD_DIR defaults to
# build/release; SECONDS (default 20) is each measured stretch.
set -euo pipefail
cd "$(dirname "$0")/.."

sounds="${1:-template}"
build="${2:-build/release}"
seconds="${3:-20}"
live="$build/tools/zendari-live/zendari-live"
notes="$build/bench/zendari-jack-notes"
for f in "$live" "$notes"; do
    [ -x "$f" ] || { echo "missing $f (cmake --build --preset release)" >&2; exit 1; }
done

server="zendari-cpu-$$"
rate=44100
period=256
export JACK_DEFAULT_SERVER="$server"
export JACK_NO_AUDIO_RESERVATION=1

# Parts 1 to 8 with eight voices each on their own channels, from the
# built-in initial state, and the patch on each (space 0 sound, 1 mixer).
patch_options() {
    local opts=(--init)
    for p in 8 9 10 11; do opts+=(--set "$p:1:10:0"); done
    for p in 0 1 2 3 4 5 6 7; do
        opts+=(--set "$p:1:10:8")
        case "$1" in
        simple)
            opts+=(--set "$p:0:250:1" --set "$p:0:255:9") ;;
        full)
            for i in 7 8 9 10 11; do opts+=(--set "$p:0:$i:90"); done
            opts+=(--set "$p:0:164:1" --set "$p:0:166:1" --set "$p:0:239:1" --set "$p:0:6:100"
                   --set "$p:0:326:1" --set "$p:0:240:1" --set "$p:0:241:3"
                   --set "$p:0:242:2" --set "$p:0:243:11" --set "$p:0:244:16" --set "$p:0:245:6"
                   --set "$p:0:246:5" --set "$p:0:248:7" --set "$p:0:250:8" --set "$p:0:257:9"
                   --set "$p:0:233:6" --set "$p:0:253:13" --set "$p:0:256:10" --set "$p:0:255:12"
                   --set "$p:0:62:40" --set "$p:0:271:4"
                   --set "$p:0:66:9" --set "$p:0:86:13" --set "$p:0:37:40"
                   --set "$p:0:67:6" --set "$p:0:87:1" --set "$p:0:38:60") ;;
        esac
    done
    printf '%s\n' "${opts[@]}"
}

case "$sounds" in
template) options=() ;;
simple | full) mapfile -t options < <(patch_options "$sounds") ;;
*) echo "unknown sounds: $sounds (template, simple or full)" >&2; exit 2 ;;
esac

source bench/started_processes.sh
trap stop_started EXIT

jackd --no-realtime -n "$server" -d dummy -r "$rate" -p "$period" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do jack_lsp >/dev/null 2>&1 && break; sleep 0.1; done

"$live" --audio jack --device "$server" --midi-in none --midi-out none \
    ${options[@]+"${options[@]}"} >/dev/null 2>&1 &
live_pid=$!
pids+=("$live_pid")
for _ in $(seq 100); do jack_lsp 2>/dev/null | grep -q "zendari:midi_in" && break; sleep 0.1; done
jack_lsp 2>/dev/null | grep -q "zendari:midi_in" || { echo "zendari-live did not start" >&2; exit 1; }

ticks=$(getconf CLK_TCK)
# User + system CPU time of the process in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

measure() {  # prints the CPU seconds of zendari-live over $seconds
    local before after
    before=$(cpu_ticks "$live_pid")
    sleep "$seconds"
    after=$(cpu_ticks "$live_pid")
    echo "($after - $before) / $ticks" | bc -l
}

sleep 2
"$notes" zendari:midi_in 64 8 >/dev/null &
pids+=($!)
notes_pid=$!
sleep 2  # attacks settled
busy=$(measure)
kill "$notes_pid"
wait "$notes_pid" 2>/dev/null || true
sleep 15  # releases and effect tails die away
idle=$(measure)

frames=$(echo "$rate * $seconds" | bc -l)
printf 'sounds: %s, jackd dummy %d Hz, %d frames, %s s per stretch\n' "$sounds" "$rate" "$period" "$seconds"
printf 'playing 64 notes: %.1f ns per note and frame (%.2f %% of a core)\n' \
    "$(echo "$busy * 1000000000 / ($frames * 64)" | bc -l)" "$(echo "100 * $busy / $seconds" | bc -l)"
printf 'idle: %.2f %% of a core\n' "$(echo "100 * $idle / $seconds" | bc -l)"
