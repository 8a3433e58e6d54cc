// The plug-ins in the install tree: the LV2 bundle, the CLAP module and the
// VST3 bundle where hosts look for them, lv2info reading the installed
// bundle, and the installed CLAP plug-in playing the installed factory
// template, found from the module's own place (no user data folder).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "ClapHost.h"
#include "CommandSupport.h"
#include "FileSupport.h"

namespace zendari::test {
namespace {

namespace fs = std::filesystem;

const fs::path prefix = ZENDARI_INSTALL_PREFIX;

TEST(InstalledPlugin, TheBundlesAreWhereHostsLook) {
    for (const char* file : {"lib/lv2/zendari.lv2/manifest.ttl", "lib/lv2/zendari.lv2/zendari_plugin_dsp.ttl",
                             "lib/lv2/zendari.lv2/presets.ttl", "lib/lv2/zendari.lv2/zendari_plugin_dsp.so",
                             "lib/clap/zendari.clap", "lib/vst3/zendari.vst3/Contents/x86_64-linux/zendari.so"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    const CommandResult info = RunCommand("env -i LV2_PATH='" + (prefix / "lib/lv2").string() +
                                          "' lv2info https://zendari.org/plugins/zendari 2>&1");
    EXPECT_EQ(info.status, 0) << info.output;
    EXPECT_NE(info.output.find((prefix / "lib/lv2/zendari.lv2").string()), std::string::npos)
        << info.output;
}

TEST(InstalledPlugin, TheClapPluginPlaysTheInstalledTemplate) {
    std::string home = TempPath("plugin-home-XXXXXX");
    ASSERT_NE(mkdtemp(home.data()), nullptr);
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    {
        ClapModule module((prefix / "lib/clap/zendari.clap").string());
        ClapHost host(module, 48000.0, 1024);
        testing::internal::CaptureStderr();
        const Stereo out = host.Render(RandomBlocks(48000, 51, 1024),
                                       {ClapMidi(100, NoteOn(0, 69)), ClapMidi(40000, NoteOff(0, 69))});
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("no data folder"), std::string::npos) << log;
        EXPECT_NEAR(PitchHz(Slice(out.left, 4800, 24000), 48000.0, 300, 600), 440.0, 1.0)
            << "the template's piano on channel 1";
    }
    EXPECT_FALSE(fs::exists(fs::path(home) / ".local/share/zendari")) << "no folder was made";
    fs::remove_all(home);
}

}  // namespace
}  // namespace zendari::test
