// Catalogue lookups: names with their numbers, kinds, maxima, defaults
// (including the part-dependent mixer defaults) and the value lists.
#include <gtest/gtest.h>

#include <string>

#include "ParameterCatalogue.h"
#include "SoundData.h"

namespace zendari {
namespace {

// Pins down the parameter catalogue through plain function calls, with no fixture and no state
// carried from one test to the next. A parameter is addressed by space, index and, where the
// answer depends on it, a zero-based part. The first test walks a table of such addresses, the
// second looks up names by code in the lists that belong to selector-like parameters, and the last
// checks that the default program agrees with the defaults the table expects.
struct EntryCase {
    int space, index, part;
    const char* name;
    ControlKind kind;
    int max, defaultPosition;
};

TEST(CatalogueTest, EntriesCarryNameKindMaxAndDefault) {
    using K = ControlKind;
    // Rows of kind none expect an empty name and 0 for both numbers, so asking about an index
    // without a control has a defined answer. The two rows for space 1, index 10 differ by part
    // alone: part 0 starts with 4 voices, part 7 with 0. Index 4 defaults to the part's own
    // number, hence 5 for part 5.
    const EntryCase cases[] = {
        {0, 20, 0, "AMP Volume", K::slider, 128, 64},
        {0, 36, 0, "Modulation amount 1", K::slider, 128, 0},
        {0, 40, 0, "Modulation amount 5", K::slider, 128, 64},
        {0, 41, 0, "Mod.Amount 6", K::slider, 128, 64},
        {0, 55, 0, "Mod.Amount 20", K::slider, 128, 64},
        {0, 62, 0, "AMP Overdrive", K::slider, 64, 64},
        {0, 64, 0, "MultiOsc Detune", K::slider, 128, 38},
        {0, 65, 0, "Modulation source 1", K::source, 20, 5},
        {0, 84, 0, "Modulation source 20", K::source, 20, 0},
        {0, 85, 0, "Modulation destination 1", K::destination, 81, 22},
        {0, 149, 0, "Master pitch fine [cent]", K::slider, 100, 50},
        {0, 151, 0, "OSC1 tracking on/off", K::onOff, 1, 1},
        {0, 192, 0, "EG 2 Delay time", K::slider, 128, 128},
        {0, 209, 0, "EG 4 Sustain level", K::slider, 128, 0},
        {0, 227, 0, "LFO 4 Rate", K::slider, 128, 64},
        {0, 28, 0, "Formant 3 Frequency", K::slider, 128, 64},
        {0, 246, 0, "Mixer input source 5", K::input, 16, 0},
        {0, 254, 0, "WaveGuide feedback source", K::input, 16, 1},
        {0, 321, 0, "EG 4 Attack punch on/off", K::onOff, 1, 0},
        {0, 179, 0, "", K::none, 0, 0},  // reserved: stored, no control
        {0, 2, 0, "", K::none, 0, 0},
        {1, 2, 2, "Part Level 3", K::slider, 128, 36},
        {1, 4, 5, "MIDI channel", K::selector, 15, 5},
        {1, 10, 0, "max. Voices for Part 1", K::selector, 32, 4},
        {1, 10, 7, "max. Voices for Part 8", K::selector, 32, 0},
        {1, 12, 0, "", K::none, 0, 0},  // derived solo-active flag
        {2, 10, 0, "Reverb presets", K::selector, 24, 1},
        {2, 14, 0, "Reverb Room structure", K::slider, 128, 16},
        {2, 5, 0, "", K::none, 0, 0},
        {3, 15, 0, "Sequencer Step 16", K::slider, 72, 48},
        {6, 0, 0, "Sequencer Tempo", K::slider, 255, 194},
        {7, 0, 0, "Arpeggio key for step 1", K::arpKey, 8, 0},
        {9, 0, 0, "Key function", K::selector, 4, 0},
        {10, 306, 0, "Morph 4-Y", K::axis, 127, 0},
        {11, 3, 0, "note time 4", K::noteTime, 17, 4},
        {12, 0, 0, "", K::none, 0, 0},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE("space " + std::to_string(c.space) + " index " + std::to_string(c.index));
        // The zero-based part becomes a one-based number in the text, so part 2 reads "Part Level
        // 3".
        EXPECT_EQ(NameOf(c.space, c.index, c.part), c.name);
        EXPECT_EQ(KindOf(c.space, c.index), c.kind);
        EXPECT_EQ(MaxPosition(c.space, c.index), c.max);
        EXPECT_EQ(DefaultPosition(c.space, c.index, c.part), c.defaultPosition);
    }
}

TEST(CatalogueTest, SelectorsListTheirEntries) {
    struct ListCase {
        int index;
        std::size_t size;
        int code;
        const char* name;
    };
    // A list is one entry longer than the maximum position of its index: 65 has maximum 20 and 21
    // entries, 85 has 81 and 82. Lists of equal size may still differ by index, as code 5 is "S &
    // H 1" for 213 but "S & H 3" for 221.
    const ListCase cases[] = {
        {155, 64, 0, "Sawtooth"},
        {163, 64, 16, "Formant 12"},
        {172, 64, 30, "Not prime"},
        {325, 64, 63, "NegSlope 9"},
        {182, 16, 13, "Free 1"},
        {229, 8, 7, "18dB Lowpass cc"},
        {271, 16, 0, "--------"},
        {271, 16, 15, "1bit"},
        {271, 16, 4, "12bit"},
        {213, 7, 5, "S & H 1"},
        {221, 7, 5, "S & H 3"},
        {225, 7, 6, "Random"},
        {216, 4, 1, "MIDI"},
        {191, 7, 6, "LFO 4"},
        {65, 21, 15, "MIDI controler A"},
        {85, 82, 45, "Mod. Amount 11"},
        {85, 82, 81, "LFO 4 level"},
        {238, 17, 0, "(open)"},
        {257, 17, 15, "Sub 4-5"},
        {272, 3, 2, "1/4"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        const auto list = ValueList(spaceSound, c.index);
        EXPECT_EQ(list.size(), c.size);
        EXPECT_EQ(EntryName(list, c.code), c.name);
    }
    // Codes of this list run from 0 to 63, so 64 is the first one past the end and must give an
    // empty name.
    EXPECT_EQ(EntryName(ValueList(spaceSound, 155), 64), "");
    EXPECT_EQ(EntryName(ValueList(spaceNoteTime, 0), 9), "1/4 ³");
    EXPECT_EQ(EntryName(ValueList(spaceArpKey, 3), 8), "8. key");
}

TEST(CatalogueTest, DefaultProgramHoldsEveryDefaultAndZeroElsewhere) {
    // The record is addressed by sound-space index, so its values have to match the defaults in
    // the table of the first test, such as 38 at 64 and 22 at 85.
    const ProgramRecord p = DefaultProgram();
    EXPECT_EQ(p[20], 64);
    EXPECT_EQ(p[64], 38);
    EXPECT_EQ(p[65], 5);
    EXPECT_EQ(p[85], 22);
    EXPECT_EQ(p[254], 1);
    EXPECT_EQ(p[298], 0);
    // Indices 2 and 179 have no control, yet the record keeps a place for them that must hold 0.
    // The streamed index tells which one failed, because EXPECT lets the loop run on.
    for (int i : {0, 2, 5, 56, 179, 247, 300, 310, 328, 415, 416, 895}) EXPECT_EQ(p[i], 0) << i;
}

}  // namespace
}  // namespace zendari
