// The MIDI devices on a real JACK server through RtMidi: the device list
// ("JACK: <port>"), the fallback to the first device with the stored name
// replaced, the "no device" message, the "Zendari MIDI In" port, messages
// reaching the inputs' inlets with their time stamps, and an output that
// takes another program's input, never Zendari's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "JackTestSupport.h"
#include "MidiDevices.h"

namespace zendari {
namespace {

using namespace std::chrono_literals;

std::vector<uint32_t> Messages(const MidiInlet& inlet) {
    std::vector<uint32_t> m;
    for (uint32_t i = inlet.readIndex.load(); i != inlet.writeIndex.load(); ++i)
        m.push_back(inlet.messages[i % midiInletEntries]);
    return m;
}

std::vector<uint32_t> Stamps(const MidiInlet& inlet) {
    std::vector<uint32_t> t;
    for (uint32_t i = inlet.readIndex.load(); i != inlet.writeIndex.load(); ++i)
        t.push_back(inlet.timeStamps[i % midiInletEntries]);
    return t;
}

TEST(MidiDevicesOnJack, OpenTheChosenOrFirstPortAndDeliverTimedMessages) {
    const std::string serverName = "zendari-midi-" + std::to_string(getpid());
    test::JackServer server(serverName);
    ASSERT_TRUE(server.Start(48000)) << server.Log();
    setenv("JACK_DEFAULT_SERVER", serverName.c_str(), 1);

    auto midi = std::make_unique<MidiDevices>();
    std::string error;
    EXPECT_FALSE(OpenMidiInput(*midi, error)) << "no MIDI source on the server yet";
    EXPECT_EQ(error, "no MIDI input device found");
    EXPECT_TRUE(VirtualMidiInputOpen(*midi)) << "the instrument's own port opens without a device";
    CloseMidiInput(*midi);

    // Notes 100 ms apart, with a system-exclusive message that must not pass.
    std::vector<test::ScheduledMessage> schedule;
    const int keys[] = {60, 64, 67};
    for (int i = 0; i < 3; ++i) {
        schedule.push_back({uint32_t(i * 4800), {0x90, uint8_t(keys[i]), 100}, 3});
        schedule.push_back({uint32_t(i * 4800 + 2400), {0x80, uint8_t(keys[i]), 0}, 3});
    }
    schedule.insert(schedule.begin() + 1, {1200, {0xF0, 0x7D, 0xF7}, 3});
    test::MidiPlayer keyboard(server, "zkeys", schedule);
    ASSERT_TRUE(keyboard.Ok());
    const std::vector<std::string> inputs = MidiInputNames();
    EXPECT_NE(std::find(inputs.begin(), inputs.end(), "JACK: zkeys:out"), inputs.end());

    SelectMidiInputName(*midi, "JACK: gone:out");
    ASSERT_TRUE(OpenMidiInput(*midi, error)) << error;
    EXPECT_EQ(SelectedMidiInputName(*midi), "JACK: zkeys:out")
        << "the first device replaces a lost name";
    ASSERT_TRUE(VirtualMidiInputOpen(*midi));
    const char** own = jack_get_ports(keyboard.Client(), virtualMidiInputName,
                                      JACK_DEFAULT_MIDI_TYPE, JackPortIsInput);
    ASSERT_NE(own, nullptr) << "\"" << virtualMidiInputName << "\" is a port on the server";
    EXPECT_EQ(jack_connect(keyboard.Client(), keyboard.PortName().c_str(), own[0]), 0);
    jack_free(own);

    keyboard.Arm(jack_frame_time(keyboard.Client()) + 4800);
    ASSERT_TRUE(test::WaitFor(
        [&] {
            return Messages(midi->deviceInlet).size() == 6 &&
                   Messages(midi->virtualInlet).size() == 6;
        },
        10s))
        << Messages(midi->deviceInlet).size() << " and " << Messages(midi->virtualInlet).size();
    const std::vector<uint32_t> expected = {0x643C90, 0x003C80, 0x644090,
                                            0x004080, 0x644390, 0x004380};
    EXPECT_EQ(Messages(midi->deviceInlet), expected);
    EXPECT_EQ(Messages(midi->virtualInlet), expected);
    // Millisecond stamps 50 ms apart as the server played them: the dummy
    // server runs without real-time scheduling and falls behind on a loaded
    // machine, so each stamp is compared with the time its cycle ran. The
    // input's own client runs later in the same cycle, by up to a few
    // milliseconds when the machine is busy: 10 ms still tells a stamp in
    // milliseconds, 50 ms apart, from a wrong or missing one.
    ASSERT_TRUE(test::WaitFor([&] { return keyboard.Done(); }, 10s));
    std::vector<double> playedMs;
    for (std::size_t i = 0; i < schedule.size(); ++i)
        if (schedule[i].bytes[0] != 0xF0) playedMs.push_back(keyboard.WrittenAtUs(i) / 1000.0);
    for (const MidiInlet* inlet : {&midi->deviceInlet, &midi->virtualInlet}) {
        const std::vector<uint32_t> t = Stamps(*inlet);
        ASSERT_EQ(t.size(), playedMs.size());
        for (std::size_t i = 1; i < t.size(); ++i)
            EXPECT_NEAR(double(t[i] - t[0]), playedMs[i] - playedMs[0], 10.0)
                << "message " << i << ": " << ::testing::PrintToString(t);
    }

    // Zendari's own inputs ("Zendari MIDI In", the device's port) are the
    // only MIDI inputs on the server: the output finds no device.
    EXPECT_FALSE(OpenMidiOutput(*midi, error));
    EXPECT_EQ(error, noMidiOutputDeviceText);
    jack_client_t* sink = server.OpenClient("zsink");
    ASSERT_NE(sink, nullptr);
    ASSERT_NE(jack_port_register(sink, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0), nullptr);
    ASSERT_EQ(jack_activate(sink), 0);
    EXPECT_EQ(MidiOutputNames(), std::vector<std::string>{"JACK: zsink:in"});
    ASSERT_TRUE(OpenMidiOutput(*midi, error)) << error;
    EXPECT_EQ(SelectedMidiOutputName(*midi), "JACK: zsink:in");
    CloseMidiOutput(*midi);
    jack_client_close(sink);
    CloseMidiInput(*midi);
    unsetenv("JACK_DEFAULT_SERVER");
}

}  // namespace
}  // namespace zendari
