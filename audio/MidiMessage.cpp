// MIDI message filter of the inputs.
#include "MidiMessage.h"

namespace zendari {

namespace {

constexpr uint8_t midiClock = 0xF8, midiStart = 0xFA, midiContinue = 0xFB, midiStop = 0xFC;

// Bytes of a channel message by its status (program change and channel
// aftertouch carry one data byte, the others two).
std::size_t ChannelMessageBytes(uint8_t status) {
    const uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 2 : 3;
}

}  // namespace

std::optional<uint32_t> PackShortMessage(const uint8_t* bytes, std::size_t size) {
    if (size == 0) return std::nullopt;
    const uint8_t status = bytes[0];
    if (status >= 0xF0) {
        const bool realTime = status == midiClock || status == midiStart ||
                              status == midiContinue || status == midiStop;
        if (!realTime || size != 1) return std::nullopt;
        return uint32_t{status};
    }
    if (status < 0x80 || size != ChannelMessageBytes(status)) return std::nullopt;
    uint32_t packed = status;
    for (std::size_t i = 1; i < size; ++i) {
        if (bytes[i] >= 0x80) return std::nullopt;
        packed |= uint32_t{bytes[i]} << (8 * i);
    }
    return packed;
}

}  // namespace zendari
