// The tables of the part mixer (space 1, one column per index, names carry
// the part number), the global settings (space 2) and the sequencer spaces
// (3..9 and 11, one entry per step or a single entry). Columns and indices
// not listed are reserved: stored unchanged, without effect.
#include "ParameterCatalogue.h"

namespace zendari {

namespace {

using K = ControlKind;
using L = ValueListId;

// The channel, key-range and voice columns are set from menus rather than
// sliders; they count as selectors whose position is the number itself. The
// channel and voice defaults depend on the part (DefaultPosition).
constexpr CatalogueRow mixerRows[] = {
    Slider(0, "Reverb Level %d", 128, 128),
    Slider(1, "Chorus Level %d", 128, 128),
    Slider(2, "Part Level %d", 128, 36),
    Slider(3, "Panning %d", 128, 64),
    Single(4, "MIDI channel", K::selector, 15, 0),
    Single(5, "lower key of the key range", K::selector, 127, 0),
    Single(6, "upper key of the key range", K::selector, 127, 0),
    Switch(9, "Mute Part %d", 0),
    Single(10, "max. Voices for Part %d", K::selector, 32, 0),
    Switch(11, "Solo Part %d", 0),
};

constexpr CatalogueRow globalRows[] = {
    Slider(6, "Master Level", 128, 36),
    Slider(7, "Master Panning", 128, 64),
    Slider(8, "Reverb Master Level", 128, 128),
    Slider(9, "Chorus Master Level", 128, 128),
    Selector(10, "Reverb presets", L::effectPresets, 24, 1),
    Slider(11, "Reverb Predelay", 128, 96),
    Slider(12, "Reverb Time", 128, 64),
    Slider(13, "Reverb Room size", 128, 96),
    Slider(14, "Reverb Room structure", 128, 16),
    Slider(15, "Reverb Diffusion", 128, 64),
    Slider(16, "Reverb Damping", 128, 64),
    Selector(17, "Chorus presets", L::effectPresets, 24, 1),
    Slider(18, "Chorus Speed", 128, 96),
    Slider(19, "Chorus Spread", 128, 96),
    Slider(20, "Chorus Delay", 128, 96),
    Slider(21, "Chorus Depth", 128, 96),
    Slider(22, "Global Chorus feedback", 128, 128),
    Switch(23, "Reverb on/off", 0),
    Switch(24, "Chorus on/off", 0),
};

constexpr CatalogueRow stepNoteRows[] = {
    Group(0, 16, 1, "Sequencer Step %d", 1, K::slider, 72, 48)};
constexpr CatalogueRow stepCtrlARows[] = {
    Group(0, 16, 1, "Sequencer Control A %d", 1, K::slider, 128, 128)};
constexpr CatalogueRow stepCtrlBRows[] = {
    Group(0, 16, 1, "Sequencer Control B %d", 1, K::slider, 128, 128)};
constexpr CatalogueRow seqTempoRows[] = {Slider(0, "Sequencer Tempo", 255, 194)};
constexpr CatalogueRow arpKeyRows[] = {
    Group(0, 16, 1, "Arpeggio key for step %d", 1, K::arpKey, 8, 0, L::arpKeys)};
constexpr CatalogueRow keyModeRows[] = {Selector(0, "Key mode", L::keyMode, 1)};
constexpr CatalogueRow keyFunctionRows[] = {Selector(0, "Key function", L::keyFunction, 4)};
constexpr CatalogueRow noteTimeRows[] = {
    Group(0, 16, 1, "note time %d", 1, K::noteTime, 17, 4, L::noteTimes)};

}  // namespace

std::span<const CatalogueRow> MixerRows() {
    return mixerRows;
}
std::span<const CatalogueRow> GlobalRows() {
    return globalRows;
}

std::span<const CatalogueRow> SequencerRows(int space) {
    switch (space) {
        case spaceStepNote:
            return stepNoteRows;
        case spaceStepCtrlA:
            return stepCtrlARows;
        case spaceStepCtrlB:
            return stepCtrlBRows;
        case spaceSeqTempo:
            return seqTempoRows;
        case spaceArpKey:
            return arpKeyRows;
        case spaceKeyMode:
            return keyModeRows;
        case spaceKeyFunction:
            return keyFunctionRows;
        case spaceNoteTime:
            return noteTimeRows;
        default:
            return {};
    }
}

}  // namespace zendari
