// The song page's operations: list lines, insert, delete, edit, part toggles,
// selection and the full song.
#include "SequencerEdit.h"
#include "SongEdit.h"
#include "SoundDataFixture.h"

namespace zendari {
namespace {

const std::string dashes(111, '-');
const std::string startLine = "-------------------\tStart of song  \t" + dashes;
const std::string endLine = "-------------------\tEnd of song  \t" + dashes;

class SongEditTest : public test::SoundDataTest {
protected:
    Song& TheSong() { return synth->sequencerData.song; }
};

TEST_F(SongEditTest, InsertingAtTheStartLineOfAnEmptySongGivesLineOne) {
    EXPECT_EQ(SongLineCount(TheSong()), 2);
    EXPECT_EQ(SongLine(TheSong(), 0), startLine);
    EXPECT_EQ(SongLine(TheSong(), 1), endLine);

    SetSongEditEntry(*data, PatternCode(2, 2, 4), 3);  // "3C5", three times
    const SongChange c = SongInsert(*data, 0);
    EXPECT_TRUE(c.changed);
    EXPECT_EQ(c.selectedLine, 1);
    EXPECT_TRUE(c.message.empty());
    ASSERT_EQ(TheSong().length, 1);
    // Group and number are shown counting from one and the bank as a letter, so (2, 2, 4) reads 3
    // C 5. The repeats follow, then a column for each of the twelve parts.
    EXPECT_EQ(SongLine(TheSong(), 1), " 001\t3  C  5\t  3\t \t \t \t \t \t \t \t \t \t \t \t ");
    EXPECT_EQ(SongLine(TheSong(), 2), endLine);
    // Selecting it made every part edit its pattern.
    EXPECT_EQ(TheSong().current, 0);
    EXPECT_EQ(EditedPattern(*data, 11), 592);
}

TEST_F(SongEditTest, PartButtonsFlipThePlayMaskAndMutedPartsShowX) {
    SongInsert(*data, 0);
    EXPECT_TRUE(SongTogglePart(*data, 1));
    EXPECT_TRUE(SongTogglePart(*data, 12));
    EXPECT_FALSE(SongTogglePart(*data, 13));
    // Part n owns bit n - 1: clearing bits 0 and 11 of 0xFFF leaves 0x7FE.
    EXPECT_EQ(TheSong().entries[0].playMask, 0x7FE);
    EXPECT_EQ(SongLine(TheSong(), 1), " 001\t1  A  1\t  0\tX\t \t \t \t \t \t \t \t \t \t \tX");
}

TEST_F(SongEditTest, InsertDeleteEditAndSelectKeepTheOrder) {
    for (int n = 0; n < 4; ++n) {
        SetSongEditEntry(*data, PatternCode(0, 0, n), n);
        // The new entry goes below the given line, so line n, the last entry so far, appends.
        SongInsert(*data, n);  // after the last entry
    }
    auto codes = [&] {
        std::vector<int> v;
        for (int i = 0; i < TheSong().length; ++i) v.push_back(TheSong().entries[i].patternCode);
        return v;
    };
    EXPECT_EQ(codes(), (std::vector<int>{0, 4, 8, 12}));
    // The code is group * 256 + bank * 32 + number * 4, here 256 + 224 + 28 = 508.
    SetSongEditEntry(*data, PatternCode(1, 7, 7), 9);
    EXPECT_EQ(SongInsert(*data, 2).selectedLine, 3);  // between entries 2 and 3
    EXPECT_EQ(codes(), (std::vector<int>{0, 4, 508, 8, 12}));

    EXPECT_TRUE(SongDelete(*data, 1).changed);
    EXPECT_EQ(codes(), (std::vector<int>{4, 508, 8, 12}));
    EXPECT_EQ(TheSong().current, 0) << "line 1 selected again: now entry 4";
    // The edit entry follows the selection, so it now holds the entry that moved up.
    EXPECT_EQ(TheSong().edit.patternCode, 4);

    // Edit: pattern and repeats from the edit entry, the mask stays.
    SongTogglePart(*data, 2);
    SetSongEditEntry(*data, PatternCode(3, 1, 6), 7);
    EXPECT_TRUE(SongEdit(*data));
    EXPECT_EQ(TheSong().entries[0].patternCode, 824);
    EXPECT_EQ(TheSong().entries[0].repeats, 7);
    EXPECT_EQ(TheSong().entries[0].playMask, 0xFFD);

    // The frame lines: nothing but an insert at the start line.
    const int length = TheSong().length;
    EXPECT_FALSE(SongSelect(*data, 0));
    EXPECT_FALSE(SongSelect(*data, length + 1));
    EXPECT_FALSE(SongDelete(*data, 0).changed);
    EXPECT_FALSE(SongDelete(*data, length + 1).changed);
    EXPECT_FALSE(SongInsert(*data, length + 1).changed);
    EXPECT_EQ(TheSong().length, length);

    // Selecting an entry sets the pattern and measure of every part.
    TheSong().entries[2].patternCode = 595;
    EXPECT_TRUE(SongSelect(*data, 3));
    EXPECT_EQ(TheSong().current, 2);
    for (const PartSequence& ps : synth->sequencerData.parts) {
        EXPECT_EQ(ps.group, 2);
        EXPECT_EQ(ps.bank, 2);
        EXPECT_EQ(ps.number, 4);
        EXPECT_EQ(ps.measure, 3);
    }
}

TEST_F(SongEditTest, TheTwoHundredFiftySixthInsertShowsSongMemoryFull) {
    for (int n = 0; n < 255; ++n) {
        SetSongEditEntry(*data, PatternCode(n % 4, n % 8, n % 8), n % 256);
        ASSERT_TRUE(SongInsert(*data, n).changed) << "insert " << n + 1;
    }
    EXPECT_EQ(TheSong().length, 255);
    EXPECT_EQ(SongLine(TheSong(), 255).substr(0, 5), " 255\t");
    const Song before = TheSong();
    // Inserting at the front would shift every entry, and neighbouring codes differ, so the loop
    // below would notice even a partial move.
    const SongChange full = SongInsert(*data, 0);
    EXPECT_FALSE(full.changed);
    EXPECT_EQ(full.message, "Song memory full");
    EXPECT_EQ(TheSong().length, 255);
    for (int i = 0; i < songCapacity; ++i)
        ASSERT_EQ(TheSong().entries[i].patternCode, before.entries[i].patternCode) << "entry " << i;
}

}  // namespace
}  // namespace zendari
