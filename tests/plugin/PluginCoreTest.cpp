// The plug-in's instrument below the framework, as the framework drives it:
// the parameter list, the state's checks, the host transport.
#include <gtest/gtest.h>

#include "PluginInstrument.h"
#include "TestSupport.h"

namespace zendari {
namespace {

PluginPlaces BuildTreePlaces() {
    PluginPlaces places;
    places.factoryFolder = ZENDARI_BUILD_DATA_DIR;
    return places;
}

TEST(PluginCore, AnInstancePlaysTheTemplatesPianoOnChannelOne) {
    auto p = CreatePluginInstrument(48000.0, 4096, BuildTreePlaces());
    std::vector<float> left(48000), right(48000);
    const HostMidiEvent on{100, 3, {0x90, 69, 100}};
    ProcessPlugin(*p, left.data(), right.data(), 4096, std::span(&on, 1), nullptr);
    for (uint32_t at = 4096; at + 4096 <= left.size(); at += 4096)
        ProcessPlugin(*p, left.data() + at, right.data() + at, 4096, {}, nullptr);
    EXPECT_GT(test::Peak(left), 0.01);
}

}  // namespace
}  // namespace zendari
