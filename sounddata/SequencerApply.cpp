// Sequencer parameter apply and positions. Notes are MIDI keys 24..96 shown
// with their names (C4 is key 60); "Arpeggiate" shows the transposition
// "k%+d" instead, the step note less 48.
#include "SequencerApply.h"

#include <algorithm>
#include <array>

#include "ParameterCatalogue.h"
#include "SequencerEdit.h"
#include "SequencerRuntime.h"
#include "SoundData.h"
#include "ValueTexts.h"

namespace zendari {

namespace {

constexpr int noteFromPosition = 96;      // note = 96 - position
constexpr int controlFromPosition = 128;  // control = 128 - position
constexpr int arpeggioRoot = 48;
constexpr int32_t keyFunctionArpeggiate = 2;
// Used while the tempo link is set: position 175 shows 295 - 175 = 120.
constexpr int tempoOffsetBpm = 295;

// Each name covers three consecutive chord codes: 7 * 3 = 21, codes 1..21.
constexpr const char* triadNames[] = {"Major", "minor", "sus4", "b5", "minb5", "#5", "add2"};
// Each name covers four codes: 11 * 4 = 44, codes 22..65. Adding a name to either table moves the
// limits below.
constexpr const char* fourNoteNames[] = {"6",   "min6", "07",   "7",    "min7", "7sus4",
                                         "7b5", "7#5",  "m7b5", "Maj7", "mMaj7"};
constexpr int firstFourNoteChord = 22;
// Exclusive upper limit; the last valid code is 65.
constexpr int chordCodes = 66;

// Spaces with one word per step. The other spaces Word knows hold a single word per part and are
// addressed with step 0.
bool IsStepSpace(int space) {
    return space == spaceStepNote || space == spaceStepCtrlA || space == spaceStepCtrlB ||
           space == spaceArpKey || space == spaceNoteTime;
}

// The stored word a space and step address for the part (the store points
// to the synthesizer whose data it edits, also when it is const itself).
int32_t* Word(const SoundData& d, int part, int space, int step) {
    PartSequence& ps = d.synth->sequencerData.parts[part];
    if (IsStepSpace(space)) {
        if (step < 0 || step >= stepsPerRow) return nullptr;
        // The clamp keeps the row within the measures of the edited pattern, whatever the measure
        // word holds.
        const int measure = std::clamp(SharedLoad(ps.measure), 0, measuresPerPattern - 1);
        SequencerStep& s = ps.rows[EditedPattern(d, part) + measure].steps[step];
        switch (space) {
            case spaceStepNote:
                return &s[stepNote];
            case spaceStepCtrlA:
                return &s[stepControlA];
            case spaceStepCtrlB:
                return &s[stepControlB];
            case spaceArpKey:
                return &s[stepArpKey];
            default:
                return &s[stepNoteTime];
        }
    }
    // A word that exists once per part has no other steps, so any step but 0 addresses nothing.
    if (step != 0) return nullptr;
    switch (space) {
        case spaceSeqTempo:
            return &ps.tempoPosition;
        case spaceKeyMode:
            return &ps.keyMode;
        case spaceKeyFunction:
            return &ps.keyFunction;
        default:
            return nullptr;
    }
}

// Notes and controls run downwards, with position 0 the highest value: position 36 gives note 96 -
// 36 = 60, and control position 28 gives 100. PositionFor does the reverse and has to change along
// with this.
int32_t ValueOf(int space, int position) {
    if (space == spaceStepNote) return noteFromPosition - position;
    if (space == spaceStepCtrlA || space == spaceStepCtrlB) return controlFromPosition - position;
    return position;
}

// The note comes from the position being applied, but the chord is read from the stored step. Note
// 60 with chord code 4 gives "C4", a line break and "minor"; with the arpeggiate key function the
// first line is "k+12".
void NoteText(SoundData& d, int part, int step, int note, TextBuffer& text) {
    PartSequence& ps = d.synth->sequencerData.parts[part];
    const int measure = std::clamp(SharedLoad(ps.measure), 0, measuresPerPattern - 1);
    const int chord = SharedLoad(ps.rows[EditedPattern(d, part) + measure].steps[step][stepChord]);
    const std::string name = ChordName(chord);
    if (SharedLoad(ps.keyFunction) == keyFunctionArpeggiate) {
        Format(text, "k%+d%s", note - arpeggioRoot, name.c_str());
        return;
    }
    Format(text, "%s%s", KeyName(note).c_str(), name.c_str());
}

// Linked, the position reads as a whole tempo; otherwise as a percentage, where a factor of 1
// shows "100.0".
void TempoText(SoundData& d, int part, int position, TextBuffer& text) {
    if (SharedLoad(d.synth->sequencerData.parts[part].tempoLink) != 0)
        Format(text, "%3d", tempoOffsetBpm - position);
    else
        Format(text, "%4.1f", 100.0 * RelativeTempoFactor(position));
}

void Text(SoundData& d, int part, int space, int step, int position, TextBuffer& text) {
    switch (space) {
        case spaceStepNote:
            return NoteText(d, part, step, ValueOf(space, position), text);
        case spaceStepCtrlA:
        case spaceStepCtrlB:
            return text.Clear();
        case spaceSeqTempo:
            return TempoText(d, part, position, text);
        default:
            text.Set(EntryName(ValueList(space, step), position));
    }
}

// The context is the SoundData that InitSequencerEdit registered. The text buffer passed in is not
// used, because ApplySequencerParam writes to the text of SoundData.
void ApplyHook(void* context, int part, int space, int step, int position, TextBuffer&) {
    ApplySequencerParam(*static_cast<SoundData*>(context), part, space, step, position);
}

}  // namespace

void InitSequencerEdit(SoundData& d) {
    // The hook keeps the address of `d`, so `d` must not move or be destroyed while the hook can
    // be called.
    d.sequencer = SequencerApplyHook{ApplyHook, &d};
    d.sequencerEdit.clipboard = SequencerClipboard{};
    // A fixed seed, so the random sequence starts the same after each initialisation.
    d.sequencerEdit.random.Seed(1);
    d.sequencerEdit.readOnly = false;
}

void SetSequencerReadOnly(SoundData& d, bool on) {
    d.sequencerEdit.readOnly = on;
}

// Returns a view of d.text, not a copy, so a later change of that text shows through it. A
// rejected call stores nothing and returns the text as it stood.
std::string_view ApplySequencerParam(SoundData& d, int part, int space, int step, int position) {
    if (part < 0 || part >= numParts || !IsSequencerSpace(space)) return d.text.View();
    int32_t* word = Word(d, part, space, step);
    if (!word || position < 0 || position > MaxPosition(space, step)) return d.text.View();
    // Read-only blocks just the store and the tempo update; the text is still made for the
    // requested position.
    if (!d.sequencerEdit.readOnly) {
        SharedStore(*word, ValueOf(space, position));
        // SetPartTempo is not given the position, so the new word has to be stored before it runs.
        if (space == spaceSeqTempo) SetPartTempo(*d.synth, part);
    }
    Text(d, part, space, step, position, d.text);
    return d.text.View();
}

// Gives -1 when the part, space or step addresses no word.
int PositionFor(const SoundData& d, int part, int space, int step) {
    if (part < 0 || part >= numParts || !IsSequencerSpace(space)) return -1;
    const int32_t* word = Word(d, part, space, step);
    if (!word) return -1;
    const int32_t value = SharedLoad(*word);
    if (space == spaceStepNote) return noteFromPosition - value;
    if (space == spaceStepCtrlA || space == spaceStepCtrlB) return controlFromPosition - value;
    return value;
}

std::string ChordName(int code) {
    // Code 0 and codes outside the tables give an empty name, so the note text stays on one line.
    if (code <= 0 || code >= chordCodes) return {};
    const bool fourNote = code >= firstFourNoteChord;
    const int index = fourNote ? code - firstFourNoteChord : code - 1;
    // The remainder picks the form and the quotient the name. Code 27 is index 5 among the
    // four-note chords: form 1 and name 1, "min6".
    const int form = fourNote ? index % 4 : index % 3;
    const char* name = fourNote ? fourNoteNames[index / 4] : triadNames[index / 3];
    // One apostrophe per form number ends up behind the note name, and the chord name goes on the
    // next line: code 27 after C4 reads "C4'" above "min6".
    return std::string(static_cast<std::size_t>(form), '\'') + "\r\n" + name;
}

}  // namespace zendari
