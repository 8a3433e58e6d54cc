// Host transport to clock, start and stop messages.
#include "HostTransport.h"

#include <algorithm>
#include <cmath>

namespace zendari {

namespace {

// Makes MIDI clock, start and stop events out of a host's tempo and position. For each block
// TimelineOf reduces the host's time to quarter notes, and TransportBlock walks the clocks that
// fall inside it, numbered from the host's position zero. HostTransport carries the next clock, a
// pending start and the expected position over to the next block, so blocks must come in playing
// order with the same record.
constexpr uint8_t midiClock = 0xF8;
constexpr uint8_t midiStart = 0xFA;
constexpr uint8_t midiStop = 0xFC;
constexpr double clocksPerQuarter = 24.0;
constexpr double unitsPerQuarter = 96.0;
// A host position this far (in quarter notes) from where the last block
// ended is a jump, not rounding.
constexpr double jumpQuarters = 1.0 / 256.0;

// Once the block's list is full, further events are dropped, while the caller's clock count still
// moves on.
void Add(TransportEvents& out, uint32_t frame, uint8_t status) {
    if (out.count < transportEventsPerBlock) out.events[out.count++] = {frame, status};
}

struct Timeline {
    double quarters = 0.0;         // position at the block's start
    double barQuarters = 4.0;      // length of a bar
    double quartersPerFrame = 0.0;
};

Timeline TimelineOf(const HostTime& t, double hostRate) {
    Timeline line;
    const double bpm = t.beatsPerMinute > 0.0 ? t.beatsPerMinute : 120.0;
    line.quartersPerFrame = bpm / 60.0 / hostRate;
    if (t.bbtValid && t.beatType > 0.0f && t.beatsPerBar > 0.0f) {
        const double quarterPerBeat = 4.0 / t.beatType;
        // Bar and beat count from 1: bar 3, beat 2 in 6/8 is 2 * 6 + 1 = 13 beats, which is 6.5
        // quarters, with a bar of 3 quarters.
        const double beats = (t.bar - 1) * static_cast<double>(t.beatsPerBar) + (t.beat - 1) +
                             (t.ticksPerBeat > 0.0 ? t.tick / t.ticksPerBeat : 0.0);
        line.quarters = beats * quarterPerBeat;
        line.barQuarters = t.beatsPerBar * quarterPerBeat;
    } else {
        line.quarters = static_cast<double>(t.frame) * line.quartersPerFrame;
    }
    return line;
}

}  // namespace

float SamplesPerUnit(double engineRate, double beatsPerMinute) {
    const double bpm = beatsPerMinute > 0.0 ? beatsPerMinute : 120.0;
    // At 48000 Hz and 120 beats per minute this is 48000 * 60 / (120 * 96) = 250 samples.
    return static_cast<float>(engineRate * 60.0 / (bpm * unitsPerQuarter));
}

void TransportBlock(HostTransport& tr, const HostTime& t, double hostRate, uint32_t frames,
                    TransportEvents& out) {
    out.count = 0;
    const Timeline line = TimelineOf(t, hostRate);
    const bool jumped = tr.wasPlaying && t.playing &&
                        std::abs(line.quarters - tr.expectedQuarters) > jumpQuarters;
    if (tr.wasPlaying && (!t.playing || jumped)) {
        Add(out, 0, midiStop);
        tr.startPending = false;
    }
    if (t.playing && (!tr.wasPlaying || jumped)) {
        // The first bar line at or after the position (a little rounding
        // below it still counts as on it).
        const double bars = std::ceil(line.quarters / line.barQuarters - 1e-9);
        // At quarter 5.5 in bars of 4, bars is ceil(1.375) = 2, so the start falls on quarter 8,
        // which is clock 192.
        tr.startClock = static_cast<int64_t>(std::llround(bars * line.barQuarters * clocksPerQuarter));
        tr.nextClock = tr.startClock;
        tr.startPending = true;
    }
    if (t.playing && line.quartersPerFrame > 0.0) {
        for (;; ++tr.nextClock) {
            const double at =
                (static_cast<double>(tr.nextClock) / clocksPerQuarter - line.quarters) /
                line.quartersPerFrame;
            // The first frame at or after the clock; the small subtraction keeps a rounding error
            // from pushing it one frame later. A clock already past goes to frame 0.
            const double frame = std::max(0.0, std::ceil(at - 1e-6));
            // nextClock stays at this clock, so the next block takes up exactly here.
            if (frame >= frames) break;
            const auto f = static_cast<uint32_t>(frame);
            // The start goes out just before the clock of the same frame, and no clock goes out
            // ahead of a pending start.
            if (tr.startPending && tr.nextClock == tr.startClock) {
                Add(out, f, midiStart);
                tr.startPending = false;
            }
            if (!tr.startPending) Add(out, f, midiClock);
        }
    }
    tr.expectedQuarters = line.quarters + frames * line.quartersPerFrame;
    tr.wasPlaying = t.playing;
}

void AdvanceHostTime(HostTime& t, uint32_t frames, double hostRate) {
    t.frame += frames;
    if (!t.playing || !t.bbtValid || t.ticksPerBeat <= 0.0 || hostRate <= 0.0) return;
    t.tick += frames * t.beatsPerMinute / 60.0 / hostRate * t.ticksPerBeat;
    // A long block can cross several beats, hence the loop; what is left over stays in tick.
    while (t.tick >= t.ticksPerBeat) {
        t.tick -= t.ticksPerBeat;
        if (++t.beat > static_cast<int32_t>(t.beatsPerBar)) {
            t.beat = 1;
            ++t.bar;
        }
    }
}

}  // namespace zendari
