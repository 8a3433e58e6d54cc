// The sequencer block of a project file: its size and field order, a round
// trip, and reading a short or out-of-range image.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "SequencerStorage.h"

namespace zendari {
namespace {

// Checks the byte image that saving sequencer data produces, and what loading does with a
// complete, cut or altered image. The tests start from initialised data, change a few fields and
// serialise them, then either compare bytes at computed offsets or load the image into a second
// object. Loading works in place, so the destination's earlier contents matter and several tests
// set them beforehand.
std::unique_ptr<SequencerData> FreshData() {
    auto d = std::make_unique<SequencerData>();
    InitSequencerData(*d);
    return d;
}

std::vector<uint8_t> Saved(const SequencerData& d) {
    std::vector<uint8_t> image;
    ByteWriter out(image);
    SaveSequencerData(d, out);
    return image;
}

TEST(SequencerStorage, FieldsLandAtTheirOffsets) {
    auto d = FreshData();
    PartSequence& p2 = d->parts[2];
    p2.group = 1;
    p2.keyMode = 1;
    p2.rows[595].noteLength = 20;
    // The nine values follow the saved byte order of a step, so the same list is expected back
    // from the image below.
    p2.rows[595].steps[7] = {60, 2, 100, 5, 17, 75, 1, 0, 8};
    d->parts[11].tempoPosition = 200;
    d->parts[11].sequencerOn = 1;
    d->song.entries[3] = {592, 0x0FFF, 2};
    d->song.length = 4;
    const auto image = Saved(*d);
    ASSERT_EQ(image.size(), sequencerStorageBytes);

    const std::size_t part2 = 2 * sequencerPartBytes;
    EXPECT_EQ(image[part2 + 0], 1);
    EXPECT_EQ(image[part2 + 5], 1);
    // A part is a 6-byte header followed by its rows. A row takes 2 + 16 * 9 = 146 bytes: the note
    // length, a second byte that is 16 here, then sixteen 9-byte steps.
    const std::size_t row = part2 + 6 + 595 * 146;
    EXPECT_EQ(image[row], 20);
    EXPECT_EQ(image[row + 1], 16);
    const std::vector<uint8_t> step(image.begin() + long(row + 2 + 7 * 9),
                                    image.begin() + long(row + 2 + 8 * 9));
    EXPECT_EQ(step, (std::vector<uint8_t>{60, 2, 100, 5, 17, 75, 1, 0, 8}));
    // A default step: note 48, chord 0, controls 0, note time 4, gate 50.
    const std::vector<uint8_t> fresh(image.begin() + 6, image.begin() + 6 + 2 + 9);
    EXPECT_EQ(fresh, (std::vector<uint8_t>{16, 16, 48, 0, 0, 0, 4, 50, 0, 0, 0}));

    // The switches are not in the part headers; they follow all the parts, four bytes for each, so
    // part index 11 starts at 11 * 4 = 44.
    const std::size_t switches = numParts * sequencerPartBytes;
    EXPECT_EQ(image[switches + 0], 1);  // part 1: restart with part 1
    EXPECT_EQ(image[switches + 1], 1);  // tempo link
    EXPECT_EQ(image[switches + 2], 0);  // sequencer off
    EXPECT_EQ(image[switches + 3], 194);
    EXPECT_EQ(image[switches + 44 + 2], 1);
    EXPECT_EQ(image[switches + 44 + 3], 200);

    const std::size_t song = switches + sequencerSwitchBytes;
    // Song entries take nine bytes, so entry 3 starts at 27. Pattern code and play mask are four
    // bytes each, high byte first: 592 is 0x0250.
    const std::vector<uint8_t> entry(image.begin() + long(song + 27), image.begin() + long(song + 36));
    EXPECT_EQ(entry, (std::vector<uint8_t>{0, 0, 0x02, 0x50, 0, 0, 0x0F, 0xFF, 2}));
    EXPECT_EQ(image.back(), 4);
}

TEST(SequencerStorage, SaveLoadSaveIsIdentical) {
    auto d = FreshData();
    for (int p = 0; p < numParts; ++p)
        for (int r = 0; r < patternRows; r += 37)
            d->parts[p].rows[r].steps[r % 16][p % stepFieldCount] = (p * 31 + r) % 97;
    d->parts[4].restartWithPart1 = 0;
    // The last entry with the highest pattern code, 3 * 256 + 7 * 32 + 7 * 4 = 1020.
    d->song.entries[254] = {1020, 5, 255};
    d->song.length = 255;
    const auto first = Saved(*d);
    auto e = FreshData();
    ByteReader in(first);
    LoadSequencerData(*e, in);
    // Loading must consume exactly as many bytes as saving wrote.
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(Saved(*e), first);
}

TEST(SequencerStorage, AShortImageLeavesTheRestAsItWas) {
    auto source = FreshData();
    source->parts[0].rows[0].steps[0][stepNote] = 70;
    source->parts[0].rows[1].steps[0][stepNote] = 71;
    auto image = Saved(*source);
    image.resize(6 + 146 + 5);  // part 1: header, row 0, and 5 bytes of row 1

    auto d = FreshData();
    d->parts[0].rows[1].steps[0][stepNote] = 33;
    d->parts[0].rows[1].steps[1][stepNote] = 34;
    d->song.length = 9;
    ByteReader in(image);
    LoadSequencerData(*d, in);
    EXPECT_EQ(d->parts[0].rows[0].steps[0][stepNote], 70);
    EXPECT_EQ(d->parts[0].rows[1].steps[0][stepNote], 71);  // the first bytes of row 1 arrived
    // Step 1 begins 11 bytes into row 1, past the cut, so the destination keeps its 34 rather than
    // a default.
    EXPECT_EQ(d->parts[0].rows[1].steps[1][stepNote], 34);
    EXPECT_EQ(d->song.length, 9);
}

TEST(SequencerStorage, SwitchesBecomeZeroOrOneAndSelectionsStayInRange) {
    auto image = Saved(*FreshData());
    for (std::size_t i = 0; i < 6; ++i) image[i] = 0xEE;
    const std::size_t switches = numParts * sequencerPartBytes;
    image[switches] = 7;
    image[switches + 2] = 200;
    auto d = FreshData();
    // A non-zero selection beforehand shows that loading resets it.
    d->song.current = 5;
    ByteReader in(image);
    LoadSequencerData(*d, in);
    const PartSequence& p = d->parts[0];
    EXPECT_EQ(p.group, 3);
    EXPECT_EQ(p.bank, 7);
    EXPECT_EQ(p.number, 7);
    EXPECT_EQ(p.measure, 3);
    EXPECT_EQ(p.keyFunction, 4);
    EXPECT_EQ(p.keyMode, 1);
    EXPECT_EQ(p.restartWithPart1, 1);
    EXPECT_EQ(p.sequencerOn, 1);
    EXPECT_EQ(d->song.current, 0);
}

}  // namespace
}  // namespace zendari
