// Part mixer and global settings: gains into the smoothed targets, the
// channel field text, solo flags, the voice allotment, reverb settings and
// the project preset moving its sliders.
#include <gtest/gtest.h>

#include <cmath>

#include "SlotIds.h"
#include "SoundDataFixture.h"

namespace zendari::test {
namespace {

// Maps c linearly onto a decibel range and converts it to an amplitude factor. The divisor is 127
// while c runs to 128, so the top lands slightly above hi: DbGain(-40, 0, 128) is about +0.31 dB,
// a factor near 1.037.
double DbGain(double lo, double hi, double c) {
    return std::pow(10.0, (lo + c * (hi - lo) / 127.0) / 20.0);
}

class MixerGlobalTest : public SoundDataTest {};

// Sliders count downwards: the value used is 128 minus the position, so position 0 is the loudest.
// The bottom stores 1e-12 instead of zero, and the test compares that exactly.
TEST_F(MixerGlobalTest, MixerGainsGoToTheChannelTargets) {
    const PartMixTargets& t = E().mixTargets[2];
    ApplyMixerParam(*data, mixReverbSend, 2, 128);
    EXPECT_EQ(t.F(mixTargetReverb), 1e-12f);
    ApplyMixerParam(*data, mixReverbSend, 2, 0);
    EXPECT_NEAR(t.F(mixTargetReverb), DbGain(-40, 0, 128), 1e-6);
    // The chorus send and pan are linear, not in decibels: (128 - 32) / 128 = 0.75 and (128 - 96)
    // / 128 = 0.25.
    ApplyMixerParam(*data, mixChorusSend, 2, 32);
    EXPECT_NEAR(t.F(mixTargetChorus), 0.75, 1e-6);
    ApplyMixerParam(*data, mixPan, 2, 96);
    EXPECT_NEAR(t.F(mixTargetPan), 0.25, 1e-6);

    EXPECT_EQ(ApplyMixerParam(*data, mixVolume, 2, 128), " off");
    EXPECT_EQ(t.F(mixTargetVolume), 1e-12f);
    // The top is about 12.6 dB and the text reads +12, so the shown figure is cut off, not
    // rounded. Position 36 gives about 0.94 dB and likewise shows +0.
    EXPECT_EQ(ApplyMixerParam(*data, mixVolume, 2, 0), " +12 dB");
    EXPECT_NEAR(t.F(mixTargetVolume), DbGain(-64, 12, 128), 1e-5);
    EXPECT_EQ(ApplyMixerParam(*data, mixVolume, 2, 36), "  +0 dB");  // e = 128 sqrt(92/128)
    EXPECT_NEAR(t.F(mixTargetVolume), DbGain(-64, 12, 128.0 * std::sqrt(92.0 / 128.0)), 1e-6);
}

// Bytes beyond the level sliders' bottom come only from damaged files; they
// are off, as the bottom is, not the square root of a negative number.
TEST_F(MixerGlobalTest, LevelsBeyondTheSliderBottomAreOff) {
    // Position 129 would already put 128 - 129 = -1 under the root. A NaN would fail the exact
    // comparison with 1e-12.
    for (int position : {129, 200, 255}) {
        EXPECT_EQ(ApplyMixerParam(*data, mixVolume, 5, position), " off") << position;
        EXPECT_EQ(E().mixTargets[5].F(mixTargetVolume), 1e-12f) << position;
        EXPECT_EQ(ApplyGlobalParam(*data, globalMasterLevel, position), " off") << position;
        EXPECT_EQ(E().globalTargets.F(globalMasterLevel), 1e-12f) << position;
    }
}

TEST_F(MixerGlobalTest, ChannelFieldShowsChannelAndSplit) {
    // Channels are stored from 0 and shown from 1, so a stored 9 reads "10".
    EXPECT_EQ(ApplyMixerParam(*data, mixChannel, 0, 0), "1");
    EXPECT_EQ(ApplyMixerParam(*data, mixChannel, 4, 9), "10");
    EXPECT_EQ(E().partMix[4].I(mixChannel), 9);
    ApplyMixerParam(*data, mixKeyLow, 0, 59);
    EXPECT_EQ(ApplyMixerParam(*data, mixKeyHigh, 0, 72), "1 split");
    // Setting the channel again keeps the suffix, because the text also depends on the key range
    // already stored for the part.
    EXPECT_EQ(ApplyMixerParam(*data, mixChannel, 0, 0), "1 split");
    // The low key is still 59 here; an upper key of 0 alone switches the range off.
    EXPECT_EQ(ApplyMixerParam(*data, mixKeyHigh, 0, 0), "1");  // upper 0: no range
}

// The flag is written to all parts, not just the soloed one, so each part's own slots tell whether
// a solo is active somewhere.
TEST_F(MixerGlobalTest, SoloOfOnePartMarksEveryPart) {
    ApplyMixerParam(*data, mixSolo, 3, 1);
    for (int p = 0; p < numParts; ++p) EXPECT_EQ(E().partMix[p].I(mixSoloActive), 1) << p;
    ApplyMixerParam(*data, mixSolo, 3, 0);
    for (int p = 0; p < numParts; ++p) EXPECT_EQ(E().partMix[p].I(mixSoloActive), 0) << p;
}

// Voices are handed out in part order: part 1 gets 4 and 5, behind those of part 0. Once part 0
// has none, part 1 moves down to voice 0 and the limit falls from 6 to 2. An activePart entry of
// -1 marks a part without voices.
TEST_F(MixerGlobalTest, VoiceCountReassignsTheVoices) {
    EXPECT_EQ(ApplyMixerParam(*data, mixVoices, 1, 2), "2");
    EXPECT_EQ(E().voiceLimit.load(), 6);
    for (int v : {4, 5}) EXPECT_EQ(E().voicePart.I(v), 1) << v;
    EXPECT_EQ(E().activePart.I(1), 1);
    ApplyMixerParam(*data, mixVoices, -1, 0);  // the edited part (0) gives its voices up
    EXPECT_EQ(E().voicePart.I(0), 1);
    EXPECT_EQ(E().activePart.I(0), -1);
    EXPECT_EQ(E().voiceLimit.load(), 2);
}

TEST_F(MixerGlobalTest, GlobalSettings) {
    // Position 0 is a special case. The curve 0.05 * 2^((128 - position) / 10) would give only
    // about 357 s there.
    EXPECT_EQ(ApplyGlobalParam(*data, globalReverbTime, 0), "endless");
    EXPECT_EQ(E().globals.F(globalReverbTime), 999999.0f);
    EXPECT_EQ(ApplyGlobalParam(*data, globalReverbTime, 128), " 0.05 s");
    EXPECT_NEAR(E().globals.F(globalReverbTime), 0.05, 1e-7);
    EXPECT_EQ(ApplyGlobalParam(*data, globalReverbTime, 10), " 178.3 s");  // 0.05 * 2^11.8
    EXPECT_EQ(ApplyGlobalParam(*data, globalReverbPredelay, 0), " 0.100 s");
    EXPECT_EQ(E().globals.I(globalReverbPredelay), 4411);
    EXPECT_EQ(ApplyGlobalParam(*data, globalReverbSize, 0), " 100.0 m");
    EXPECT_EQ(ApplyGlobalParam(*data, globalMasterLevel, 128), " off");
    // Levels and the chorus delay land in globalTargets, while reverb time and predelay are
    // written straight to globals.
    EXPECT_EQ(E().globalTargets.F(globalMasterLevel), 1e-12f);
    EXPECT_EQ(ApplyGlobalParam(*data, globalReverbLevel, 64), "   0.500");
    EXPECT_NEAR(E().globalTargets.F(globalReverbLevel), 0.5, 1e-7);
    ApplyGlobalParam(*data, globalChorusDelay, 64);
    EXPECT_NEAR(E().globalTargets.F(globalChorusDelay), 0.25, 1e-7);
    // Copied before the call, so the comparison is with the earlier text even if the shared buffer
    // were rewritten.
    const std::string kept(data->text.View());
    EXPECT_EQ(ApplyGlobalParam(*data, 30, 5), kept);  // reserved index: nothing
}

TEST_F(MixerGlobalTest, ProjectPresetMovesTheReverbSliders) {
    // Written straight into the stored settings without applying them, so the checks below pass
    // only if choosing preset 0 moves the sliders and sends their values to the engine.
    data->globalSettings[globalReverbTime] = 0;
    data->globalSettings[globalReverbDamping] = 32;
    EXPECT_EQ(Move(spaceGlobal, globalReverbPreset, 0), "Project");
    EXPECT_EQ(E().globals.I(globalReverbPreset), 0);
    EXPECT_EQ(Position(spaceGlobal, globalReverbTime), 0);
    EXPECT_EQ(Shown(spaceGlobal, globalReverbTime), "endless");
    EXPECT_EQ(E().globals.F(globalReverbTime), 999999.0f);
    EXPECT_NEAR(E().globals.F(globalReverbDamping), 0.75, 1e-7);
    // A preset of the effect bank is kept by number; the sliders stay.
    Move(spaceGlobal, globalReverbPreset, 3);
    EXPECT_EQ(E().globals.I(globalReverbPreset), 3);
    EXPECT_EQ(Position(spaceGlobal, globalReverbTime), 0);
}

}  // namespace
}  // namespace zendari::test
