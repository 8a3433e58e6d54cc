#!/usr/bin/env bash
# Sets Zendari up on Debian 12: installs the Debian packages the build needs
# (only those missing, so it is quick when all are there), then configures and
# builds the given CMake preset (default: "default").
set -euo pipefail
cd "$(dirname "$0")/.."

# Qt 6 for the window. Audio and MIDI: RtAudio, RtMidi, JACK (client library and the jackd2 server
# the live tests start on its dummy back end), ALSA, libsamplerate (the
# conversion to device and host rates the engine does not run at),
# libsndfile (the tests' standard WAV reader) and a PulseAudio server for the
# stream-path test.
# The plug-in: DPF (the plug-in framework, from Debian's dpf-source, used
# where it is installed), zlib (the state's compression), and the hosts and
# tools its tests run: lilv (a test host of our own, lv2info), serdi (the
# Turtle files), jalv (LV2 on JACK).
# The plug-in's editor: its tests run jalv.gtk3 on an Xvfb display (xvfb),
# take pictures of it (x11-apps: xwd; imagemagick: convert) and look up the
# editor's window (x11-utils: xwininfo; xdotool).
# Installing and packaging: help2man (manual pages from --help), rsvg-convert
# (the icon's PNG sizes), the desktop entry and AppStream validators the
# install test runs, and what cpack's Debian generator calls (dpkg-shlibdeps,
# file).
packages=(cmake ninja-build g++ pkg-config libgtest-dev libbenchmark-dev
          librtaudio-dev librtmidi-dev libjack-jackd2-dev jackd2 libasound2-dev
          libsamplerate0-dev libsndfile1-dev pulseaudio
          qt6-base-dev qt6-svg-dev fonts-dejavu-core
          dpf-source zlib1g-dev lv2-dev liblilv-dev lilv-utils serdi jalv
          xvfb x11-apps x11-utils imagemagick xdotool
          help2man librsvg2-bin desktop-file-utils appstream dpkg-dev file)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if ((${#missing[@]})); then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    echo "Installing: ${missing[*]}"
    # jackd2 asks whether to enable real-time scheduling; answer it up front.
    echo "jackd2 jackd/tweak_rt_limits boolean false" | $sudo debconf-set-selections
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

preset="${1:-default}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
