#!/usr/bin/python3
# Chromagram similarity of a rendering to a reference rendering of the same
# MIDI file: frames of 4096 samples (Hann window), hop 2048, the power of the
# bins from 55 Hz to 5 kHz summed into 12 pitch classes, and the mean cosine
# between the two chroma vectors over the frames whose reference level lies
# within 50 dB of the reference's loudest frame. Run by hand (python3-numpy):
#   bench/chroma_similarity.py reference.wav rendering.wav
#   bench/chroma_similarity.py --render zendari-render --sf2 FONT.sf2 song.mid ...
import argparse
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

FRAME = 4096
HOP = 2048
LOW_HZ = 55.0
HIGH_HZ = 5000.0
WITHIN_DB = 50.0


def read_wave(path):
    with wave.open(path, "rb") as w:
        channels, width, rate = w.getnchannels(), w.getsampwidth(), w.getframerate()
        raw = w.readframes(w.getnframes())
    if width != 2:
        sys.exit(f"{path}: only 16-bit PCM files are read")
    data = np.frombuffer(raw, dtype="<i2").astype(np.float64) / 32768.0
    return data.reshape(-1, channels).mean(axis=1), rate


def frame_spectra(signal):
    count = max(0, 1 + (len(signal) - FRAME) // HOP)
    window = np.hanning(FRAME)
    frames = np.stack([signal[i * HOP:i * HOP + FRAME] * window for i in range(count)])
    return np.abs(np.fft.rfft(frames, axis=1)) ** 2


def chroma(power, rate):
    freqs = np.fft.rfftfreq(FRAME, 1.0 / rate)
    used = (freqs >= LOW_HZ) & (freqs <= HIGH_HZ)
    classes = np.round(12.0 * np.log2(freqs[used] / 440.0)).astype(int) % 12
    result = np.zeros((power.shape[0], 12))
    for c in range(12):
        result[:, c] = power[:, used][:, classes == c].sum(axis=1)
    return result


def similarity(reference_path, rendering_path):
    ref, rate = read_wave(reference_path)
    ren, rate2 = read_wave(rendering_path)
    if rate != rate2:
        sys.exit(f"sample rates differ: {rate} and {rate2} Hz")
    n = min(len(ref), len(ren))
    ref_power, ren_power = frame_spectra(ref[:n]), frame_spectra(ren[:n])
    level = 10.0 * np.log10(ref_power.sum(axis=1) + 1e-20)
    kept = level >= level.max() - WITHIN_DB
    a, b = chroma(ref_power, rate)[kept], chroma(ren_power, rate)[kept]
    cos = (a * b).sum(axis=1) / (np.linalg.norm(a, axis=1) * np.linalg.norm(b, axis=1) + 1e-30)
    return float(cos.mean()), int(kept.sum())


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("files", nargs="+", help="reference.wav rendering.wav, or MIDI files")
    p.add_argument("--render", help="zendari-render to render the MIDI files with")
    p.add_argument("--sf2", default="/usr/share/sounds/sf2/FluidR3_GM.sf2")
    p.add_argument("--keep", help="folder to keep the renderings in")
    a = p.parse_args()
    if not a.render:
        if len(a.files) != 2:
            p.error("give a reference and a rendering")
        value, frames = similarity(*a.files)
        print(f"{value:.3f} over {frames} frames")
        return
    folder = a.keep or tempfile.mkdtemp()
    os.makedirs(folder, exist_ok=True)
    for midi in a.files:
        stem = os.path.join(folder, os.path.splitext(os.path.basename(midi))[0])
        subprocess.run(["fluidsynth", "-ni", "-q", "-r", "44100", "-F", stem + "-fluid.wav",
                        a.sf2, midi], check=True, stdout=subprocess.DEVNULL)
        subprocess.run([a.render, "--midi", midi, "-o", stem + "-zendari.wav"], check=True,
                       stdout=subprocess.DEVNULL)
        value, frames = similarity(stem + "-fluid.wav", stem + "-zendari.wav")
        print(f"{os.path.basename(midi)}: {value:.3f} over {frames} frames")


if __name__ == "__main__":
    main()
