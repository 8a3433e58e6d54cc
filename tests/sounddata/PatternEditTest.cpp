// Pattern editing below the window: the pattern being edited, the sequencer
// parameter spaces, copy and paste of the four kinds, clear, shift and the
// random commands with the classic generator.
#include <array>

#include "SequencerApply.h"
#include "SequencerEdit.h"
#include "SoundDataFixture.h"

namespace zendari {
namespace {

// Edits sequencer patterns through the same calls the window uses and then reads the stored steps
// back. A pattern is four consecutive rows of 16 steps, one row per measure, and its code is the
// number of the first row. The edited part and the pattern selection live in the shared data, so
// tests set them before a copy, paste, clear or random command, which act on whatever is selected.
// MarkPattern fills a pattern with steps that can be told apart, so a step that lands in the wrong
// place shows up as a mismatch.
class PatternEditTest : public test::SoundDataTest {
protected:
    SequencerData& Seq() { return synth->sequencerData; }
    // The step counts through the whole pattern, 0 to 63: step 37 is step 5 of the row two below
    // the pattern's first.
    SequencerStep& StepAt(int part, int32_t pattern, int step) {
        return Seq().parts[part].rows[pattern + step / 16].steps[step % 16];
    }
    // A step whose fields tell part, measure and step apart.
    static SequencerStep Marked(int part, int step) {
        // The remainders keep the note time within 0 to 17 and the arpeggio key within 0 to 8, so
        // a marked step holds values that the controls could also set.
        return {24 + step, part, part, step, step % 18, 25, 0, 0, part % 9};
    }
    void MarkPattern(int32_t pattern) {
        for (int p = 0; p < numParts; ++p) {
            for (int i = 0; i < stepsPerPattern; ++i) StepAt(p, pattern, i) = Marked(p, i);
            // The lengths belong to the whole pattern and are kept in its first row. Basing them
            // on the part shows whose lengths were copied.
            Seq().parts[p].rows[pattern].noteLength = 10 + p;
            Seq().parts[p].rows[pattern].controlLength = 30 + p;
        }
    }
    // Takes zero-based numbers and sets all four selectors, so nothing remains from an earlier
    // selection. The edited part is separate and has to be set by the caller.
    void Select(int group, int bank, int number, int measure) {
        SelectPattern(*data, PatternSelector::group, group);
        SelectPattern(*data, PatternSelector::bank, bank);
        SelectPattern(*data, PatternSelector::number, number);
        SelectPattern(*data, PatternSelector::measure, measure);
    }
};

// Group 3, bank "C", pattern "5": 2 x 256 + 2 x 32 + 4 x 4 = 592; its
// measure 4 is row 595.
TEST_F(PatternEditTest, PatternCodesAndMeasuresAddressTheRowsTheStepControlsEdit) {
    // The result tells whether the selection changed, and group 0 is already selected at the
    // start.
    EXPECT_FALSE(SelectPattern(*data, PatternSelector::group, 0)) << "no change";
    EXPECT_TRUE(SelectPattern(*data, PatternSelector::group, 2));
    SelectPattern(*data, PatternSelector::bank, 2);
    SelectPattern(*data, PatternSelector::number, 4);
    EXPECT_TRUE(SelectPattern(*data, PatternSelector::measure, 3));
    for (int p = 0; p < numParts; ++p) EXPECT_EQ(EditedPattern(*data, p), 592) << "part " << p;

    // Note positions count down from 96, so 36 stores 60. With measure 4 selected, step 5 goes to
    // row 592 + 3, and the same step of the first row keeps its 48.
    EXPECT_EQ(ApplySequencerParam(*data, 4, spaceStepNote, 5, 36), "C4");
    EXPECT_EQ(Seq().parts[4].rows[595].steps[5][stepNote], 60);
    EXPECT_EQ(Seq().parts[4].rows[592].steps[5][stepNote], 48);
    EXPECT_EQ(PositionFor(*data, 4, spaceStepNote, 5), 36);
}

TEST_F(PatternEditTest, SequencerSpacesStoreTheirValuesAndShowTheirTexts) {
    // The chord is set beforehand because the note text of a step with a chord has a mark and the
    // chord's name on a second line.
    StepAt(0, 0, 2)[stepChord] = 2;
    struct Case {
        int space, step, position;
        StepField field;  // stepFieldCount: a part setting
        int stored;
        const char* text;
    } cases[] = {
        {spaceStepNote, 1, 0, stepNote, 96, "C7"},
        {spaceStepNote, 1, 72, stepNote, 24, "C1"},
        {spaceStepNote, 2, 35, stepNote, 61, "C#4'\r\nMajor"},
        {spaceStepCtrlA, 3, 0, stepControlA, 128, ""},
        {spaceStepCtrlB, 3, 100, stepControlB, 28, ""},
        {spaceArpKey, 4, 3, stepArpKey, 3, "3. key"},
        {spaceArpKey, 4, 0, stepArpKey, 0, "next key"},
        {spaceNoteTime, 5, 17, stepNoteTime, 17, "1/1 ."},
        {spaceKeyMode, 0, 1, stepFieldCount, 1, "Key hold"},
        {spaceKeyFunction, 0, 3, stepFieldCount, 3, "Pattern select"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ApplySequencerParam(*data, 0, c.space, c.step, c.position), c.text)
            << "space " << c.space << " position " << c.position;
        // Part settings have no step field to look up, so their stored values are checked after
        // the loop.
        if (c.field != stepFieldCount) {
            EXPECT_EQ(StepAt(0, 0, c.step)[c.field], c.stored) << "space " << c.space;
        }
        // Reading the position back must undo the conversion, or a control would jump when it is
        // refreshed.
        EXPECT_EQ(PositionFor(*data, 0, c.space, c.step), c.position) << "space " << c.space;
    }
    EXPECT_EQ(Seq().parts[0].keyMode, 1);
    EXPECT_EQ(Seq().parts[0].keyFunction, 3);

    // "Arpeggiate" shows the transposition against 48.
    ApplySequencerParam(*data, 0, spaceKeyFunction, 0, 2);
    // Position 41 stores 55, which is 7 above 48. Step 2 gets 46 and still shows its chord.
    EXPECT_EQ(ApplySequencerParam(*data, 0, spaceStepNote, 0, 41), "k+7");
    EXPECT_EQ(ApplySequencerParam(*data, 0, spaceStepNote, 2, 50), "k-2'\r\nMajor");

    // Out of range: nothing stored, the text stays.
    EXPECT_EQ(ApplySequencerParam(*data, 0, spaceStepNote, 1, 73), "k-2'\r\nMajor");
    EXPECT_EQ(ApplySequencerParam(*data, 0, spaceKeyFunction, 0, 5), "k-2'\r\nMajor");
    EXPECT_EQ(ApplySequencerParam(*data, 0, spaceStepCtrlA, 16, 0), "k-2'\r\nMajor");
    // Step 1 still holds the 24 that position 72 stored in the table above.
    EXPECT_EQ(StepAt(0, 0, 1)[stepNote], 24);
    // A step out of range has no position, which is reported as -1.
    EXPECT_EQ(PositionFor(*data, 0, spaceStepNote, 16), -1);
}

TEST_F(PatternEditTest, TempoPositionsRecomputeTheTempoAndReadOnlyWritesNothing) {
    // Through the generic apply, as a control or --set reaches it.
    EXPECT_EQ(ApplyParam(*data, 0, spaceSeqTempo, 0, 175, true), "120");
    EXPECT_EQ(synth->sequencer.parts[0].samplesPerUnit, 229);
    EXPECT_EQ(Seq().parts[5].tempoPosition, 175) << "linked parts follow";
    SetSequencerSwitch(*data, 5, SequencerSwitch::tempoLink, false);
    // Once unlinked, the part has a tempo position of its own, so its later changes do not reach
    // part 0, and linking it again discards them.
    EXPECT_EQ(Seq().parts[5].tempoPosition, 128);
    EXPECT_EQ(ApplySequencerParam(*data, 5, spaceSeqTempo, 0, 0), "150.0");
    EXPECT_EQ(synth->sequencer.parts[5].samplesPerUnit, 152);
    SetSequencerSwitch(*data, 5, SequencerSwitch::tempoLink, true);
    EXPECT_EQ(Seq().parts[5].tempoPosition, 175) << "back on the common tempo";

    // Read-only still works out the text for the requested position, so 195 reads "100", but the
    // stored tempo and note keep their earlier values.
    SetSequencerReadOnly(*data, true);
    EXPECT_EQ(ApplySequencerParam(*data, 0, spaceSeqTempo, 0, 195), "100");
    EXPECT_EQ(ApplySequencerParam(*data, 0, spaceStepNote, 0, 0), "C7");
    SetSequencerReadOnly(*data, false);
    EXPECT_EQ(Seq().parts[0].tempoPosition, 175);
    EXPECT_EQ(StepAt(0, 0, 0)[stepNote], 48);
}

TEST_F(PatternEditTest, PasteOfAPartMeasureBetweenParts) {
    // Must come before the first copy, as it checks that an empty clipboard pastes nothing and has
    // a label without a kind.
    EXPECT_FALSE(Paste(*data)) << "nothing copied";
    EXPECT_EQ(PasteLabel(data->sequencerEdit.clipboard), "&Paste\tCtrl+V");
    MarkPattern(0);
    data->editedPart = 3;
    // Measure 2 counts from zero, so the copy takes steps 32 to 47 of part 3.
    Select(0, 0, 0, 2);
    Copy(*data, PatternScope::partMeasure);
    EXPECT_EQ(PasteLabel(data->sequencerEdit.clipboard), "&Paste part measure\tCtrl+V");

    // Both the part and the measure change between copy and paste, which shows that the target
    // follows the current selection and not the place of the copy.
    data->editedPart = 7;
    Select(0, 0, 0, 0);
    ASSERT_TRUE(Paste(*data));
    for (int s = 0; s < 16; ++s) {
        EXPECT_EQ(StepAt(7, 0, s), Marked(3, 32 + s)) << "step " << s;
        EXPECT_EQ(StepAt(7, 0, 16 + s), Marked(7, 16 + s)) << "measure 2 untouched";
        EXPECT_EQ(StepAt(6, 0, s), Marked(6, s)) << "other parts untouched";
    }
    // A single measure does not carry the pattern's lengths, so part 7 keeps its own 10 + 7.
    EXPECT_EQ(Seq().parts[7].rows[0].noteLength, 17) << "lengths unchanged";
}

TEST_F(PatternEditTest, PasteOfPatternsPartsAndPatternMeasures) {
    struct Case {
        PatternScope kind;
        const char* label;
    } cases[] = {{PatternScope::pattern, "&Paste pattern\tCtrl+V"},
                 {PatternScope::part, "&Paste part\tCtrl+V"},
                 {PatternScope::patternMeasure, "&Paste pattern measure\tCtrl+V"}};
    // Group 1, bank 0, number 2 is 256 + 0 + 2 x 4 = row 264, well away from the source pattern at
    // 0.
    const int32_t target = PatternCode(1, 0, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Starting afresh for each kind means that a step the paste did not reach must equal the
        // default step, with no remains of the previous case.
        InitSequencerData(Seq());
        MarkPattern(0);
        data->editedPart = 2;
        Select(0, 0, 0, 1);
        Copy(*data, c.kind);
        EXPECT_EQ(PasteLabel(data->sequencerEdit.clipboard), c.label);
        data->editedPart = 9;
        Select(1, 0, 2, 3);
        ASSERT_TRUE(Paste(*data));
        for (int p = 0; p < numParts; ++p) {
            for (int i = 0; i < stepsPerPattern; ++i) {
                SequencerStep expected = defaultStep;
                if (c.kind == PatternScope::pattern) expected = Marked(p, i);
                // A pasted part goes to the edited part 9, although it was copied from part 2.
                if (c.kind == PatternScope::part && p == 9) expected = Marked(2, i);
                // The copy took measure 1 and the paste goes to measure 3, so target step 48 holds
                // source step 16, a distance of 32.
                if (c.kind == PatternScope::patternMeasure && i >= 48) expected = Marked(p, i - 32);
                ASSERT_EQ(StepAt(p, target, i), expected) << "part " << p << " step " << i;
            }
            // Lengths travel only with the kinds that cover whole patterns of a part; elsewhere
            // the initial 16 stays.
            const bool lengths =
                c.kind == PatternScope::pattern || (c.kind == PatternScope::part && p == 9);
            const int copiedPart = c.kind == PatternScope::part ? 2 : p;
            EXPECT_EQ(Seq().parts[p].rows[target].noteLength, lengths ? 10 + copiedPart : 16);
            EXPECT_EQ(Seq().parts[p].rows[target].controlLength, lengths ? 30 + copiedPart : 16);
        }
    }
}

TEST_F(PatternEditTest, ClearResetsTheStepsItCovers) {
    struct Case {
        PatternScope kind;
        bool allParts, wholePattern;
    } cases[] = {{PatternScope::pattern, true, true},
                 {PatternScope::part, false, true},
                 {PatternScope::patternMeasure, true, false},
                 {PatternScope::partMeasure, false, false}};
    for (const Case& c : cases) {
        InitSequencerData(Seq());
        MarkPattern(0);
        data->editedPart = 4;
        Select(0, 0, 0, 2);
        Clear(*data, c.kind);
        for (int p = 0; p < numParts; ++p) {
            for (int i = 0; i < stepsPerPattern; ++i) {
                // The two flags describe the area as parts and measures. Measure 2 is selected, so
                // the measure kinds reach steps 32 to 47.
                const bool cleared = (c.allParts || p == 4) && (c.wholePattern || i / 16 == 2);
                ASSERT_EQ(StepAt(p, 0, i), cleared ? defaultStep : Marked(p, i))
                    << "kind " << int(c.kind) << " part " << p << " step " << i;
            }
            // The lengths go back to 16 only where the whole pattern of a part is cleared;
            // clearing a single measure leaves them.
            const bool lengths = c.wholePattern && (c.allParts || p == 4);
            EXPECT_EQ(Seq().parts[p].rows[0].noteLength, lengths ? 16 : 10 + p);
        }
    }
}

TEST_F(PatternEditTest, ShiftRotatesTheFirstNoteLengthStepsAcrossMeasures) {
    for (int i = 0; i < stepsPerPattern; ++i) StepAt(0, 0, i)[stepNote] = 30 + i;
    // A length of 20 ends inside the second measure, so the rotation has to carry steps across the
    // row boundary, as steps 16 to 19 lie in the next row.
    Seq().parts[0].rows[0].noteLength = 20;
    ShiftRight(*data);
    EXPECT_EQ(StepAt(0, 0, 0)[stepNote], 49) << "step 19 (measure 2) moved to the front";
    EXPECT_EQ(StepAt(0, 0, 1)[stepNote], 30);
    EXPECT_EQ(StepAt(0, 0, 19)[stepNote], 48);
    EXPECT_EQ(StepAt(0, 0, 20)[stepNote], 50) << "beyond the note length";
    // A shift to the left has to undo the shift to the right completely, including the step that
    // wrapped around.
    ShiftLeft(*data);
    for (int i = 0; i < stepsPerPattern; ++i) ASSERT_EQ(StepAt(0, 0, i)[stepNote], 30 + i);

    // With one step there is nothing to rotate, and the shifts must leave the pattern as it is.
    Seq().parts[0].rows[0].noteLength = 1;
    ShiftLeft(*data);
    ShiftRight(*data);
    for (int i = 0; i < stepsPerPattern; ++i) ASSERT_EQ(StepAt(0, 0, i)[stepNote], 30 + i);
}

// The Windows C library's rand() from its start: 41, 18467, 6334, 26500, ...
constexpr int classicStart[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};

TEST_F(PatternEditTest, TheClassicGeneratorGivesTheLibrarysSequence) {
    // A new generator starts from the same state each time, so the later tests can work out their
    // expected values from this sequence.
    ClassicRandom random;
    for (int expected : classicStart) EXPECT_EQ(random.Next(), expected);
}

// "Steps" on a note length of 20 moves each of steps 0..19 by trunc(R x 12 /
// 32767 - 6) semitones and leaves steps 20..63 alone.
TEST_F(PatternEditTest, RandomStepsTouchOnlyTheFirstNoteLengthSteps) {
    Seq().parts[0].rows[0].noteLength = 20;
    Randomize(*data, randomSteps);
    // One draw per step, cut towards zero and not rounded down: 41 x 12 / 32767 - 6 = -5.98
    // becomes -5, and 18467 gives 0.76, which becomes 0.
    const int first[] = {43, 48, 45, 51, 49};  // 48 + (-5, 0, -3, 3, 1)
    for (int i = 0; i < 5; ++i) EXPECT_EQ(StepAt(0, 0, i)[stepNote], first[i]) << "step " << i;
    for (int i = 0; i < 20; ++i) {
        EXPECT_GE(StepAt(0, 0, i)[stepNote], 42);
        EXPECT_LE(StepAt(0, 0, i)[stepNote], 54);
        // Putting the note back to 48 in a copy lets one comparison cover all the other fields.
        SequencerStep rest = StepAt(0, 0, i);
        rest[stepNote] = 48;
        EXPECT_EQ(rest, defaultStep) << "only the note changes";
    }
    for (int i = 20; i < stepsPerPattern; ++i)
        ASSERT_EQ(StepAt(0, 0, i), defaultStep) << "step " << i;
}

// The 21st draw is 32391: r(12) = trunc(11.86 - 6) = 5, and 94 + 5 wraps to
// abs(99 % 96) = 3.
TEST_F(PatternEditTest, ARandomNoteWrapsWithinZeroTo95) {
    // A start close to the upper end makes larger upward moves cross 96.
    for (int i = 0; i < stepsPerPattern; ++i) StepAt(0, 0, i)[stepNote] = 94;
    Seq().parts[0].rows[0].noteLength = 21;
    Randomize(*data, randomSteps);
    EXPECT_EQ(StepAt(0, 0, 20)[stepNote], 3);
    for (int i = 0; i < 21; ++i) {
        const int note = StepAt(0, 0, i)[stepNote];
        // Moves of up to 6 semitones reach from 88 to 100, and 96 to 100 wrap to 0 to 4.
        EXPECT_TRUE(note >= 88 || note <= 4) << "step " << i << ": " << note;
    }
}

// Every field draws its own value, in the order of the flags.
TEST_F(PatternEditTest, AllParametersDrawOneValuePerFieldInFlagOrder) {
    // With a length of 1 the command uses up draws for step 0 alone, so the expected values are
    // the first eight of the sequence.
    Seq().parts[0].rows[0].noteLength = 1;
    Randomize(*data, randomAllParameters);
    // note 48 - 5; control A 0 + trunc(36.07 - 32); control B trunc(12.37 - 32)
    // = -19 -> 19; note time 4 + trunc(4.85 - 3); gate 19169 % 4 = 1 -> 50;
    // skip 15724 and mute 11478 are below 16384; arpeggio key 29358 % 7 + 1.
    EXPECT_EQ(StepAt(0, 0, 0), (SequencerStep{43, 0, 4, 19, 5, 50, 0, 0, 1}));
    EXPECT_EQ(StepAt(0, 0, 1), defaultStep);
}

TEST_F(PatternEditTest, StepEditsOfTheSequencerPage) {
    Select(0, 1, 0, 0);
    const int32_t pattern = PatternCode(0, 1, 0);
    // Four calls go once round the cycle and wrap from 100 to 25. Step 17 is the second step of
    // the second measure, so the call takes pattern steps and not steps of a row.
    for (int expected : {75, 100, 25, 50}) {
        CycleGate(*data, 2, 17);
        EXPECT_EQ(StepAt(2, pattern, 17)[stepGate], expected);
    }
    // Step 63 is the last one of a pattern. A write to 64 has to be ignored, since it would fall
    // into the row after the pattern.
    SetStepField(*data, 2, 63, stepSkip, 1);
    SetStepField(*data, 2, 64, stepSkip, 1);  // no such step
    EXPECT_EQ(StepAt(2, pattern, 63)[stepSkip], 1);
    // Lengths are held within 1 to 64, so 70 becomes 64 and 0 becomes 1.
    SetNoteLength(*data, 2, 70);
    SetControlLength(*data, 2, 0);
    EXPECT_EQ(Seq().parts[2].rows[pattern].noteLength, 64);
    EXPECT_EQ(Seq().parts[2].rows[pattern].controlLength, 1);
}

}  // namespace
}  // namespace zendari
