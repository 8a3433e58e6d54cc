// Encoding and checking the host state.
#include "PluginState.h"

#include <zlib.h>

#include <array>
#include <charconv>

#include "EngineDimensions.h"
#include "ProjectFile.h"

namespace zendari {

namespace {

// Turns the instrument's state into one run of text and back again. Encoding writes a 16-byte
// header, appends the zlib-compressed project and passes the whole through Base64Encode; decoding
// undoes these steps in reverse and stops at the first check that fails. A DecodedState therefore
// leaves here with a state, a preset or an error. Text starting with the preset word takes a short
// branch without base64 or zlib. PackBytes and UnpackBytes share those two steps but write no
// header, so the unpacking side must already know the length.
constexpr std::array<uint8_t, 4> magic = {'Z', 'D', 'S', 'T'};
// Offsets: magic 0-3, version 4, part 5, sync 6, zero 7, length 8-11, CRC 12-15. The encoder
// appends in this order and the decoder reads by fixed offset, so change both together.
constexpr std::size_t headerBytes = 16;  // magic, version, part, sync, 0, length, CRC
// The trailing space matters: it is no base64 character, so an encoded state can never be taken
// for a preset.
constexpr std::string_view presetWord = "program ";
// Sync bytes 0 to 3 are accepted before the cast to SyncMode; a further mode is refused on load
// until this count grows.
constexpr int syncModes = 4;

const char* const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of `alphabet`. '=' also gives -1, so Base64Decode has to handle padding before it calls
// this.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Most significant byte first, done by shifts so that the text is the same on every machine: 258
// becomes 0, 0, 1, 2.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

uint32_t GetU32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

uint32_t Crc32(std::span<const uint8_t> bytes) {
    return static_cast<uint32_t>(
        crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
}

// `why` is a fragment that must read well inside the parentheses. Neither state nor preset is set,
// which is how a caller recognises a refusal.
DecodedState Refused(std::string why) {
    DecodedState d;
    d.error = "the saved state cannot be used (" + why + "); the current sound is kept";
    return d;
}

// The whole text must be the number: "12x", an empty text, a leading space and an overflowing
// value all give nothing.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The caller must have matched the prefix already. "program 2 17" leaves "2 17", so bank 2,
// program 17; a second space ends up in the program text and Number refuses it.
std::optional<PresetReference> ParsePreset(std::string_view text) {
    text.remove_prefix(presetWord.size());
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const auto bank = Number(text.substr(0, space));
    const auto program = Number(text.substr(space + 1));
    if (!bank || !program || *bank < 1 || *bank > 128 || *program < 0 || *program > 127)
        return std::nullopt;
    return PresetReference{*bank, *program};
}

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
    std::string out;
    // Every started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        // The bytes fill 24 bits from the top, missing ones staying zero. A lone 'Z' (90) gives
        // the indices 22 and 32, hence "Wg==".
        uint32_t v = uint32_t{bytes[i]} << 16;
        if (n > 1) v |= uint32_t{bytes[i + 1]} << 8;
        if (n > 2) v |= bytes[i + 2];
        out.push_back(alphabet[(v >> 18) & 63]);
        out.push_back(alphabet[(v >> 12) & 63]);
        out.push_back(n > 1 ? alphabet[(v >> 6) & 63] : '=');
        out.push_back(n > 2 ? alphabet[v & 63] : '=');
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
    // Catches text that lost one to three characters. Empty text passes and yields an empty
    // vector, not a refusal.
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding counts only in the last two places of the final group; anywhere else '='
            // falls through to Base64Value and is refused.
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++padding;
                continue;
            }
            if (padding > 0) return std::nullopt;  // data after padding
            v[k] = Base64Value(c);
            if (v[k] < 0) return std::nullopt;
        }
        const uint32_t word = uint32_t(v[0]) << 18 | uint32_t(v[1]) << 12 | uint32_t(v[2]) << 6 |
                              uint32_t(v[3]);
        out.push_back(static_cast<uint8_t>(word >> 16));
        // One '=' leaves two bytes of the group, two leave one.
        if (padding < 2) out.push_back(static_cast<uint8_t>(word >> 8));
        if (padding < 1) out.push_back(static_cast<uint8_t>(word));
    }
    return out;
}

std::string EncodePluginState(const PluginState& state) {
    std::vector<uint8_t> framed(magic.begin(), magic.end());
    framed.push_back(static_cast<uint8_t>(pluginStateVersion));
    framed.push_back(static_cast<uint8_t>(state.editedPart));
    framed.push_back(static_cast<uint8_t>(state.sync));
    framed.push_back(0);
    // Length and checksum describe the uncompressed project, so the decoder can test the result of
    // unpacking.
    PutU32(framed, static_cast<uint32_t>(state.project.size()));
    PutU32(framed, Crc32(state.project));
    // compressBound gives the worst case to make room for; compress2 then overwrites `packed` with
    // the real size, and the second resize trims the rest.
    uLongf packed = compressBound(static_cast<uLong>(state.project.size()));
    framed.resize(headerBytes + packed);
    compress2(framed.data() + headerBytes, &packed, state.project.data(),
              static_cast<uLong>(state.project.size()), Z_BEST_COMPRESSION);
    framed.resize(headerBytes + packed);
    return Base64Encode(framed);
}

std::string PackBytes(std::span<const uint8_t> bytes) {
    uLongf packed = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<uint8_t> out(packed);
    if (compress2(out.data(), &packed, bytes.data(), static_cast<uLong>(bytes.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    out.resize(packed);
    return Base64Encode(out);
}

std::optional<std::vector<uint8_t>> UnpackBytes(std::string_view text, std::size_t length) {
    const auto packed = Base64Decode(text);
    if (!packed) return std::nullopt;
    std::vector<uint8_t> bytes(length);
    uLongf unpacked = static_cast<uLongf>(length);
    // Data longer than `length` makes uncompress fail for lack of room; shorter data succeeds and
    // is caught by the comparison.
    if (uncompress(bytes.data(), &unpacked, packed->data(), static_cast<uLong>(packed->size())) !=
            Z_OK ||
        unpacked != length)
        return std::nullopt;
    return bytes;
}

std::string EncodePresetReference(const PresetReference& preset) {
    return std::string(presetWord) + std::to_string(preset.bank) + " " +
           std::to_string(preset.program);
}

DecodedState DecodePluginState(std::string_view text) {
    if (text.starts_with(presetWord)) {
        DecodedState d;
        d.preset = ParsePreset(text);
        if (!d.preset) return Refused("a preset that names no factory program");
        return d;
    }
    const auto framed = Base64Decode(text);
    if (!framed) return Refused("it is not base64 text, or is cut short");
    // Must come before any header field is read, since the code below indexes up to byte 15
    // unchecked.
    if (framed->size() < headerBytes) return Refused("it is too short");
    const uint8_t* h = framed->data();
    if (!std::equal(magic.begin(), magic.end(), h)) return Refused("it is no Zendari state");
    if (h[4] != pluginStateVersion)
        return Refused("state format " + std::to_string(h[4]) + " is not known");
    if (h[5] >= numParts) return Refused("the edited part is out of range");
    if (h[6] >= syncModes) return Refused("the sync mode is out of range");
    const uint32_t length = GetU32(h + 8);
    // Compared before the resize, so a damaged length cannot ask for up to 4 GB of memory.
    if (length != projectFileBytes)
        return Refused("its project holds " + std::to_string(length) + " bytes, not " +
                       std::to_string(projectFileBytes));
    PluginState state;
    state.editedPart = h[5];
    state.sync = static_cast<SyncMode>(h[6]);
    state.project.resize(length);
    uLongf unpacked = length;
    const int result = uncompress(state.project.data(), &unpacked, h + headerBytes,
                                  static_cast<uLong>(framed->size() - headerBytes));
    if (result != Z_OK || unpacked != length) return Refused("its project data is damaged or cut short");
    if (Crc32(state.project) != GetU32(h + 12)) return Refused("its checksum does not match");
    // Tested last, because this byte means something only once the checksum holds; the fixed
    // length ensures that it exists.
    if (state.project[versionOffset] != currentFormatVersion)
        return Refused("its project is not of the current format");
    DecodedState d;
    d.state = std::move(state);
    return d;
}

}  // namespace zendari
