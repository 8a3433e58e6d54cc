// Carrying out the sequencer options on an instrument: the edits in
// command-line order with the --set options, the sync mode and start, and
// the external clock as MIDI messages (0xF8 every 1/24 beat, 0xFA, 0xFC), as
// an external sequencer sends them.
#include <algorithm>

#include "FileMessages.h"
#include "ParameterCatalogue.h"
#include "ParameterEdit.h"
#include "ProgramStore.h"
#include "RenderOptions.h"
#include "SequencerEdit.h"
#include "SequencerOptions.h"
#include "SequencerRuntime.h"
#include "SongEdit.h"
#include "SoundData.h"

namespace zendari::render {

namespace {

constexpr uint32_t midiClockByte = 0xF8;
constexpr uint32_t midiStartByte = 0xFA;
constexpr uint32_t midiStopByte = 0xFC;
constexpr int clocksPerBeat = 24;
// The tempo control runs downwards: position = 295 - BPM. So 295 BPM is position 0, the default
// 101 is 194, and 40 is 255, the last position.
constexpr int tempoOffsetBpm = 295;

// The values are already zero-based, as ParseSelect left them: "3C5:2" arrives as 2, 2, 4, 1. A
// measure of -1 means none was named, and the current one stays.
void Select(SoundData& data, const SequencerEdit& e) {
    SelectPattern(data, PatternSelector::group, e.values[0]);
    SelectPattern(data, PatternSelector::bank, e.values[1]);
    SelectPattern(data, PatternSelector::number, e.values[2]);
    if (e.values[3] >= 0) SelectPattern(data, PatternSelector::measure, e.values[3]);
}

// Fills the song's edit entry first, with pattern code, repeats and play mask, and then inserts
// it. Passing the current length as the position appends it at the end. A message from SongInsert
// is treated as failure and stops the remaining edits.
std::string AddSongEntry(SoundData& data, const SequencerEdit& e) {
    SetSongEditEntry(data, e.values[0], e.values[1]);
    Song& song = data.synth->sequencerData.song;
    SharedStore(song.edit.playMask, e.values[2]);
    const SongChange change = SongInsert(data, SharedLoad(song.length));
    return change.message.empty() ? std::string() : "--song-entry: " + std::string(change.message);
}

std::string LoadProgramOption(ProgramStore& store, const SequencerEdit& e) {
    const ProgramChange change = LoadProgram(store, e.values[0], e.values[1], e.values[2]);
    return change.Ok() ? std::string() : Join("--program: ", change.error);
}

std::string Run(ProgramStore& store, const SequencerEdit& e) {
    SoundData& data = *store.data;
    // Indexed by values[0], so the order must match the names "on", "restart", "link" in
    // ParseSeqSwitch.
    constexpr SequencerSwitch switches[] = {SequencerSwitch::sequencerOn,
                                            SequencerSwitch::restartWithPart1,
                                            SequencerSwitch::tempoLink};
    switch (e.kind) {
        case SequencerEditKind::select:
            Select(data, e);
            break;
        case SequencerEditKind::seqSwitch:
            SetSequencerSwitch(data, e.part, switches[e.values[0]], e.values[1] != 0);
            break;
        case SequencerEditKind::lengths:
            SetNoteLength(data, e.part, e.values[0]);
            // 0 means that no control length was given; the pattern keeps the one it has.
            if (e.values[1] > 0) SetControlLength(data, e.part, e.values[1]);
            break;
        case SequencerEditKind::step:
            for (const auto& [field, value] : e.fields)
                SetStepField(data, e.part, e.values[0], field, value);
            break;
        case SequencerEditKind::songEntry:
            return AddSongEntry(data, e);
        case SequencerEditKind::tempo:
            // 120 BPM becomes position 295 - 120 = 175.
            EditParameter(data, 0, spaceSeqTempo, 0, tempoOffsetBpm - e.values[0]);
            break;
        case SequencerEditKind::program:
            return LoadProgramOption(store, e);
    }
    return {};
}

}  // namespace

// Merges two lists back into command-line order. For --set X --select 1A1 --set Y, the select
// carries afterSettings 1: X is applied, then the select, then Y, which therefore acts on the
// newly selected pattern. The first error ends the work, leaving the edits before it applied.
std::string ApplyCommandLineEdits(ProgramStore& store, const RenderOptions& o) {
    SoundData& data = *store.data;
    const std::vector<SequencerEdit>& edits = o.sequencer.edits;
    // Shared by all calls of runUpTo, so each edit runs once. This relies on the edits being
    // stored with afterSettings never decreasing, as Add does.
    std::size_t next = 0;
    auto runUpTo = [&](std::size_t settingsDone) -> std::string {
        for (; next < edits.size() && edits[next].afterSettings <= settingsDone; ++next)
            if (std::string error = Run(store, edits[next]); !error.empty()) return error;
        return {};
    };
    for (std::size_t i = 0; i < o.settings.size(); ++i) {
        if (std::string error = runUpTo(i); !error.empty()) return error;
        const ParamSetting& s = o.settings[i];
        EditParameter(data, s.part, s.space, s.index, s.position);
    }
    // Runs the edits that came after the last --set, or all of them when there was no --set.
    return runUpTo(o.settings.size());
}

std::string SequencerUsageError(const RenderOptions& o) {
    const SequencerOptions& q = o.sequencer;
    // Leaving out --sync counts as internal here, so --clock on its own is refused.
    if (q.clock && q.sync.value_or(SyncMode::internal) == SyncMode::internal)
        return "--clock needs --sync external, pattern or song";
    const bool plays = o.startPattern || o.startSong || q.clock || q.clockStopSeconds;
    if (plays && o.output.empty()) return "playing the sequencer needs an output file (-o FILE)";
    return {};
}

// Without --sync the mode is left as the starting project set it. The mode is set before any start
// is requested.
void PrepareSequencer(Synth& synth, const RenderOptions& o) {
    if (o.sequencer.sync) SetSyncMode(synth, *o.sequencer.sync);
    if (o.startSong) {
        // From its first entry: adding entries has left the last one current.
        SharedStore(synth.sequencerData.song.current, 0);
        RequestTransport(synth, Transport::startSong);
    } else if (o.startPattern) {
        RequestTransport(synth, Transport::startPattern);
    }
}

// Adds the clock and transport messages and returns the render length in seconds, or nothing when
// neither clock option was given. The events are appended out of time order, so the caller must
// sort them.
std::optional<double> AddClockEvents(const RenderOptions& o, std::vector<MidiEvent>& events) {
    const SequencerOptions& q = o.sequencer;
    if (!q.clock && !q.clockStopSeconds) return std::nullopt;
    double endMs = 0.0;
    if (o.seconds) {
        endMs = *o.seconds * 1000.0;
    } else {
        // The end is found before any clock is added, since it decides how many are needed. With
        // the last note ending at 3 s, a stop at 4 s and a tail of 2 s, it is 6000 ms.
        for (const MidiEvent& e : events) endMs = std::max(endMs, e.timeMs);
        if (q.clock) endMs = std::max(endMs, q.clock->startSeconds * 1000.0);
        if (q.clockStopSeconds) endMs = std::max(endMs, *q.clockStopSeconds * 1000.0);
        endMs += o.tailSeconds * 1000.0;
    }
    // The start goes before a clock of the same time: that clock is the
    // first after the start.
    if (q.clock) {
        events.push_back({q.clock->startSeconds * 1000.0, midiStartByte});
        // At 120 BPM this is 60000 / (120 * 24), about 20.83 ms. ParseClock accepts no tempo below
        // 20, so the divisor is not zero.
        const double intervalMs = 60000.0 / (q.clock->bpm * clocksPerBeat);
        // Clocks run from time 0, even before the start message. Each time is computed from k
        // instead of summed, so rounding errors do not build up; a clock falling exactly on the
        // end is left out.
        for (int k = 0; k * intervalMs < endMs; ++k)
            events.push_back({k * intervalMs, midiClockByte});
    }
    if (q.clockStopSeconds) events.push_back({*q.clockStopSeconds * 1000.0, midiStopByte});
    return endMs / 1000.0;
}

}  // namespace zendari::render
