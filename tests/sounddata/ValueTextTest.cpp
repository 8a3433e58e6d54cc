// The value texts the controls show, exactly as formatted (leading blanks
// included), for the edited part after the default program is applied.
#include <gtest/gtest.h>

#include "SoundDataFixture.h"

namespace zendari::test {
namespace {

// Moves controls to given positions and compares the text each then shows, character for
// character. The cases in a list run in order on one instrument and their positions persist, so a
// switch or coarse control moved earlier decides how later texts are formed. Tests that depend on
// such a mode set it before listing their cases.
struct TextCase {
    int index, position;
    const char* text;
};

class ValueTextTest : public SoundDataTest {
protected:
    // The base set-up must come first, because it initialises the data and binds the controls that
    // the program is then applied to.
    void SetUp() override {
        SoundDataTest::SetUp();
        ApplyProgram(*data, 0);
    }
    void ExpectTexts(std::initializer_list<TextCase> cases) {
        for (const TextCase& c : cases)
            EXPECT_EQ(Move(spaceSound, c.index, c.position), c.text)
                << "index " << c.index << " at position " << c.position;
    }
};

TEST_F(ValueTextTest, SliderTexts) {
    // Position 0 is the top of a slider and 128 the bottom, so x = (128 - position) / 128. Index
    // 281 at 96 has x = 0.25, giving 0.0625 * 92.86 = 5.8 ms.
    ExpectTexts({
        {20, 128, " -100dB"},       {20, 0, " +40 dB"},
        {20, 64, "  +0 dB"},        {62, 64, " Off "},
        {62, 0, " +64 dB"},         {62, 63, "  +1 dB"},
        {145, 128, "   0.000"},     {145, 127, "   0.001"},  // 10^(1/25)/1000 s
        {185, 128, "   0.000"},     {188, 0, "   1.000"},
        {16, 0, "   20480.000000"}, {16, 128, "   20.000000"},
        {18, 64, " +10 dB"},        {24, 64, " -15 dB"},
        {21, 0, "   +64"},          {14, 64, " +0.000"},
        {14, 0, " +204.800"},       {14, 128, " -204.800"},
        {1, 0, "   100.00"},        {4, 0, "   16.00"},
        {7, 64, "   0.50"},         {64, 0, "   2.00000"},
        {230, 0, "  2.00"},         {290, 0, " 22.1 k"},
        {290, 128, " 345 Hz"},      {293, 128, "  40 Hz"},
        {296, 0, " +48 dB"},        {295, 128, " -20 dB"},
        {294, 0, "  1.000"},        {298, 0, " 100.00"},
        {298, 128, " 0.01"},        {283, 0, " 0.99"},
        {282, 0, " 1.0000"},        {281, 0, "  93 ms"},
        {281, 96, " 5.8 ms"},  // x^2 * 4095000 / 44100
        {286, 0, "  728 ms"},  // (0.99)^2 * 32767000 / 44100
    });
}

TEST_F(ValueTextTest, SelectorsShowTheirEntryAndSwitchesNothing) {
    ExpectTexts({{155, 19, "Vocal A"},
                 {221, 5, "S & H 3"},
                 {271, 15, "1bit"},
                 {242, 15, "Sub 4-5"},
                 {85, 54, "Mod. Amount 20"},
                 {65, 20, "Sequencer B"},
                 {155, 64, ""},
                 {151, 0, ""}});
}

TEST_F(ValueTextTest, PitchTexts) {
    // The fine control is centred at 50 and not linear: one step away gives 50 * (1/50)^2 = 0.02,
    // not 1.00.
    ExpectTexts({
        {149, 50, "   +0.00"},
        {149, 0, "   +50.00"},
        {149, 100, "   -50.00"},
        {149, 49, "   +0.02"},
        {149, 51, "   -0.02"},
        {153, 48, "    +0"},
        {153, 0, "   +48"},
        {161, 96, "   -48"},
    });
    // An untracked OSC1 shows its fixed frequency: the centre positions of
    // coarse and master coarse give 440 Hz.
    Move(spaceSound, 151, 0);
    ExpectTexts({{153, 48, "  440.0"}});
    // The tracking switch refreshes the coarse control's text.
    Move(spaceSound, 151, 1);
    // Only reads the text, since moving the control would refresh it anyway.
    EXPECT_EQ(Shown(spaceSound, 153), "    +0");
    ExpectTexts({{148, 0, "   +48"}});
}

TEST_F(ValueTextTest, RatioModeTexts) {
    Move(spaceSound, 152, 1);
    // Each ratio spans six positions, counted down from 96: 91 gives 5 / 6 = 0, still 1:1, while
    // 90 gives 1:2.
    ExpectTexts({{153, 96, "  1:1"}, {153, 91, "  1:1"}, {153, 90, "  1:2"}, {153, 0, "  1:17"}});
    // Ratio 1 -> 2: the fine slider shows the multiplier 2^((100 - p) / 100).
    Move(spaceSound, 153, 96);
    // The coarse control has to be back at 96 here, as the list above left it at 1:17.
    ExpectTexts({{154, 100, "   1.0000"}, {154, 0, "   2.0000"}, {154, 50, "   1.4142"}});
}

TEST_F(ValueTextTest, TempoSyncedTextsAreNoteLengths) {
    Move(spaceSound, 216, 1);  // LFO 1 follows the MIDI clock
    ExpectTexts({{215, 0, "1/32 ³ "}, {215, 128, "4/1  . "}, {215, 64, "1/4 .  "}});
    Move(spaceSound, 216, 0);
    ExpectTexts({{215, 0, " 689.06"}, {215, 128, "  0.01"}});  // 2^(16x) * 0.33646 / 32 Hz
    Move(spaceSound, 291, 1);
    // Position 0 remains the largest value: the shortest note for a rate such as 215, but the
    // longest for a time such as 286.
    ExpectTexts({{286, 0, "1/4    "}, {287, 128, "1/32 ³ "}});
}

TEST_F(ValueTextTest, RateDependentTextsFollowTheSampleRate) {
    SetSynthSampleRate(*synth, 22050);
    // Half the sample rate doubles the times: 4095000 / 22050 is 186 ms, against 93 at 44100.
    ExpectTexts({{281, 0, " 186 ms"}, {286, 0, " 1456 ms"}});
}

}  // namespace
}  // namespace zendari::test
