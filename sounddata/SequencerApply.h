// The sequencer parameter spaces (3..9 and 11) as the editor's controls reach
// them: a position becomes a step value or a part setting of the part's
// pattern and measure being edited, and the text the control shows; and the
// position a control shows for the stored value. User-interface thread.
#pragma once

#include <string>
#include <string_view>

namespace zendari {

struct SoundData;

// Installs the store's sequencer apply, empties the clipboard and seeds the
// random generator. Part of setting up a store.
void InitSequencerEdit(SoundData& data);

// `step` is 0..15 of the measure being edited (0 for the per-part spaces).
// Positions outside the control's range and unknown spaces change nothing and
// leave the text as it was. While the read-only flag is set only the text is
// produced.
std::string_view ApplySequencerParam(SoundData& data, int part, int space, int step, int position);
void SetSequencerReadOnly(SoundData& data, bool on);

// 96 - note, 128 - control, the tempo position, the raw value otherwise;
// -1 for an address outside the spaces.
int PositionFor(const SoundData& data, int part, int space, int step);

// The chord's shown name: its inversion marks, a line break and the name
// ("\r\nMajor", "'\r\nMajor", ...); empty for a single note.
std::string ChordName(int code);

}  // namespace zendari
