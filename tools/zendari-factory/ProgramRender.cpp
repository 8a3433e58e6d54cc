// In-memory rendering of a program through the offline renderer's segment
// loop.
#include "ProgramRender.h"

#include <algorithm>

#include "Instrument.h"
#include "OfflineRender.h"
#include "ParameterCatalogue.h"
#include "ParameterEdit.h"
#include "StoredInstrument.h"

namespace zendari::factory {

namespace {

// Renders notes or raw MIDI messages into memory. RenderProgram builds an instrument, puts the
// program on its first part, turns the notes into timed messages and hands them to RenderMessages,
// which runs the offline renderer on whatever synthesizer it is given.
constexpr int voicesColumn = 10;

uint32_t Pack(int status, int d1, int d2) {
    return static_cast<uint32_t>(status) | static_cast<uint32_t>(d1) << 8 |
           static_cast<uint32_t>(d2) << 16;
}

std::vector<MidiEvent> Messages(std::span<const NotePlay> notes) {
    std::vector<MidiEvent> m;
    for (const NotePlay& n : notes) {
        m.push_back({1000.0 * n.startSeconds, Pack(0x90, n.key, n.velocity)});
        m.push_back({1000.0 * (n.startSeconds + n.durationSeconds), Pack(0x80, n.key, 0)});
    }
    // The order of messages at equal times is kept. For notes listed in time order, the off of a
    // key at 500 ms therefore comes before its next on at 500 ms, and a note of no length still
    // starts before it ends.
    std::stable_sort(m.begin(), m.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.timeMs < b.timeMs; });
    return m;
}

}  // namespace

std::vector<float> RenderedSound::Mono() const {
    std::vector<float> mono(left.size());
    for (std::size_t i = 0; i < left.size(); ++i) mono[i] = 0.5f * (left[i] + right[i]);
    return mono;
}

RenderedSound RenderProgram(const ProgramRecord& record, const AxisLabels& labels,
                            std::span<const NotePlay> notes, double seconds, int rate,
                            EngineTables* tables) {
    Instrument in = CreateInstrument(rate, 0, tables);
    SoundData& data = *in.data;
    // Record and labels must be in place before ApplyStoredProgram runs; the voice count comes
    // last so that the earlier steps cannot undo it.
    data.currentProgram[0] = record;
    data.currentLabels[0] = labels;
    BindPlainControls(data, *in.controls);
    ApplyStoredProgram(data, 0);
    EditParameter(data, 0, spaceMixer, voicesColumn, auditionVoices);

    return RenderMessages(*in.synth, Messages(notes), seconds);
}

RenderedSound RenderMessages(Synth& s, std::span<const MidiEvent> messages, double seconds,
                             ProgramStore* programs, std::vector<std::string>* told) {
    RenderedSound out;
    out.rate = s.engine.sampleRate;
    OfflineRenderOptions options;
    options.sampleRate = out.rate;
    options.seconds = seconds;
    options.programs = programs;
    // The callback keeps the pointer, so `told` must live until the render ends.
    if (told) options.tell = [told](const std::string& text) { told->push_back(text); };
    RenderOfflineToMemory(s, messages, options, out.left, out.right);
    return out;
}

}  // namespace zendari::factory
