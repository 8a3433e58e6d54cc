#!/usr/bin/env python3
"""Writes the seed files of the fuzz corpus (fuzz/corpus/<target>/seed-*):
valid files built from the file layouts, and truncated and corrupt
variants of them. Files the fuzzer found are kept beside them (other names).
Bank and project files are large, so most of their seeds are in the compact
form that their targets expand (fuzz/StoreRig.h): "ZDCF", a version byte,
the file length (3 bytes) and patches over a whole valid file.
Run from anywhere: python3 fuzz/make_seeds.py"""

import pathlib
import base64
import struct
import zlib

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


def compact(version, length, patches=()):
    """A compact input: `patches` are (offset, bytes) pairs."""
    out = b"ZDCF" + bytes([version]) + length.to_bytes(3, "big")
    for offset, data in patches:
        data = bytes(data)
        for start in range(0, len(data), 255):
            piece = data[start:start + 255]
            out += (offset + start).to_bytes(3, "big") + bytes([len(piece)]) + piece
    return out


BANK_HEADER = 1024
LABELS = 128
RESERVED = 256


def record_bytes(version):
    return 896 if version >= 2 else 512


def entry_bytes(version):
    return 32 + record_bytes(version) + (LABELS + RESERVED if version >= 4 else 0)


def bank_size(version):
    return BANK_HEADER + 128 * entry_bytes(version)


def label_field(texts):
    out = b""
    for text in texts:
        raw = text.encode("cp1252")[:15]
        out += raw + bytes(16 - len(raw))
    return out


DEFAULT_LABELS = label_field([f"Morph {n}-{axis}" for n in range(1, 5) for axis in "XY"])

# Modulation slot k: amount at record byte 36 + k, destination at 85 + k.
# Codes 13, 15 and 31 are frequency destinations (converted before version
# 3), 22 is not.
AIMED = [(0, 96, 13), (1, 32, 13), (2, 96, 22), (3, 200, 15), (4, 0, 31), (5, 64, 33)]


def bank_entry(version, n):
    record = bytearray(record_bytes(version))
    for j in range(1, len(record)):
        record[j] = (n * 5 + j) % 129
    for k, amount, destination in AIMED:
        record[36 + k] = amount
        record[85 + k] = destination
    out = name_field(f"Program {n:03d}") + bytes(record)
    if version >= 4:
        out += label_field([f"Axis {n}.{k}" for k in range(8)]) + bytes([n]) * RESERVED
    return out


def bank_file(version, name="Seed bank", program=0):
    header = bytearray(BANK_HEADER)
    header[0:32] = name_field(name)
    header[32] = version
    header[33] = program  # the target's program choice; no meaning in the file
    return bytes(header) + b"".join(bank_entry(version, n) for n in range(128))


def entry_patches(version, entries):
    """Names and the aimed modulation slots of some entries of a compact file."""
    patches = []
    for n in entries:
        at = BANK_HEADER + n * entry_bytes(version)
        patches.append((at, name_field(f"Program {n:03d}")))
        for k, amount, destination in AIMED:
            patches += [(at + 32 + 36 + k, [amount]), (at + 32 + 85 + k, [destination])]
    return patches


def bank_files():
    # Small files as they stand: no version byte, a bare header, a few
    # entries cut inside a record, versions above 4.
    write("BankFile", "zero-bytes", b"")
    full4 = bank_file(4, program=1)
    write("BankFile", "cut-32", full4[:32])
    write("BankFile", "cut-33", full4[:33])
    write("BankFile", "header-only", full4[:BANK_HEADER])
    write("BankFile", "cut-v4-entry-2", full4[:BANK_HEADER + 2 * 1312 + 100])
    full1 = bank_file(1, program=2)
    write("BankFile", "cut-v1-entry-3", full1[:BANK_HEADER + 3 * 544 + 40])
    write("BankFile", "cut-v0-entry-1", bank_file(0)[:BANK_HEADER + 544 + 20])
    for version in (5, 255):
        future = bytearray(full4[:64])
        future[32] = version
        write("BankFile", f"version-{version}", future)

    # Whole files of every version, and cut at the edges of an entry's fields.
    for version in range(5):
        size = bank_size(version)
        entries = [0, 1, 127]
        patches = [(0, name_field(f"Version {version}")), (33, [version * 20 + 3])]
        patches += entry_patches(version, entries)
        write("BankFile", f"v{version}-whole", compact(version, size, patches))
        e = entry_bytes(version)
        record = record_bytes(version)
        cuts = {"header": BANK_HEADER, "name": BANK_HEADER + e + 32,
                "record": BANK_HEADER + e + 32 + record // 2, "last": size - 1}
        if version >= 4:
            cuts["labels"] = BANK_HEADER + e + 32 + record + 70
            cuts["reserved"] = BANK_HEADER + e + 32 + record + LABELS + 100
        light = [(33, [version * 20 + 1])] + entry_patches(version, [1])
        for where, length in cuts.items():
            write("BankFile", f"v{version}-cut-{where}", compact(version, length, light))
    write("BankFile", "v4-oversized", compact(4, bank_size(4) + 64))
    for version in (5, 9, 255):
        write("BankFile", f"v{version}-whole", compact(version, bank_size(4)))

    # Names and labels that fill their field without a zero, bytes beyond
    # every control's range.
    unterminated = [(BANK_HEADER + 5 * 1312, b"N" * 32),
                    (BANK_HEADER + 5 * 1312 + 32 + 896, b"L" * 128),
                    (BANK_HEADER + 6 * 1312 + 32, b"\xff" * 255),
                    (0, b"B" * 32), (33, [5])]
    write("BankFile", "v4-unterminated", compact(4, bank_size(4), unterminated))
    write("BankFile", "v2-unterminated", compact(2, bank_size(2), [(BANK_HEADER, b"N" * 32), (33, [0])]))


SEQ_PART = 6 + 1024 * (2 + 16 * 9)
SWITCHES = 12 * SEQ_PART
SONG = SWITCHES + 48
SONG_LENGTH = SONG + 256 * 9
SEQUENCER = SONG_LENGTH + 1


def project_layout(version):
    """Offsets of the blocks after the project bank in a project of `version`."""
    parts = bank_size(version)
    mixer = parts + 24
    globals_ = mixer + 384
    sequencer = globals_ + 128
    tail = sequencer + SEQUENCER
    return {"parts": parts, "mixer": mixer, "globals": globals_, "sequencer": sequencer,
            "tail": tail, "end": tail + 2048}


def part_numbers(pairs):
    return b"".join(bytes([bank, program]) for bank, program in pairs)


def song_entry(code, mask, repeats):
    return struct.pack(">iiB", code, mask, repeats)


def project_patches(version):
    """A project of every kind of content: named programs with modulation
    slots aimed at frequency destinations, parts on bank files, on programs
    and banks that do not exist, a song with odd entries, the tail at 32000 Hz."""
    at = project_layout(version)
    patches = entry_patches(version, [0, 1, 5, 11])
    parts = [(0, p) for p in range(12)]
    parts[2] = (3, 7)      # a bank file, created when missing
    parts[4] = (0, 200)    # no such program
    parts[9] = (200, 1)    # no such bank
    patches.append((at["parts"], part_numbers(parts)))
    seq = at["sequencer"]
    row = seq + SEQ_PART + 6 + 592 * 146  # part 2, pattern 3-C-5
    patches += [(row, [20, 9]), (row + 2, [60, 2, 100, 5, 17, 75, 1, 0, 8])]
    patches.append((seq + SONG, song_entry(592, 0x0FFF, 3) + song_entry(-1, -1, 255)
                    + song_entry(1021, 5, 0) + song_entry(0x7FFFFFFF, 0, 1)))
    patches.append((seq + SONG_LENGTH, [4]))
    patches.append((at["tail"], struct.pack(">I", 32000)))
    return patches


def project_files():
    write("ProjectFile", "zero-bytes", b"")
    header = bytearray(BANK_HEADER)
    header[32] = 4
    header[40:48] = b"carried."  # bytes other than the version are carried
    write("ProjectFile", "cut-32", header[:32])
    write("ProjectFile", "cut-33", header[:33])
    write("ProjectFile", "header-only", header)
    write("ProjectFile", "cut-v4-entry-1", bytes(header) + bank_entry(4, 0) + bank_entry(4, 1)[:300])
    old = bytearray(header)
    old[32] = 2
    write("ProjectFile", "cut-v2-entry-1", bytes(old) + bank_entry(2, 0) + bank_entry(2, 1)[:50])
    for version in (0, 1, 5, 255):
        other = bytearray(header[:64])
        other[32] = version
        write("ProjectFile", f"version-{version}", other)

    for version in (2, 3, 4):
        at = project_layout(version)
        patches = project_patches(version)
        write("ProjectFile", f"v{version}-whole", compact(version, at["end"], patches))
        entry = entry_bytes(version)
        cuts = {"entry-5": BANK_HEADER + 5 * entry + 400, "parts": at["parts"],
                "part-3-bank": at["parts"] + 5, "part-7": at["parts"] + 14,
                "mixer": at["mixer"] + 100, "globals": at["globals"] + 7,
                "sequencer": at["sequencer"], "sequencer-part-3": at["sequencer"] + 2 * SEQ_PART + 3,
                "row-595": at["sequencer"] + SEQ_PART + 6 + 595 * 146 + 50,
                "switches": at["sequencer"] + SWITCHES + 6,
                "song-code": at["sequencer"] + SONG + 9 + 2,
                "song-mask": at["sequencer"] + SONG + 18 + 6,
                "song-length": at["sequencer"] + SONG_LENGTH,
                "tail": at["tail"], "tail-cut": at["end"] - 1}
        if version != 4:
            cuts = {k: cuts[k] for k in ("entry-5", "parts", "sequencer", "song-length", "tail-cut")}
        light = [p for p in patches if p[0] >= at["parts"]]  # all but the programs
        for where, length in cuts.items():
            write("ProjectFile", f"v{version}-cut-{where}", compact(version, length, light))
    at = project_layout(4)
    write("ProjectFile", "v4-oversized", compact(4, at["end"] + 64))
    for version in (0, 1, 5, 255):
        write("ProjectFile", f"v{version}-whole", compact(version, at["end"]))

    # Bytes no editor writes: selections, switches, lengths, song length and
    # codes, tempo positions, mixer and global bytes, program bytes beyond
    # every control's range, a rate no device has; names and labels that fill
    # their fields.
    seq = at["sequencer"]
    odd = [(seq, [0xEE] * 6), (seq + 6, [0, 200]), (seq + 6 + 146, [65, 255]),
           (seq + SWITCHES, [7, 200, 255, 0, 1, 1, 1, 255]),
           (seq + SONG, song_entry(-4, 0x7FFFFFFF, 255) * 3), (seq + SONG_LENGTH, [255]),
           (at["mixer"], [255] * 32), (at["globals"], [255] * 128),
           (BANK_HEADER + 32, [255] * 255), (BANK_HEADER + 32 + 255, [255] * 255),
           (BANK_HEADER + 32 + 510, [255] * 255), (BANK_HEADER + 3 * 1312, b"N" * 32),
           (BANK_HEADER + 3 * 1312 + 32 + 896, b"L" * 128), (at["tail"], struct.pack(">I", 12345))]
    write("ProjectFile", "v4-odd-values", compact(4, at["end"], odd))
    write("ProjectFile", "v4-song-full", compact(4, at["end"], [(seq + SONG_LENGTH, [254])]))
    write("ProjectFile", "v4-rate-zero", compact(4, at["end"], [(at["tail"], bytes(4))]))


def plugin_state(project, edited=0, sync=2, version=1, length=None, crc=None, packed=None):
    """A plug-in's state: a framed, compressed project as base64 text."""
    length = len(project) if length is None else length
    crc = zlib.crc32(project) if crc is None else crc
    packed = zlib.compress(project, 9) if packed is None else packed
    framed = b"ZDST" + bytes([version, edited, sync, 0]) + struct.pack(">II", length, crc) + packed
    return base64.b64encode(framed)


def plugin_states():
    """Plug-in states: a whole project of the current format (every part on
    its project-bank program, zero settings), cut and damaged forms of it,
    header fields out of range, presets."""
    at = project_layout(4)
    header = bytearray(BANK_HEADER)
    header[32] = 4
    project = (bytes(header) + b"".join(bank_entry(4, n) for n in range(128))
               + part_numbers([(0, p) for p in range(12)]) + bytes(at["end"] - at["mixer"]))
    whole = plugin_state(project)
    write("PluginState", "whole", whole)
    write("PluginState", "whole-part-12-song", plugin_state(project, edited=11, sync=3))
    write("PluginState", "cut-half", whole[:len(whole) // 2 // 4 * 4])
    write("PluginState", "cut-odd", whole[:len(whole) // 2 + 1])
    flipped = bytearray(whole)
    flipped[len(whole) // 2] = ord("A") if flipped[len(whole) // 2] != ord("A") else ord("B")
    write("PluginState", "flipped", bytes(flipped))
    write("PluginState", "bad-crc", plugin_state(project, crc=12345))
    write("PluginState", "short-project", plugin_state(project[:1000]))
    write("PluginState", "inflates-longer", plugin_state(project, packed=zlib.compress(project * 2)))
    write("PluginState", "format-2", plugin_state(project, version=2))
    write("PluginState", "part-13", plugin_state(project, edited=12))
    write("PluginState", "sync-4", plugin_state(project, sync=4))
    old = bytearray(project)
    old[32] = 3
    write("PluginState", "project-v3", plugin_state(bytes(old)))
    write("PluginState", "not-ours", base64.b64encode(b"something else entirely"))
    write("PluginState", "not-base64", b"not base64 at all!")
    write("PluginState", "empty", b"")
    write("PluginState", "preset", b"program 2 17")
    write("PluginState", "preset-bank-0", b"program 0 5")
    write("PluginState", "preset-program-128", b"program 1 128")
    write("PluginState", "preset-words", b"program one two")


effect_bank()
controller_map()
midi_file()
bank_files()
project_files()
plugin_states()
