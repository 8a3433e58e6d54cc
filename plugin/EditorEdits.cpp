// The editor's edits into the instance's sound data and sequencer.
#include "EditorEdits.h"

#include <algorithm>
#include <memory>

#include "PluginInstrument.h"
#include "PluginValues.h"
#include "ProgramStore.h"
#include "SequencerRuntime.h"
#include "SequencerStorage.h"

namespace zendari {

namespace {

// Writes `to` where it differs from `word`.
void Merge(int32_t& word, int32_t to) {
    // An equal word is not stored at all, so resending the whole data with one changed step costs
    // a single store.
    if (SharedLoad(word) != to) SharedStore(word, to);
}

// Walks both structures in step, bounded by the sizes of `into`, so `from` must have the same
// shape.
void MergeSequencer(SequencerData& into, const SequencerData& from) {
    for (std::size_t part = 0; part < into.parts.size(); ++part) {
        PartSequence& a = into.parts[part];
        const PartSequence& b = from.parts[part];
        for (std::size_t row = 0; row < a.rows.size(); ++row) {
            Merge(a.rows[row].noteLength, b.rows[row].noteLength);
            Merge(a.rows[row].controlLength, b.rows[row].controlLength);
            for (std::size_t step = 0; step < a.rows[row].steps.size(); ++step)
                for (std::size_t field = 0; field < stepFieldCount; ++field)
                    Merge(a.rows[row].steps[step][field], b.rows[row].steps[step][field]);
        }
        // Only the words in this list are carried over; a field added to PartSequence stays at its
        // old value until it is named here too.
        for (auto word :
             {&PartSequence::group, &PartSequence::bank, &PartSequence::number,
              &PartSequence::measure, &PartSequence::keyFunction, &PartSequence::keyMode,
              &PartSequence::restartWithPart1, &PartSequence::tempoLink, &PartSequence::sequencerOn,
              &PartSequence::tempoPosition})
            Merge(a.*word, b.*word);
    }
    for (std::size_t i = 0; i < into.song.entries.size(); ++i) {
        Merge(into.song.entries[i].patternCode, from.song.entries[i].patternCode);
        Merge(into.song.entries[i].playMask, from.song.entries[i].playMask);
        Merge(into.song.entries[i].repeats, from.song.entries[i].repeats);
    }
    // Stored after the entries, so a song that grows has its new entries written before the length
    // takes them in.
    Merge(into.song.length, from.song.length);
}

}  // namespace

bool ApplyEditorSound(PluginInstrument& p, int part, int index, int position) {
    // The lookup asks for part 0 whatever `part` is, and the range found there serves for each
    // part. A bad index or part returns before the lock, with nothing touched.
    const int id = FindHostParameter(p.parameters, spaceSound, 0, index);
    if (id < 0 || part < 0 || part >= numParts) return false;
    const int clamped = std::clamp(position, 0, p.parameters[static_cast<std::size_t>(id)].max);
    // The lock comes before the store is taken and, by scope, is let go only after the store is
    // given back; the other edits here keep the same order.
    std::lock_guard lock(p.offAudio);
    TakeStore(p);
    ApplySoundPosition(*p.instrument.data, part, index, clamped);
    NoteValuesMovedInside(p);
    GiveStore(p);
    return true;
}

void SwitchPluginPart(PluginInstrument& p, int part) {
    if (part < 0 || part >= numParts) return;
    std::lock_guard lock(p.offAudio);
    TakeStore(p);
    // Compared only while the store is held; choosing the part already being edited switches
    // nothing.
    if (part != p.instrument.data->editedPart) SwitchEditedPart(*p.instrument.programs, part);
    GiveStore(p);
}

bool ApplyEditorSequencer(PluginInstrument& p, std::span<const uint8_t> bytes) {
    if (bytes.size() != sequencerStorageBytes) return false;
    // Seven megabytes: on the heap, and read before the store is taken.
    auto incoming = std::make_unique<SequencerData>();
    InitSequencerData(*incoming);
    ByteReader reader(bytes);
    LoadSequencerData(*incoming, reader);
    std::lock_guard lock(p.offAudio);
    TakeStore(p);
    MergeSequencer(p.instrument.synth->sequencerData, *incoming);
    // The merge writes tempoLink and tempoPosition as bare words, so the tempos are set anew
    // before the audio thread gets the data back.
    SetAllPartTempos(*p.instrument.synth);
    GiveStore(p);
    return true;
}

}  // namespace zendari
