#!/usr/bin/env python3
"""Writes the seed files of the fuzz corpus (fuzz/corpus/<target>/seed-*):
valid files built from the file layouts, and truncated and corrupt
variants of them. Files the fuzzer found are kept beside them (other names).
Run from anywhere: python3 fuzz/make_seeds.py"""

import pathlib
import struct

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / f"seed-{name}").write_bytes(bytes(data))


def name_field(text):
    raw = text.encode("cp1252")[:32]
    return raw + bytes(32 - len(raw))


def effect_bank():
    reverb = b"".join(
        name_field(f"Reverb {n}") + struct.pack("<6H", *[(n * 7 + k * 13) % 129 for k in range(6)])
        for n in range(1, 25))
    chorus = b"".join(
        name_field(f"Chorus {n}") + struct.pack("<5H", *[(n * 11 + k * 5) % 129 for k in range(5)])
        for n in range(1, 25))
    full = reverb + chorus
    assert len(full) == 2064
    write("EffectBank", "full", full)
    write("EffectBank", "empty-presets", bytes(2064))
    write("EffectBank", "zero-bytes", b"")
    # Values beyond the sliders' range, names with Windows-1252 letters and a
    # name that fills all 32 bytes without a zero.
    odd = bytearray(full)
    odd[0:32] = name_field("Caf\u00e9 \u20ac Gro\u00dfe")
    odd[32:44] = struct.pack("<6H", 129, 255, 256, 65535, 300, 128)
    odd[44:76] = b"X" * 32
    odd[1056 + 32:1056 + 42] = struct.pack("<5H", 65535, 1000, 129, 0, 128)
    write("EffectBank", "odd-values", odd)
    for cut in (1, 33, 45, 1056, 1057, 1100, 2063):
        write("EffectBank", f"cut-{cut}", full[:cut])
    write("EffectBank", "oversized", full + b"\xff" * 64)


def controller_map():
    spaces = [-1] * 128
    indices = [-1] * 128
    assign = {
        0: (0, 16), 1: (0, 20), 7: (2, 12), 10: (1, 3), 11: (1, 10), 12: (3, 5),
        13: (4, 15), 14: (6, 0), 15: (8, 0), 16: (9, 0), 17: (11, 15), 18: (7, 3),
        20: (10, 299), 21: (10, 306), 22: (0, 65), 23: (0, 85), 24: (0, 238),
        25: (0, 229), 26: (0, 152), 27: (0, 62),
        # addresses no parameter has
        40: (12, 0), 41: (300, 5), 42: (0, 600), 43: (10, 12), 44: (-2, 7),
        45: (0x7FFF, -32768), 46: (2, 127), 47: (5, -1), 48: (0, 0),
        127: (0, 327),
    }
    for c, (s, i) in assign.items():
        spaces[c], indices[c] = s, i
    full = struct.pack("<128h", *spaces) + struct.pack("<128h", *indices)
    assert len(full) == 512
    write("ControllerMap", "full", full)
    write("ControllerMap", "none-assigned", struct.pack("<256h", *([-1] * 256)))
    write("ControllerMap", "all-zero", bytes(512))
    write("ControllerMap", "zero-bytes", b"")
    for cut in (1, 255, 256, 257, 300, 511):
        write("ControllerMap", f"cut-{cut}", full[:cut])
    write("ControllerMap", "oversized", full + b"\x01" * 32)


def varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def chunk(kind, body):
    return kind + struct.pack(">I", len(body)) + body


def header(fmt, tracks, division):
    return chunk(b"MThd", struct.pack(">HHH", fmt, tracks, division))


END = varlen(0) + b"\xff\x2f\x00"


def midi_file():
    melody = (varlen(0) + b"\xff\x51\x03\x07\xa1\x20"       # tempo 500000
              + varlen(0) + b"\xc0\x05"                       # program change
              + varlen(0) + b"\x90\x3c\x64"                   # note on
              + varlen(96) + b"\x40\x64"                      # running status
              + varlen(96) + b"\x80\x3c\x40"
              + varlen(0) + b"\xf0" + varlen(3) + b"\x7e\x7f\xf7"  # system exclusive
              + varlen(10) + b"\xb0\x07\x64"                  # controller
              + varlen(200) + b"\xe0\x00\x40"                 # pitch bend
              + varlen(0) + b"\xd0\x30"                       # channel aftertouch
              + varlen(0) + b"\x80\x40\x00" + END)
    format0 = header(0, 1, 96) + chunk(b"MTrk", melody)
    write("MidiFile", "format0", format0)
    tempo_track = (varlen(0) + b"\xff\x51\x03\x0f\x42\x40"
                   + varlen(384) + b"\xff\x51\x03\x03\xd0\x90" + END)
    second = varlen(0) + b"\x91\x40\x50" + varlen(768) + b"\x81\x40\x00" + END
    format1 = (header(1, 3, 192) + chunk(b"MTrk", tempo_track) + chunk(b"XTRA", b"ignored")
               + chunk(b"MTrk", melody) + chunk(b"MTrk", second))
    write("MidiFile", "format1", format1)
    write("MidiFile", "smpte", header(0, 1, 0xE728) + chunk(b"MTrk", melody))  # -25 fps, 40 ticks
    write("MidiFile", "smpte-drop", header(0, 1, 0xE350) + chunk(b"MTrk", second))  # 29.97
    write("MidiFile", "no-end-of-track", header(0, 1, 480) + chunk(b"MTrk", melody[:-4]))
    for cut in (4, 13, 14, 22, 30, len(format0) - 1):
        write("MidiFile", f"cut-{cut}", format0[:cut])
    write("MidiFile", "cut-format1", format1[:len(format1) - 9])
    bad_length = bytearray(format0)
    bad_length[18:22] = struct.pack(">I", 0xFFFFFFF0)
    write("MidiFile", "track-length-too-big", bad_length)
    write("MidiFile", "no-running-status", header(0, 1, 96) + chunk(b"MTrk", varlen(0) + b"\x3c\x64" + END))
    write("MidiFile", "format2", header(2, 1, 96) + chunk(b"MTrk", END))
    write("MidiFile", "zero-division", header(0, 1, 0) + chunk(b"MTrk", END))
    write("MidiFile", "long-varlen", header(0, 1, 96) + chunk(b"MTrk", b"\xff\xff\xff\xff\x7f\x90\x3c\x64"))


effect_bank()
controller_map()
midi_file()
