// Which incoming MIDI messages reach the event queue, packed as PushEvent
// takes them (status in bits 0-7, data 1 in bits 8-15, data 2 in bits
// 16-23): channel messages with exactly their data bytes, and the one-byte
// real-time messages clock (0xF8), start (0xFA), continue (0xFB) and stop
// (0xFC). System-exclusive and other system messages, active sensing, reset
// and malformed messages give nothing. Any thread; no allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zendari {

std::optional<uint32_t> PackShortMessage(const uint8_t* bytes, std::size_t size);

}  // namespace zendari
