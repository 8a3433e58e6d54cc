#!/usr/bin/env bash
# Idle cost of the plug-in's editor, by hand (not in CI): an Xvfb display and
# a private jackd on the dummy back end (48 kHz, 256 frames) of the script's
# own, jalv.gtk3 showing the LV2 plug-in's editor (the editor process
# embedded in its window), nothing playing. The CPU time (user + system,
# from /proc/PID/stat) over a measured stretch, as a share of one core, of:
#   the editor process (zendari --plugin-editor);
#   jalv.gtk3 with the editor open (the plug-in's audio side, the host's
#   GTK window and the plug-in's side of the editor in its idle calls);
#   jalv without any window (the same plug-in and audio, no editor), for
#   comparison: the difference is what the open editor costs the host.
#
#   bench/editor_idle.sh [BUILD_DIR] [SECONDS]
#
# BUILD_DIR defaults to build/release; SECONDS (default 20) is each stretch.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build/release}"
seconds="${2:-20}"
bundle="$build/bin/zendari_plugin.lv2"
[ -f "$bundle/zendari_plugin_dsp.so" ] || { echo "missing $bundle (cmake --build --preset release)" >&2; exit 1; }
build="$(cd "$build" && pwd)"
uri="https://zendari.org/plugins/zendari"
export LV2_PATH="$build/bin"
export JACK_DEFAULT_SERVER="zendari-editor-idle-$$"
export JACK_NO_AUDIO_RESERVATION=1
export XDG_DATA_HOME="$(mktemp -d)"  # the factory data, never the user's
log="$(mktemp -d)"
source bench/started_processes.sh
cleanup() {
    stop_started
    rm -rf "$XDG_DATA_HOME" "$log"
}
trap cleanup EXIT

exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
pids+=($!)
read -r -t 10 display <&3
export DISPLAY=":$display"

jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >"$log/jackd" 2>&1 &
pids+=($!)
jack_wait -w -t 10 >/dev/null 2>&1 || { echo "jackd did not start:" >&2; cat "$log/jackd" >&2; exit 1; }

ticks() {  # user + system clock ticks of process $1
    awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"
}
# share of one core, in percent, that processes $@ use over the stretch
measure() {
    local before=() after=() i
    for p in "$@"; do before+=("$(ticks "$p")"); done
    sleep "$seconds"
    for p in "$@"; do after+=("$(ticks "$p")"); done
    for i in "${!before[@]}"; do
        awk -v t="$((after[i] - before[i]))" -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
            'BEGIN { printf "%.2f ", 100 * t / hz / s }'
    done
    echo
}

jalv.gtk3 -x --jack-name zendari-idle "$uri" >"$log/jalv-gtk" 2>&1 &
host=$!
pids+=($host)
for _ in $(seq 100); do
    editor="$(pgrep -P "$host" -f -- --plugin-editor || true)"
    [ -n "$editor" ] && break
    sleep 0.2
done
[ -n "$editor" ] || { echo "no editor came up" >&2; cat "$log/jalv-gtk" >&2; exit 1; }
sleep 5  # start-up settles
echo "idle over ${seconds} s, % of one core (user + system):"
read -r editor_share host_share < <(measure "$editor" "$host")
echo "  editor process (zendari --plugin-editor):  $editor_share"
echo "  jalv.gtk3 with the editor open:            $host_share"
kill "$host"; wait "$host" 2>/dev/null || true
unset 'pids[-1]'

jalv -x -n zendari-idle "$uri" >"$log/jalv" 2>&1 < <(sleep $((seconds + 30))) &
bare=$!
sleep 1; kill -0 "$bare" 2>/dev/null || { echo "jalv ended:" >&2; cat "$log/jalv" "$log/jackd" >&2; exit 1; }
pids+=($bare)
sleep 5
read -r bare_share < <(measure "$bare")
echo "  jalv without a window (no editor):         $bare_share"
