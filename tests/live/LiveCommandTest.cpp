// zendari-live as a program: bad command lines are refused with a clear
// message and exit status 2, a project it cannot open (a pipe or a folder in
// its place too) ends the run at once naming it, and with no sound device, no
// JACK server and no MIDI device it says so and keeps running until it is
// stopped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FileSupport.h"
#include "ProcessSupport.h"

namespace zendari {
namespace {

using namespace std::chrono_literals;

// One bad command line: the arguments that follow the program name, and the text expected on
// standard error after the "zendari-live: " prefix.
struct Refusal {
    std::vector<std::string> args;
    std::string message;
};

TEST(LiveCommand, RefusesBadCommandLines) {
    const Refusal cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--audio", "coreaudio"},
         "malformed value 'coreaudio' for --audio (expected jack|pulse|alsa)"},
        {{"--rate", "96000"}, "malformed value '96000' for --rate"},
        {{"--buffer", "8"}, "malformed value '8' for --buffer"},
        {{"--set", "0:0:9999:1"}, "malformed value '0:0:9999:1' for --set"},
        {{"--name", "zen:dari"}, "malformed value 'zen:dari' for --name"},
        {{"--controllers", "1:2:3"}, "malformed value '1:2:3' for --controllers"},
        {{"--record"}, "option '--record' needs a value FILE"},
        {{"--connect=yes"}, "option '--connect' takes no value"},
        {{"stray"}, "unexpected argument 'stray'"},
    };
    // The checks in this loop are EXPECTs, so one wrong refusal doesn't hide the results of the
    // cases after it.
    for (const Refusal& c : cases) {
        std::vector<std::string> args = {ZENDARI_LIVE_BINARY};
        args.insert(args.end(), c.args.begin(), c.args.end());
        test::ChildProcess live(args, {}, test::TempPath("cli.out"), test::TempPath("cli.err"));
        EXPECT_EQ(live.Wait(), 2) << c.message;
        // A substring search: further text after the message, such as a list of accepted values,
        // still passes.
        EXPECT_NE(live.Err().find("zendari-live: " + c.message), std::string::npos) << live.Err();
    }
}

TEST(LiveCommand, AProjectThatCannotBeOpenedEndsTheRunNamingTheFile) {
    const std::string missing = test::TempPath("missing.zdp");
    test::ChildProcess live({ZENDARI_LIVE_BINARY, "--project", missing}, {},
                            test::TempPath("project.out"), test::TempPath("project.err"));
    // The command line itself is well formed, so the status is 1, not the 2 of a refused option.
    EXPECT_EQ(live.Wait(), 1);
    EXPECT_NE(live.Err().find(missing), std::string::npos) << live.Err();
}

// A named pipe or a folder in place of the template or of the project ends
// the run at once, naming it; nothing replaces it.
TEST(LiveCommand, APipeOrAFolderInPlaceOfTheTemplateOrTheProjectIsNamedAtOnce) {
    namespace fs = std::filesystem;
    const fs::path data = test::TempPath("live-odd");
    // The template case passes only the data folder, so the program has to arrive at
    // Project/new.zdp under it by itself; the project case passes the full path.
    const fs::path tmpl = data / "Project" / "new.zdp", project = data / "song.zdp";
    const struct {
        fs::path path;
        std::vector<std::string> args;
    } cases[] = {
        {tmpl, {"--data", data.string()}},
        {project, {"--project", project.string()}},
    };
    for (const auto& c : cases) {
        for (const test::OddEntry kind : test::oddEntries) {
            const std::string what = c.path.string() + " as " + test::OddEntryName(kind);
            // Stops the test if the entry can't be made, since the checks below would then be
            // about an ordinary missing file.
            ASSERT_TRUE(test::PutOddEntry(c.path, kind)) << what;
            std::vector<std::string> args = {ZENDARI_LIVE_BINARY};
            args.insert(args.end(), c.args.begin(), c.args.end());
            test::ChildProcess live(args, {}, test::TempPath("odd.out"), test::TempPath("odd.err"));
            // Opening a named pipe for reading normally blocks until a writer appears, and none
            // does here, so the wait needs a limit.
            EXPECT_EQ(live.Wait(10s), 1) << what << " (-1: it hangs)";
            EXPECT_NE(live.Err().find("cannot open \"" + c.path.string() +
                                      "\": " + test::RefusalOf(kind)),
                      std::string::npos)
                << what << ": " << live.Err();
            // symlink_status looks at the entry without opening it, so the check can't block on
            // the pipe, and a link put in its place would not pass for the original.
            EXPECT_EQ(fs::symlink_status(c.path).type(),
                      kind == test::OddEntry::pipe ? fs::file_type::fifo : fs::file_type::directory)
                << what << " was replaced";
            // The next kind of entry goes to the same path, so this one has to be gone first.
            fs::remove_all(c.path);
        }
    }
    fs::remove_all(data);
}

TEST(LiveCommand, WithoutAnyDeviceItSaysSoAndKeepsRunning) {
    const std::string emptyConfig = test::TempPath("alsa.conf");
    std::ofstream(emptyConfig).close();
    // Each variable steers one sound system to something absent: a socket path this test never
    // creates, a server name made unique by the process id, and an empty ALSA configuration, which
    // defines no devices.
    const std::vector<std::string> env = {
        "PULSE_SERVER=unix:" + test::TempPath("no-pulse"),
        "JACK_DEFAULT_SERVER=zendari-none-" + std::to_string(getpid()),
        "ALSA_CONFIG_PATH=" + emptyConfig};
    // A valid setting in the form part:space:index:position, here part 0, space 0, index 255,
    // position 1; the refused 0:0:9999:1 above differs only in its index.
    test::ChildProcess live({ZENDARI_LIVE_BINARY, "--set", "0:0:255:1"}, env,
                            test::TempPath("none.out"), test::TempPath("none.err"));
    // The MIDI output error serves as the signal that start-up reporting is done. The checks below
    // read one copy of the log, so they rely on the audio and MIDI input errors being written
    // before it.
    ASSERT_TRUE(test::WaitFor(
        [&] { return live.Err().find("MIDI output error") != std::string::npos; }, 10s))
        << live.Err();
    const std::string err = live.Err();
    EXPECT_NE(
        err.find("zendari-live: Audio outport error: Audio outport is probably in use by another "
                 "application (no PulseAudio, no ALSA device)"),
        std::string::npos)
        << err;
    EXPECT_NE(err.find("zendari-live: MIDI input error: no MIDI input device found"),
              std::string::npos)
        << err;
    // Leaves time for an exit that would follow the error messages; checked at once, a program
    // about to end could still count as running.
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(live.Running()) << "the instrument keeps running without devices";
    EXPECT_EQ(live.Stop(), 0);
    EXPECT_NE(live.Out().find("stopped"), std::string::npos);
    std::filesystem::remove(emptyConfig);
}

}  // namespace
}  // namespace zendari
