// The instrument's state as a host keeps it in its session: the project
// file's bytes (the whole instrument), the part being edited and the sync
// mode, compressed (zlib) and framed with a magic word, a format version,
// the project's length and its CRC-32, then written as base64 text (the
// plug-in framework carries states as text). Decoding checks every field
// before anything is used, so a truncated or damaged state is refused whole
// with a sentence saying why. A preset's state is the short form
// "program BANK PROGRAM": a factory program for the edited part.
// Any thread except audio (allocates).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ClockSync.h"

namespace zendari {

constexpr int pluginStateVersion = 1;

struct PluginState {
    std::vector<uint8_t> project;  // the project file's bytes
    int editedPart = 0;            // 0..11
    SyncMode sync = SyncMode::externalPattern;
};

struct PresetReference {
    int bank = 1;     // 1..128
    int program = 0;  // 0..127
};

std::string EncodePluginState(const PluginState& state);

struct DecodedState {
    std::optional<PluginState> state;    // a whole instrument
    std::optional<PresetReference> preset;  // or a preset's program
    std::string error;                   // why neither: the state is refused
};
DecodedState DecodePluginState(std::string_view text);

std::string EncodePresetReference(const PresetReference& preset);

// Bytes compressed (zlib) and written as base64, and back: what the editor
// sends of its sequencer. Unpacking gives nothing unless it makes exactly
// `length` bytes.
std::string PackBytes(std::span<const uint8_t> bytes);
std::optional<std::vector<uint8_t>> UnpackBytes(std::string_view text, std::size_t length);

// Base64 (RFC 4648, with padding); decoding refuses any other character.
std::string Base64Encode(std::span<const uint8_t> bytes);
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace zendari
