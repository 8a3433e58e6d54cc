// Audio rendering command.
#include "RenderCommand.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "InstrumentSetup.h"
#include "MidiFileReader.h"
#include "MorphOptions.h"
#include "OfflineRender.h"
#include "SequencerOptions.h"

namespace zendari::render {

namespace {

constexpr int exitFailure = 1;

// Packs a MIDI message with the status in the low byte, then the two data bytes. Note-on, channel
// 1, key 60, velocity 100 becomes 0x90 | 0x3C << 8 | 0x64 << 16 = 0x643C90.
uint32_t Pack(int status, int d1, int d2) {
    return static_cast<uint32_t>(status) | static_cast<uint32_t>(d1) << 8 |
           static_cast<uint32_t>(d2) << 16;
}

// Channels are 1..16 in the options but 0..15 in the status byte. A note at 0.5 s lasting 1 s
// gives a note-on at 500 ms and a note-off at 1500 ms. The pairs are appended unsorted; RunRender
// puts all events in time order.
void AddNotes(const std::vector<NoteSpec>& notes, std::vector<MidiEvent>& events) {
    for (const NoteSpec& n : notes) {
        const int channel = n.channel - 1;
        events.push_back({n.startSeconds * 1000.0, Pack(0x90 | channel, n.key, n.velocity)});
        events.push_back(
            {(n.startSeconds + n.durationSeconds) * 1000.0, Pack(0x80 | channel, n.key, 0)});
    }
}

void ShowProgress(uint64_t done, uint64_t total) {
    // A total of zero counts as finished, which avoids dividing by zero. Multiplying before
    // dividing keeps the percentage from being cut to 0 in integer arithmetic.
    const int percent = total ? static_cast<int>(100 * done / total) : 100;
    std::fprintf(stderr, "\rrendering %3d%%", percent);
    if (done == total) std::fputc('\n', stderr);
}

}  // namespace

int RunRender(const RenderOptions& o) {
    std::vector<MidiEvent> events;
    if (!o.midiPath.empty()) {
        MidiReadResult midi = ReadMidiFile(o.midiPath);
        if (!midi.Ok()) {
            std::fprintf(stderr, "zendari-render: %s\n", midi.error.c_str());
            return exitFailure;
        }
        events = std::move(midi.file.events);
    }
    AddNotes(o.notes, events);
    // Must follow the MIDI file and the notes, because without --seconds the clock's end is worked
    // out from the latest event present.
    const std::optional<double> clockedSeconds = AddClockEvents(o, events);
    // Stability matters: AddClockEvents puts the MIDI start ahead of the clock of the same time,
    // and that order has to survive the sort.
    std::stable_sort(events.begin(), events.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.timeMs < b.timeMs; });

    Instrument instrument;
    if (const std::string error = PrepareInstrument(o, true, instrument); !error.empty()) {
        std::fprintf(stderr, "zendari-render: %s\n", error.c_str());
        return exitFailure;
    }
    PrepareSequencer(*instrument.synth, o);
    // The engine's rate is used rather than o.rate, since a project can bring its own when --rate
    // is not given.
    const int rate = instrument.synth->engine.sampleRate;
    MorphPlayback morph(*instrument.data, o, rate);

    OfflineRenderOptions render;
    render.sampleRate = rate;
    render.format = o.floatOutput ? WaveSampleFormat::float32 : WaveSampleFormat::pcm16;
    // When clock options were used, the length AddClockEvents returned already accounts for
    // --seconds or the tail, and the clocks were generated to fit it.
    render.seconds = clockedSeconds ? clockedSeconds : o.seconds;
    render.tailSeconds = o.tailSeconds;
    render.programs = instrument.programs.get();
    render.tell = [](const std::string& text) {
        std::fprintf(stderr, "zendari-render: %s\n", text.c_str());
    };
    const bool showProgress = isatty(fileno(stderr));
    // Morph playback is driven by this callback, so it must run even when no progress is shown. It
    // holds morph by reference, which is valid because the render finishes before RunRender
    // returns.
    render.progress = [&morph, showProgress](uint64_t done, uint64_t total) {
        morph.AfterFrames(done);
        if (showProgress) ShowProgress(done, total);
    };

    const OfflineRenderResult result =
        RenderOfflineToFile(*instrument.synth, events, render, o.output);
    if (!result.Ok()) {
        std::remove(o.output.c_str());
        std::fprintf(stderr, "zendari-render: %s: %s\n", o.output.c_str(), result.error.c_str());
        return exitFailure;
    }
    // Late events are only a warning; the file is kept and the exit status is still 0.
    if (result.eventsDelayed > 0)
        std::fprintf(stderr,
                     "zendari-render: %zu events played late: more fell due at once than the "
                     "event queue holds\n",
                     result.eventsDelayed);
    std::printf("wrote %s: %llu frames, %.2f s at %d Hz\n", o.output.c_str(),
                static_cast<unsigned long long>(result.frames),
                static_cast<double>(result.frames) / rate, rate);
    return 0;
}

}  // namespace zendari::render
