// Fuzz target: the Standard MIDI File reader. Whatever the bytes, the reader
// gives either a one-line error or a file whose events are channel messages
// in time order, at finite times no later than the file's end, and never
// more of them than the bytes could hold.
#include <cmath>

#include "FuzzSupport.h"
#include "MidiFileReader.h"

namespace zendari::fuzz {

namespace {

constexpr std::size_t smallestEventBytes = 2;  // a delta time and a running-status data byte

bool ChannelMessage(uint32_t message) {
    const uint32_t status = message & 0xFF;
    const uint32_t data1 = (message >> 8) & 0xFF;
    const uint32_t data2 = (message >> 16) & 0xFF;
    const bool oneDataByte = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0;
    return status >= 0x80 && status < 0xF0 && data1 < 0x80 && data2 < 0x80 &&
           (message >> 24) == 0 && (!oneDataByte || data2 == 0);
}

}  // namespace

void FuzzMidiFile(std::span<const uint8_t> bytes) {
    MidiReadLimits limits;
    limits.maxEvents = 100000;
    const MidiReadResult result = ParseMidiFile(bytes, limits);
    if (!result.Ok()) {
        Check(result.error.find('\n') == std::string::npos, "an error of more than one line");
        return;
    }
    const MidiFile& file = result.file;
    Check(file.format == 0 || file.format == 1, "format");
    Check(file.trackCount >= 1, "track count");
    Check(file.events.size() <= bytes.size() / smallestEventBytes, "more events than bytes");
    Check(std::isfinite(file.endMs) && file.endMs >= 0.0, "end time");
    double previous = 0.0;
    for (const MidiEvent& event : file.events) {
        Check(ChannelMessage(event.message), "an event that is not a channel message");
        Check(std::isfinite(event.timeMs) && event.timeMs >= previous, "events out of time order");
        Check(event.timeMs <= file.endMs, "an event after the end of the file");
        previous = event.timeMs;
    }
}

}  // namespace zendari::fuzz
