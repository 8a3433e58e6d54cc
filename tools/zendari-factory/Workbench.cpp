// The compiler's instrument: program loading and capture, and values matched
// against the texts of the controls. Texts are produced the way the editor's
// display refresh produces them: sound parameters with engine writes
// suppressed, sequencer parameters read-only; mixer and global settings are
// never suppressed, so their scan is followed by the real setting.
#include "Workbench.h"

#include <algorithm>

#include "ApplyOperations.h"
#include "FactorySource.h"
#include "ParameterCatalogue.h"
#include "ParameterEdit.h"
#include "SequencerApply.h"
#include "StoredInstrument.h"

namespace zendari::factory {

namespace {

constexpr int mixerChannelColumn = 4;
constexpr int mixerKeyLowColumn = 5;
constexpr int mixerKeyHighColumn = 6;
constexpr int mixerVoicesColumn = 10;
// The error text in MixerNumber spells out this same set, so change both together.
constexpr int allowedVoices[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 20, 24, 28, 32};
constexpr const char* pitchClasses[] = {"C",  "C#", "D",  "D#", "E",  "F",
                                        "F#", "G",  "G#", "A",  "A#", "B"};

// For these kinds PositionFor looks the value up in ValueList, where the entry's index is the
// position, instead of scanning the texts of every position.
bool IsListKind(ControlKind k) {
    return k == ControlKind::selector || k == ControlKind::source ||
           k == ControlKind::destination || k == ControlKind::input || k == ControlKind::arpKey ||
           k == ControlKind::noteTime;
}

// "C4" is key 60, "C-1" key 0; a plain number is the key itself.
bool ParseKey(std::string_view text, int& key) {
    // A whole number is decided here: "200" is refused at once and not tried as a note name.
    if (ParseWholeInt(text, key)) return key >= 0 && key <= 127;
    // Going downwards tests each sharp before its natural, so "C#4" meets "C#" before "C". Flats
    // and lower-case names match no entry.
    for (int pc = 11; pc >= 0; --pc) {
        const std::string_view name = pitchClasses[pc];
        int octave = 0;
        if (text.substr(0, name.size()) != name || !ParseWholeInt(text.substr(name.size()), octave))
            continue;
        // "C#4" gives 12 * 5 + 1 = 61. "G9" is 127, the highest key, and "G#9" would be 128 and is
        // refused.
        key = 12 * (octave + 1) + pc;
        return key >= 0 && key <= 127;
    }
    return false;
}

// Positions equal the written number except for channels, which are stored from 0: channel 16 is
// position 15. A column that is neither the channel nor a key limit is treated as a voice count.
MatchResult MixerNumber(int column, std::string_view value) {
    int n = 0;
    if (column == mixerChannelColumn) {
        if (ParseWholeInt(value, n) && n >= 1 && n <= 16) return {n - 1, {}};
        return {-1, "a MIDI channel is 1..16"};
    }
    if (column == mixerKeyLowColumn || column == mixerKeyHighColumn) {
        if (ParseKey(value, n)) return {n, {}};
        return {-1, "a key is a note name (C4 is key 60) or a number 0..127"};
    }
    if (ParseWholeInt(value, n) &&
        std::find(std::begin(allowedVoices), std::end(allowedVoices), n) != std::end(allowedVoices))
        return {n, {}};
    return {-1, "a voice count is 0..12, 16, 20, 24, 28 or 32"};
}

// Only exact entries count; there is no nearest match as for sliders. The message quotes at most
// the first 12 entries.
MatchResult ListEntry(std::span<const char* const> list, std::string_view value) {
    const std::string wanted = CleanShownText(value);
    std::string choices;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (CleanShownText(list[i]) == wanted) return {static_cast<int>(i), {}};
        if (i < 12) choices += (i ? ", \"" : "\"") + CleanShownText(list[i]) + "\"";
    }
    if (list.size() > 12) choices += ", ...";
    return {-1, "\"" + wanted + "\" is not one of its entries (" + choices + ")"};
}

}  // namespace

Workbench::Workbench() : instrument_(CreateInstrument(referenceRate)) {}

// Chooses the part that the other methods work on, as they all take it from Data().editedPart.
// Call it before loading, capturing or setting anything for another part.
void Workbench::Edit(int part) {
    Data().editedPart = part;
    BindPlainControls(Data(), *instrument_.controls);
}

void Workbench::LoadProgram(const ProgramRecord& record, const AxisLabels& labels) {
    SoundData& d = Data();
    // ApplyStoredProgram receives only the data and the part number, so the record and its labels
    // must be in the part's slot before it runs. Whatever that slot held is overwritten.
    d.currentProgram[d.editedPart] = record;
    d.currentLabels[d.editedPart] = labels;
    BindPlainControls(d, *instrument_.controls);
    ApplyStoredProgram(d, d.editedPart);
}

void Workbench::CaptureProgram(ProgramRecord& record, AxisLabels& labels) {
    SoundData& d = Data();
    // Runs before the copies are taken, so whatever it writes into the part's program or labels is
    // part of the result.
    StoreEditor(Store(), d.editedPart);
    record = d.currentProgram[d.editedPart];
    labels = d.currentLabels[d.editedPart];
}

// Applies each position from 0 to the maximum to the edited part and collects the text each one
// returns. The entry for position p is at index p.
std::vector<ShownValue> Workbench::ShownTexts(int space, int index) {
    SoundData& d = Data();
    std::vector<ShownValue> shown;
    const int max = MaxPosition(space, index);
    if (space == spaceSound) SetEngineWritesSuppressed(d, true);
    if (IsSequencerSpace(space)) SetSequencerReadOnly(d, true);
    for (int p = 0; p <= max; ++p) {
        d.text.Clear();
        // The text is copied into a string of its own at once, because d.text is cleared again for
        // the next position.
        shown.push_back({p, std::string(ApplyParam(d, d.editedPart, space, index, p, true))});
    }
    // Both switches are turned off whichever was turned on, so a caller that had set one of them
    // itself would find it off afterwards.
    SetEngineWritesSuppressed(d, false);
    SetSequencerReadOnly(d, false);
    return shown;
}

// Turns a written value into a control position, in an order that matters: raw positions,
// switches, mixer numbers, lists, then sliders. Sliders are the only kind that needs the scan by
// ShownTexts.
MatchResult Workbench::PositionFor(int space, int index, std::string_view value) {
    const ControlKind kind = KindOf(space, index);
    // Comes before the kind is looked at, so a raw position works even for a parameter that
    // accepts no other written value.
    if (!value.empty() && value.front() == '@') {
        // A raw control position, for the rare value no text names.
        int p = 0;
        const int max = MaxPosition(space, index);
        if (ParseWholeInt(value.substr(1), p) && p >= 0 && p <= max) return {p, {}};
        return {-1, "a position is @0..@" + std::to_string(max)};
    }
    if (kind == ControlKind::onOff) {
        if (value == "on") return {1, {}};
        if (value == "off") return {0, {}};
        return {-1, "a switch is \"on\" or \"off\""};
    }
    // Must stay ahead of the list test: a selector is also a list kind, and mixer channels, keys
    // and voice counts would otherwise be looked up in ValueList.
    if (space == spaceMixer && kind == ControlKind::selector) return MixerNumber(index, value);
    if (IsListKind(kind)) return ListEntry(ValueList(space, index), value);
    if (kind != ControlKind::slider) return {-1, "it has no control that takes a value"};

    std::vector<ShownValue> shown = ShownTexts(space, index);
    // One position with a text is enough to have the value matched against texts; the plain number
    // below is for sliders that show nothing anywhere.
    const bool showsText = std::any_of(shown.begin(), shown.end(),
                                       [](const ShownValue& s) { return !s.text.empty(); });
    if (showsText) return MatchShownValue(value, shown);
    // No text: the musical value, 0 at the bottom of the slider.
    const int max = MaxPosition(space, index);
    int v = 0;
    if (!ParseWholeInt(value, v) || v < 0 || v > max)
        return {-1, "it shows no text: give its value 0.." + std::to_string(max)};
    // Positions count from the top of the slider, so the value is turned round: with a maximum of
    // 127, value 0 is position 127 and value 100 is position 27.
    return {max - v, {}};
}

void Workbench::Set(int space, int index, int position) {
    EditParameter(Data(), Data().editedPart, space, index, position);
}

// The setting is made after PositionFor has finished, so it replaces the last position the scan
// applied. `error` is written only on failure and keeps its old content on success, so go by the
// return value.
bool Workbench::SetByValue(int space, int index, std::string_view value, std::string& error) {
    const MatchResult m = PositionFor(space, index, value);
    if (!m.Ok()) {
        error = m.error;
        return false;
    }
    Set(space, index, m.position);
    return true;
}

}  // namespace zendari::factory
