// The demo project of the built data folder: its song, played as the manual
// shows (zendari-render --project demo.zdp --song, with a chord held for the
// arpeggiator), sounds from its first bar to its last without reaching full
// scale, and then falls silent.
#include <gtest/gtest.h>

#include "FactoryFixture.h"
#include "SoundMeasures.h"

namespace zendari::test {
namespace {

constexpr int rate = 22050;
// Seven bars of sixteen sixteenths at 110 beats per minute.
constexpr double songSeconds = 7 * 4 * 60.0 / 110.0;
constexpr double windowSeconds = 0.5;
constexpr double soundingDb = -40.0;

TEST(DemoSong, SoundsThroughoutAndThenFallsSilent) {
    const std::string data = FactoryData().string();
    const std::vector<float> left = RenderWithTheTool(
        "--data " + data + " --project " + data +
        "/Project/demo.zdp --song --rate 22050 "
        "--note 0:2:57:90:0.5 --note 0:2:60:90:0.5 --note 0:2:64:90:0.5 --seconds 24");
    ASSERT_GE(left.size(), std::size_t(24 * rate));
    const auto window = std::size_t(windowSeconds * rate);
    for (std::size_t at = 0; at + window <= std::size_t((songSeconds - windowSeconds) * rate);
         at += window) {
        const std::vector<float> part(left.begin() + long(at), left.begin() + long(at + window));
        EXPECT_GT(factory::GatedLoudnessDb(factory::BlockLevelsDb(part, rate)), soundingDb)
            << "silent at " << double(at) / rate << " s";
    }
    EXPECT_LT(factory::PeakOf(left), 32767.0f / 32768.0f);
    // The echoes and the reverb have died away eight seconds after the end.
    const std::vector<float> after(left.end() - long(rate), left.end());
    EXPECT_LT(factory::PeakOf(after), 0.001) << "still playing after the song";
}

}  // namespace
}  // namespace zendari::test
