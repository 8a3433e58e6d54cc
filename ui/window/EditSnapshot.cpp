// Snapshots of the editor and the steps between them. The sequencer words
// are read and written one 32-bit word at a time, as the playing sequencer
// reads them.
#include "EditSnapshot.h"

#include <algorithm>

#include "CMorphPage.h"
#include "CZendariView.h"
#include "MorphAssign.h"
#include "MorphProgram.h"
#include "ParameterCatalogue.h"
#include "ParameterControlBase.h"
#include "SequencerEdit.h"
#include "SequencerRuntime.h"
#include "StoredInstrument.h"

namespace zendari {

namespace {

// Positions of the words in SequencerSettings. SettingsOf fills the array by order alone, so its
// list must follow this enumeration, by which StoreSettings and the tempo check read it.
enum SettingWord { keyFunctionWord, keyModeWord, restartWord, tempoLinkWord, onWord, tempoWord };

// The controls an undo step keeps: the sound, mixer and global parameters.
// The sequencer's controls show the pattern data, which steps keep as rows;
// the axis label fields' positions are the 8D pads'.
bool Recorded(const CParameterControl& control) {
    const int space = control.Binding().space;
    return control.IsBound() &&
           (space == spaceSound || space == spaceMixer || space == spaceGlobal);
}

// A pattern code doubles as the index of the pattern's first row in the part's row table; the
// measures follow it. A code that names no pattern falls back to row 0, so that the index stays
// usable.
int32_t FirstRowOf(const SoundData& data, int part) {
    const int32_t code = EditedPattern(data, part);
    return IsPatternCode(code) ? code : 0;
}

// The four selector words stand in the order group, bank, number, measure. PutBackSequencer walks
// its own selector list by the same index, so the two orders must agree.
EditPlace PlaceOf(const SoundData& data) {
    const PartSequence& ps = data.synth->sequencerData.parts[data.editedPart];
    return {
        data.editedPart,
        {SharedLoad(ps.group), SharedLoad(ps.bank), SharedLoad(ps.number), SharedLoad(ps.measure)}};
}

// Copies field by field through SharedLoad, since the playing sequencer shares the stored row.
// Plain assignment of the whole row would bypass that; the target is a private copy and needs no
// such care.
void LoadRow(const PatternRow& stored, PatternRow& row) {
    row.noteLength = SharedLoad(stored.noteLength);
    row.controlLength = SharedLoad(stored.controlLength);
    for (int s = 0; s < stepsPerRow; ++s)
        for (int f = 0; f < stepFieldCount; ++f) row.steps[s][f] = SharedLoad(stored.steps[s][f]);
}

void StoreRow(PatternRow& stored, const PatternRow& row) {
    SharedStore(stored.noteLength, row.noteLength);
    SharedStore(stored.controlLength, row.controlLength);
    for (int s = 0; s < stepsPerRow; ++s)
        for (int f = 0; f < stepFieldCount; ++f) SharedStore(stored.steps[s][f], row.steps[s][f]);
}

bool SameRow(const PatternRow& a, const PatternRow& b) {
    return a.noteLength == b.noteLength && a.controlLength == b.controlLength && a.steps == b.steps;
}

// Compares the full capacity, not just the entries within the length, so an edit behind the song's
// end also counts as a change and can be undone.
bool SameSong(const SongEntries& a, const SongEntries& b) {
    if (a.length != b.length) return false;
    for (int i = 0; i < songCapacity; ++i) {
        const SongEntry& x = a.entries[i];
        const SongEntry& y = b.entries[i];
        if (x.patternCode != y.patternCode || x.playMask != y.playMask || x.repeats != y.repeats)
            return false;
    }
    return true;
}

SequencerSettings SettingsOf(const PartSequence& ps) {
    return {SharedLoad(ps.keyFunction), SharedLoad(ps.keyMode),     SharedLoad(ps.restartWithPart1),
            SharedLoad(ps.tempoLink),   SharedLoad(ps.sequencerOn), SharedLoad(ps.tempoPosition)};
}

void StoreSettings(PartSequence& ps, const SequencerSettings& s) {
    SharedStore(ps.keyFunction, s[keyFunctionWord]);
    SharedStore(ps.keyMode, s[keyModeWord]);
    SharedStore(ps.restartWithPart1, s[restartWord]);
    SharedStore(ps.tempoLink, s[tempoLinkWord]);
    SharedStore(ps.sequencerOn, s[onWord]);
    SharedStore(ps.tempoPosition, s[tempoWord]);
}

// The part's program as it was: its bank (read again when another one is
// selected now), program number and records, applied to the engine with its
// 8D morph.
void RestorePartSound(ProgramStore& store, int part, const PartSound& sound) {
    // The bank is settled first and the kept program number, record, labels and reserved data are
    // written after it, so they stand whatever selecting the bank does to them. With the bank
    // unchanged it is not read again; a number below projectBankNumber cannot be selected and
    // becomes noBank. The engine comes last, as it is given the record just written.
    if (sound.bank != store.bankNumber[part]) {
        if (sound.bank < projectBankNumber)
            store.bankNumber[part] = noBank;
        else
            SelectBankForPart(store, part, sound.bank);
    }
    store.programNumber[part] = sound.program;
    SoundData& data = *store.data;
    data.currentProgram[part] = sound.record;
    data.currentLabels[part] = sound.labels;
    data.currentReserved[part] = sound.reserved;
    ApplyStoredProgram(data, part);
}

// Returns null when no change has this key. The pointer leads into the container, so it must be
// used before anything is added there.
template <typename Changes, typename Key>
auto* FindChange(Changes& changes, const Key& key) {
    const auto found = std::find_if(changes.begin(), changes.end(),
                                    [&key](const auto& c) { return c.key == key; });
    return found == changes.end() ? nullptr : &*found;
}

// The later step's changes into the earlier: the earlier before, the later after.
template <typename Changes>
void JoinChanges(Changes& into, Changes&& later) {
    // A control moved from 10 to 20 and then from 20 to 35 ends as one change from 10 to 35. A key
    // that the earlier step lacks is moved over whole, with its own before state.
    for (auto& c : later) {
        if (auto* known = FindChange(into, c.key))
            known->after = std::move(c.after);
        else
            into.push_back(std::move(c));
    }
}

// Element 0 is the state before and element 1 the state after. When both steps have a pair, only
// the later after state is taken over; a missing later pair leaves the earlier one as it is.
template <typename T>
void JoinPair(std::unique_ptr<std::array<T, 2>>& into, std::unique_ptr<std::array<T, 2>>&& later) {
    if (!later) return;
    if (into)
        (*into)[1] = (*later)[1];
    else
        into = std::move(later);
}

// Fills every part from the store and the current records, then overwrites the edited part's copy
// with what the editor holds, because unsaved control positions are not in its record yet. Only
// the snapshot is written.
void TakeSounds(const EditorAccess& access, EditorSnapshot& snapshot) {
    const ProgramStore& store = *access.store;
    const SoundData& data = *access.data;
    for (int p = 0; p < numParts; ++p)
        snapshot.sounds[p] = {store.bankNumber[p], store.programNumber[p], data.currentProgram[p],
                              data.currentLabels[p], data.currentReserved[p]};
    // The part being edited is what its controls and its 8D state hold, as
    // storing the editor would make its record (which it leaves alone).
    PartSound& edited = snapshot.sounds[data.editedPart];
    // The index check keeps unbound or foreign positions from writing outside the record.
    // Positions are narrowed to one byte, the form the record stores.
    for (const CParameterControl* control : access.relay->Controls()) {
        const ParameterBinding& b = control->Binding();
        if (control->IsBound() && b.space == spaceSound && b.index >= 0 &&
            b.index < programRecordBytes)
            edited.record[b.index] = static_cast<uint8_t>(control->Position());
    }
    StoreMorph(data, data.editedPart, edited.record, edited.labels);
}

}  // namespace

// Without `rowsAt` the rows of each part's selected pattern are read; with it, the rows that
// snapshot used. An edit that selects another pattern would otherwise compare two different
// patterns and record every difference between them as a change.
void TakeSnapshot(const EditorAccess& access, EditorSnapshot& snapshot,
                  const EditorSnapshot* rowsAt) {
    const SoundData& data = *access.data;
    snapshot.place = PlaceOf(data);
    const std::vector<CParameterControl*>& controls = access.relay->Controls();
    // Controls that are not recorded still get an entry, an empty one, so that index i means the
    // same control in the relay's list and in both snapshots.
    snapshot.controls.resize(controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i)
        snapshot.controls[i] = Recorded(*controls[i]) ? controls[i]->State() : ControlSetting{};
    TakeSounds(access, snapshot);

    const SequencerData& seq = data.synth->sequencerData;
    for (int p = 0; p < numParts; ++p) {
        const PartSequence& ps = seq.parts[p];
        snapshot.settings[p] = SettingsOf(ps);
        EditedRows& rows = snapshot.rows[p];
        rows.firstRow = rowsAt ? rowsAt->rows[p].firstRow : FirstRowOf(data, p);
        for (int m = 0; m < measuresPerPattern; ++m)
            LoadRow(ps.rows[rows.firstRow + m], rows.rows[m]);
    }
    for (int i = 0; i < songCapacity; ++i) {
        const SongEntry& e = seq.song.entries[i];
        snapshot.song.entries[i] = {SharedLoad(e.patternCode), SharedLoad(e.playMask),
                                    SharedLoad(e.repeats)};
    }
    snapshot.song.length = SharedLoad(seq.song.length);

    // The assignments are read from the engine's slots for the edited part only; the labels come
    // from the editor's own state.
    const PartSlotArray& axes = data.synth->engine.partSlots[data.editedPart];
    for (int i = 0; i < morphEntryWords; ++i)
        snapshot.morph.entries[i] = axes.U(slotMorphAssignments + i);
    snapshot.morph.labels = data.morph.labels;
}

// Keeps only what differs between the snapshots, each item with both sides, so one step serves
// undo and redo. The place is the one before the edit, to which PutBack returns. Control changes
// hold plain pointers, so the controls must live as long as the step.
EditStep::EditStep(const QString& name, const std::vector<CParameterControl*>& controls,
                   const EditorSnapshot& before, const EditorSnapshot& after)
    : name_(name), place_(before.place) {
    // If the relay's list changed size during the edit, the comparison stops at the shortest list.
    const std::size_t count =
        std::min({controls.size(), before.controls.size(), after.controls.size()});
    for (std::size_t i = 0; i < count; ++i)
        if (before.controls[i] != after.controls[i])
            controls_.push_back({controls[i], before.controls[i], after.controls[i]});
    for (int p = 0; p < numParts; ++p) {
        const PartSound& b = before.sounds[p];
        const PartSound& a = after.sounds[p];
        // A part's whole sound is kept only when its bank or program number changed. A moved
        // parameter leaves both alone and is covered by its control's change.
        if (b.bank != a.bank || b.program != a.program) sounds_.push_back({p, b, a});
        if (before.settings[p] != after.settings[p])
            settings_.push_back({p, before.settings[p], after.settings[p]});
        // The after snapshot read the rows where the before snapshot did.
        for (int m = 0; m < measuresPerPattern; ++m)
            if (!SameRow(before.rows[p].rows[m], after.rows[p].rows[m]))
                rows_.push_back({{p, before.rows[p].firstRow + m},
                                 before.rows[p].rows[m],
                                 after.rows[p].rows[m]});
    }
    // The song is kept whole on both sides, but behind a pointer, so that steps which leave the
    // song alone do not carry two copies of it.
    if (!SameSong(before.song, after.song))
        song_ = std::make_unique<std::array<SongEntries, 2>>(
            std::array<SongEntries, 2>{before.song, after.song});
    if (before.morph != after.morph)
        morph_ = std::make_unique<std::array<MorphAssignments, 2>>(
            std::array<MorphAssignments, 2>{before.morph, after.morph});
}

bool EditStep::Empty() const {
    return controls_.empty() && sounds_.empty() && settings_.empty() && rows_.empty() && !song_ &&
           !morph_;
}

// The name and place stay those of the earlier step, so undo goes back to where the joined edits
// began.
void EditStep::Join(EditStep&& later) {
    JoinChanges(controls_, std::move(later.controls_));
    JoinChanges(sounds_, std::move(later.sounds_));
    JoinChanges(settings_, std::move(later.settings_));
    JoinChanges(rows_, std::move(later.rows_));
    JoinPair(song_, std::move(later.song_));
    JoinPair(morph_, std::move(later.morph_));
}

// Tells whether putting the step back needs the part it was made on. Sound controls and the morph
// belong to whichever part is being edited, so they always do; rows, settings and sounds do when
// their key is that part. Mixer, global and song changes do not, so undoing them leaves the part
// selection alone.
bool EditStep::TouchesEditedPart() const {
    const int part = place_.part;
    const auto ofPart = [part](const auto& changes) {
        return std::any_of(changes.begin(), changes.end(),
                           [part](const auto& c) { return c.key == part; });
    };
    const bool sound = std::any_of(controls_.begin(), controls_.end(), [](const auto& c) {
        return c.key->Binding().space == spaceSound;
    });
    const bool rows = std::any_of(rows_.begin(), rows_.end(),
                                  [part](const auto& c) { return c.key.part == part; });
    return sound || morph_ || rows || ofPart(sounds_) || ofPart(settings_);
}

// The order matters: the part is selected first because the controls and the morph act on the
// edited part, then programs are restored, since reloading one rewrites its controls. Controls,
// morph and sequencer data follow, so that their kept states have the last word.
void EditStep::PutBack(const EditorAccess& access, bool toBefore) const {
    SoundData& data = *access.data;
    ProgramStore& store = *access.store;
    // Undo and redo happen where the edit was made.
    if (data.editedPart != place_.part && TouchesEditedPart() && access.selectPart)
        access.selectPart(place_.part);
    // Set when the edited part's program was among those restored. The editor then reloads from
    // the record, and PutBackControls must leave the sound controls to that reload.
    bool editedReloaded = false;
    for (const auto& c : sounds_) {
        RestorePartSound(store, c.key, toBefore ? c.before : c.after);
        editedReloaded = editedReloaded || c.key == data.editedPart;
    }
    if (editedReloaded && store.editor) store.editor->ReloadProgram(true);
    if (!sounds_.empty() && store.editor) store.editor->RefillSelectors();
    PutBackControls(toBefore, editedReloaded);
    if (morph_) {
        const MorphAssignments& m = (*morph_)[toBefore ? 0 : 1];
        // The entries are a flat run of words, morphAxisCount to a group: word 0 goes to entry 0,
        // axis 0, and word morphAxisCount + 1 to entry 1, axis 1.
        for (int i = 0; i < morphEntryWords; ++i)
            SetMorphEntryWord(data, data.editedPart, i / morphAxisCount, i % morphAxisCount,
                              m.entries[i]);
        data.morph.labels = m.labels;
        access.view->MorphPage().ShowMorph();
    }
    PutBackSequencer(access, toBefore);
    access.view->RefreshPartFlags(false);
}

// Switches and selectors first, then the sliders: a switch or selector may
// move sliders as it applies (a ratio switch its pitch sliders, a preset
// its effect's sliders), which then take their own states. A control that
// a later one moved all the same takes its state once more.
void EditStep::PutBackControls(bool toBefore, bool soundsReloaded) const {
    // One pass over the step's controls, taking either the sliders or everything else. Sound
    // controls are passed over after a reload, as the record has already set them.
    const auto put = [&](bool sliders) {
        for (const auto& c : controls_) {
            const ParameterBinding& b = c.key->Binding();
            if (soundsReloaded && b.space == spaceSound) continue;
            if ((KindOf(b.space, b.index) == ControlKind::slider) != sliders) continue;
            c.key->RestoreState(toBefore ? c.before : c.after);
        }
    };
    put(false);
    put(true);
    // Compares the controls of this step with their wanted state and restores those that differ.
    // This is a single round, not a loop until nothing moves.
    for (const auto& c : controls_) {
        const ControlSetting& state = toBefore ? c.before : c.after;
        if (soundsReloaded && c.key->Binding().space == spaceSound) continue;
        if (c.key->State() != state) c.key->RestoreState(state);
    }
}

// A step without rows, settings or song returns at once, so undoing a plain control change does
// not refresh the sequencer display.
void EditStep::PutBackSequencer(const EditorAccess& access, bool toBefore) const {
    if (rows_.empty() && settings_.empty() && !song_) return;
    SoundData& data = *access.data;
    SequencerData& seq = data.synth->sequencerData;
    // The key holds the absolute row, first row plus measure, so the data returns to its own
    // pattern whichever one is selected now.
    for (const auto& c : rows_)
        StoreRow(seq.parts[c.key.part].rows[c.key.row], toBefore ? c.before : c.after);
    bool tempoChanged = false;
    for (const auto& c : settings_) {
        const SequencerSettings& s = toBefore ? c.before : c.after;
        // Read before StoreSettings overwrites the words; afterwards the tempo comparison would
        // find no difference.
        const SequencerSettings now = SettingsOf(seq.parts[c.key]);
        tempoChanged = tempoChanged || now[tempoLinkWord] != s[tempoLinkWord] ||
                       now[tempoWord] != s[tempoWord];
        StoreSettings(seq.parts[c.key], s);
    }
    // Runs once, after the settings of all the step's parts are stored, and only if a tempo link
    // or tempo position changed.
    if (tempoChanged) SetAllPartTempos(*data.synth);
    if (song_) {
        const SongEntries& song = (*song_)[toBefore ? 0 : 1];
        // The entries go in before the length, so a length that grows is written after the entries
        // it takes in.
        for (int i = 0; i < songCapacity; ++i) {
            SongEntry& e = seq.song.entries[i];
            SharedStore(e.patternCode, song.entries[i].patternCode);
            SharedStore(e.playMask, song.entries[i].playMask);
            SharedStore(e.repeats, song.entries[i].repeats);
        }
        SharedStore(seq.song.length, song.length);
        // Keeps the current position inside the restored song: with the length going from 8 to 5,
        // position 7 becomes 4. An empty song gives position 0, because the upper limit is held at
        // 0 rather than -1.
        SharedStore(seq.song.current,
                    std::clamp(SharedLoad(seq.song.current), 0, std::max(song.length - 1, 0)));
    }
    // The pattern the rows belong to is shown again.
    if (!rows_.empty()) {
        // Only selectors that differ from the step's place are set, so a pattern already on show
        // is not selected again.
        const EditPlace now = PlaceOf(data);
        constexpr PatternSelector selectors[] = {PatternSelector::group, PatternSelector::bank,
                                                 PatternSelector::number, PatternSelector::measure};
        for (int i = 0; i < 4; ++i)
            if (now.pattern[i] != place_.pattern[i])
                SelectPattern(data, selectors[i], place_.pattern[i]);
    }
    // Comes last, so that the display reads the restored rows, settings, song and selection
    // together.
    if (access.store->editor) access.store->editor->RefreshSequencer();
}

}  // namespace zendari
