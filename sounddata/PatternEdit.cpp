// Pattern selection, copy, paste and clear. Copy and paste address the same
// pattern code in every part: the one the part being edited edits.
#include <algorithm>

#include "SequencerEdit.h"
#include "SequencerRuntime.h"
#include "SoundData.h"

namespace zendari {

namespace {

constexpr int lastGroup = 3;
constexpr int lastBank = 7;
constexpr int lastNumber = 7;
constexpr int unlinkedTempoPosition = 128;
constexpr int tempoOffsetBpm = 295;

SequencerData& Data(SoundData& d) {
    return d.synth->sequencerData;
}

// A pattern code is the index of the pattern's first row, and its later rows follow directly. Step
// stepsPerRow + 2 is therefore the third step of the second row.
SequencerStep& StepOf(SequencerData& data, int part, int32_t pattern, int step) {
    return data.parts[part].rows[pattern + step / stepsPerRow].steps[step % stepsPerRow];
}

// Fields are stored one at a time, so the step as a whole does not change in a single store.
void StoreStep(SequencerStep& to, const SequencerStep& from) {
    for (int f = 0; f < stepFieldCount; ++f) SharedStore(to[f], from[f]);
}

SequencerStep LoadStep(const SequencerStep& from) {
    SequencerStep step;
    for (int f = 0; f < stepFieldCount; ++f) step[f] = SharedLoad(from[f]);
    return step;
}

// Both lengths are kept in the pattern's first row only and hold for the whole pattern.
void SetLengths(SequencerData& data, int part, int32_t pattern, int32_t note, int32_t control) {
    PatternRow& first = data.parts[part].rows[pattern];
    SharedStore(first.noteLength, note);
    SharedStore(first.controlLength, control);
}

// Calls f(part, pattern step) for every step a scope covers: the whole
// pattern or the measure being edited, of every part or the edited one.
template <typename F>
void ForSteps(SoundData& d, PatternScope scope, F&& f) {
    const int edited = d.editedPart;
    const bool allParts = scope == PatternScope::pattern || scope == PatternScope::patternMeasure;
    const bool wholePattern = scope == PatternScope::pattern || scope == PatternScope::part;
    // The edited part's measure sets the range for all parts, even where another part's own
    // measure differs.
    const int first = wholePattern ? 0 : stepsPerRow * SharedLoad(Data(d).parts[edited].measure);
    const int count = wholePattern ? stepsPerPattern : stepsPerRow;
    for (int p = allParts ? 0 : edited; p <= (allParts ? numParts - 1 : edited); ++p)
        for (int i = 0; i < count; ++i) f(p, first + i);
}

}  // namespace

// The stored group, bank and number are clamped on reading, so the code stays valid as a row index
// whatever the fields hold.
int32_t EditedPattern(const SoundData& d, int part) {
    const PartSequence& ps = d.synth->sequencerData.parts[part];
    return PatternCode(std::clamp(SharedLoad(ps.group), 0, lastGroup),
                       std::clamp(SharedLoad(ps.bank), 0, lastBank),
                       std::clamp(SharedLoad(ps.number), 0, lastNumber));
}

// Returns whether the edited part now shows a different pattern or measure, found by comparing
// before and after. The value goes to every part, so other parts can change even when the result
// is false.
bool SelectPattern(SoundData& d, PatternSelector what, int value) {
    SequencerData& data = Data(d);
    const int32_t pattern = EditedPattern(d, d.editedPart);
    const int32_t measure = SharedLoad(data.parts[d.editedPart].measure);
    // This list and the fields array below are both indexed by the selector's value, so their
    // order has to match the order of PatternSelector.
    static constexpr int lastOf[] = {lastGroup, lastBank, lastNumber, measuresPerPattern - 1};
    value = std::clamp(value, 0, lastOf[static_cast<int>(what)]);
    for (PartSequence& ps : data.parts) {
        int32_t* fields[] = {&ps.group, &ps.bank, &ps.number, &ps.measure};
        SharedStore(*fields[static_cast<int>(what)], value);
    }
    return EditedPattern(d, d.editedPart) != pattern ||
           SharedLoad(data.parts[d.editedPart].measure) != measure;
}

// Takes every step and length of every part whatever the kind; the kind only decides how much
// Paste uses. A kind of none keeps the earlier clipboard.
void Copy(SoundData& d, PatternScope kind) {
    if (kind == PatternScope::none) return;
    SequencerData& data = Data(d);
    SequencerClipboard& clip = d.sequencerEdit.clipboard;
    const int32_t pattern = EditedPattern(d, d.editedPart);
    clip.kind = kind;
    clip.part = d.editedPart;
    clip.measure = SharedLoad(data.parts[d.editedPart].measure);
    for (int p = 0; p < numParts; ++p) {
        for (int i = 0; i < stepsPerPattern; ++i)
            clip.steps[p][i] = LoadStep(StepOf(data, p, pattern, i));
        clip.noteLength[p] = SharedLoad(data.parts[p].rows[pattern].noteLength);
        clip.controlLength[p] = SharedLoad(data.parts[p].rows[pattern].controlLength);
    }
}

// The target is the pattern and measure being edited now, not those at the time of the copy.
// Returns false only when nothing has been copied.
bool Paste(SoundData& d) {
    const SequencerClipboard& clip = d.sequencerEdit.clipboard;
    if (clip.kind == PatternScope::none) return false;
    SequencerData& data = Data(d);
    const int32_t pattern = EditedPattern(d, d.editedPart);
    const int measureNow = stepsPerRow * SharedLoad(data.parts[d.editedPart].measure);
    const int measureCopied = stepsPerRow * clip.measure;
    const bool partKind = clip.kind == PatternScope::part || clip.kind == PatternScope::partMeasure;
    const bool wholePattern = clip.kind == PatternScope::pattern || clip.kind == PatternScope::part;
    ForSteps(d, clip.kind, [&](int p, int step) {
        const int from = partKind ? clip.part : p;
        // Moves a step from the current measure to the copied one. With measure 1 copied and
        // measure 3 being edited, step 3 * stepsPerRow + 5 reads clipboard step stepsPerRow + 5.
        const int source = wholePattern ? step : measureCopied + (step - measureNow);
        StoreStep(StepOf(data, p, pattern, step), clip.steps[from][source]);
    });
    // Lengths belong to the whole pattern, so pasting a single measure leaves them alone.
    if (wholePattern) {
        for (int p = 0; p < numParts; ++p) {
            if (partKind && p != d.editedPart) continue;
            const int from = partKind ? clip.part : p;
            SetLengths(data, p, pattern, clip.noteLength[from], clip.controlLength[from]);
        }
    }
    return true;
}

// The ampersand marks the menu's access key and the tab sets off the shortcut text. The results
// are literals, so the view stays valid after the call.
std::string_view PasteLabel(const SequencerClipboard& clip) {
    switch (clip.kind) {
        case PatternScope::pattern:
            return "&Paste pattern\tCtrl+V";
        case PatternScope::part:
            return "&Paste part\tCtrl+V";
        case PatternScope::patternMeasure:
            return "&Paste pattern measure\tCtrl+V";
        case PatternScope::partMeasure:
            return "&Paste part measure\tCtrl+V";
        case PatternScope::none:
            break;
    }
    return "&Paste\tCtrl+V";
}

void Clear(SoundData& d, PatternScope kind) {
    if (kind == PatternScope::none) return;
    SequencerData& data = Data(d);
    const int32_t pattern = EditedPattern(d, d.editedPart);
    ForSteps(d, kind,
             [&](int p, int step) { StoreStep(StepOf(data, p, pattern, step), defaultStep); });
    // Clearing one measure keeps the pattern's lengths; only the whole-pattern kinds reset them to
    // the default.
    if (kind != PatternScope::pattern && kind != PatternScope::part) return;
    for (int p = 0; p < numParts; ++p)
        if (kind == PatternScope::pattern || p == d.editedPart)
            SetLengths(data, p, pattern, defaultStepCount, defaultStepCount);
}

// Writes to the pattern this part itself selects, which may differ from the edited part's. The
// value is stored as given, without a range check.
void SetStepField(SoundData& d, int part, int step, StepField field, int value) {
    if (part < 0 || part >= numParts || step < 0 || step >= stepsPerPattern) return;
    if (field < 0 || field >= stepFieldCount) return;
    SharedStore(StepOf(Data(d), part, EditedPattern(d, part), step)[field], value);
}

void CycleGate(SoundData& d, int part, int step) {
    if (part < 0 || part >= numParts || step < 0 || step >= stepsPerPattern) return;
    int32_t& gate = StepOf(Data(d), part, EditedPattern(d, part), step)[stepGate];
    const int32_t now = SharedLoad(gate);
    // Steps up to the next multiple of 25 and wraps after 100: 0 gives 25, 25 gives 50, 60 gives
    // 75, 99 gives 100 and 100 gives 25 again.
    SharedStore(gate, now >= 100 || now < 25 ? 25 : (now / 25 + 1) * 25);
}

// A length of at least 1 is enforced, so a zero or negative request becomes a single step.
void SetNoteLength(SoundData& d, int part, int steps) {
    if (part < 0 || part >= numParts) return;
    PatternRow& first = Data(d).parts[part].rows[EditedPattern(d, part)];
    SharedStore(first.noteLength, std::clamp(steps, 1, stepsPerPattern));
}

void SetControlLength(SoundData& d, int part, int steps) {
    if (part < 0 || part >= numParts) return;
    PatternRow& first = Data(d).parts[part].rows[EditedPattern(d, part)];
    SharedStore(first.controlLength, std::clamp(steps, 1, stepsPerPattern));
}

void SetSequencerSwitch(SoundData& d, int part, SequencerSwitch which, bool on) {
    if (part < 0 || part >= numParts) return;
    PartSequence& ps = Data(d).parts[part];
    switch (which) {
        case SequencerSwitch::sequencerOn:
            return SharedStore(ps.sequencerOn, on ? 1 : 0);
        case SequencerSwitch::restartWithPart1:
            return SharedStore(ps.restartWithPart1, on ? 1 : 0);
        // Leaves the switch to reach the tempo code below; the other two cases return after their
        // one store.
        case SequencerSwitch::tempoLink:
            break;
    }
    SharedStore(ps.tempoLink, on ? 1 : 0);
    const int common = SharedLoad(d.synth->sequencer.masterTempo);
    // Linking converts the master tempo to a position that falls as tempo rises, so 120 gives 295
    // - 120 = 175. Unlinking sets a fixed position instead of keeping the linked one.
    SharedStore(ps.tempoPosition, on ? tempoOffsetBpm - common : unlinkedTempoPosition);
    // Called after both stores, so the part's tempo is set with the new link and position in
    // place.
    SetPartTempo(*d.synth, part);
}

}  // namespace zendari
