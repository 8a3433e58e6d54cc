// MIDI input and output devices on RtMidi: the ports of every back end that
// answers (the ALSA sequencer, a running JACK server), named "ALSA: <port>" and
// "JACK: <port>"; a back end that cannot start is simply absent. The chosen
// input falls back to the first device (whose name then replaces the stored
// one) and reports open errors as text for the "MIDI input error" box; the
// output is opened the same way and carries nothing. Beside the chosen device
// Zendari opens an input port of its own, "Zendari MIDI In", that any
// sequencer or keyboard can be connected to (on the ALSA sequencer, else on
// JACK). While the JACK output path runs, the devices on JACK are connections
// of its client's ports instead (JackMidiPorts): no RtMidi client on JACK.
// Zendari's own ports are never offered as devices, so the output cannot
// default to Zendari's own input. Input callbacks only post short messages
// into their inlet (MidiInlet) with millisecond time stamps on the inputs'
// shared time line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "MidiInlet.h"
#include "RealtimeScope.h"
#include "Synth.h"

namespace zendari {

constexpr std::size_t maxMidiDeviceNameChars = 255;
constexpr const char* virtualMidiInputName = "Zendari MIDI In";
// The error texts when there is no device of the kind at all.
constexpr const char* noMidiInputDeviceText = "no MIDI input device found";
constexpr const char* noMidiOutputDeviceText = "no MIDI output device found";

// Time stamps of one input: its messages' driver time line (seconds since
// the previous message), kept on the shared clock. The first message, and a
// message whose driver time has drifted more than a few milliseconds from its
// arrival, take the arrival time instead.
struct MidiInputTiming {
    MidiInlet* inlet = nullptr;
    const MidiClock* clock = nullptr;
    const RealtimeScope* scope = nullptr;
    bool started = false;
    double timeMs = 0.0;
};

struct MidiPortHandles;  // the open RtMidi objects
struct JackMidiPorts;    // the JACK output path's MIDI ports

struct MidiDevices {
    MidiDevices();
    ~MidiDevices();
    MidiDevices(const MidiDevices&) = delete;
    MidiDevices& operator=(const MidiDevices&) = delete;

    std::string inputName;        // "MIDIDeviceIn"
    std::string outputName;       // "MIDIDeviceOut"
    bool openDeviceInput = true;  // false: only the "Zendari MIDI In" port
    bool openOutput = true;       // false: no MIDI output device
    bool virtualInput = true;
    // The JACK output path has its own MIDI port; "Zendari MIDI In" then
    // goes on JACK only when the ALSA sequencer is missing, this is true and
    // the JACK path is not running.
    bool virtualInputOnJack = true;
    const RealtimeScope* scope = nullptr;
    MidiClock clock;
    MidiInlet deviceInlet;
    MidiInlet virtualInlet;
    // The window's on-screen keyboard: the user-interface thread posts into
    // it, on the inputs' time line.
    MidiInlet keyboardInlet;
    MidiInputTiming deviceTiming;
    MidiInputTiming virtualTiming;
    std::unique_ptr<MidiPortHandles> ports;
    std::unique_ptr<JackMidiPorts> jackPorts;  // set up by the JACK output path
};

// User-interface thread: the device lists, each at most 255 characters a
// name; with the devices, as they see them (through the JACK path's client
// while it runs).
std::vector<std::string> MidiInputNames();
std::vector<std::string> MidiOutputNames();
std::vector<std::string> MidiInputNames(const MidiDevices& midi);
std::vector<std::string> MidiOutputNames(const MidiDevices& midi);

// User-interface thread: the JACK output path's MIDI ports, published there
// while its client is active.
JackMidiPorts& JackMidiPortsOf(MidiDevices& midi);

// User-interface thread. On failure `errorText` holds the reason (at most 255
// characters) and the instrument goes on without the device.
bool OpenMidiInput(MidiDevices& midi, std::string& errorText);
void CloseMidiInput(MidiDevices& midi);
bool OpenMidiOutput(MidiDevices& midi, std::string& errorText);
void CloseMidiOutput(MidiDevices& midi);

// User-interface thread (settings, preferences).
void SelectMidiInputName(MidiDevices& midi, std::string_view name);
void SelectMidiOutputName(MidiDevices& midi, std::string_view name);
const std::string& SelectedMidiInputName(const MidiDevices& midi);
const std::string& SelectedMidiOutputName(const MidiDevices& midi);
bool VirtualMidiInputOpen(const MidiDevices& midi);
// User-interface thread: the MIDI inputs open now. The device's name as
// listed (empty when no device is open), and Zendari's own input ports
// ("Zendari MIDI In", the JACK client's "zendari:midi_in").
std::string OpenMidiInputDevice(const MidiDevices& midi);
std::vector<std::string> OwnMidiInputNames(const MidiDevices& midi);

// MIDI thread (the input callback's work): packs and posts one message.
void HandleMidiInputMessage(MidiInputTiming& timing, double deltaSeconds, const uint8_t* bytes,
                            std::size_t size);

// Audio thread: moves the inputs' waiting messages (the on-screen
// keyboard's too) into the event queue.
void DrainMidiInputs(MidiDevices& midi, Synth& synth);

}  // namespace zendari
