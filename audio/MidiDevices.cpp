// MIDI devices on RtMidi (ALSA sequencer and JACK MIDI back ends).
#include "MidiDevices.h"

#include <rtmidi/RtMidi.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "JackMidiPorts.h"
#include "JackSupport.h"
#include "LibraryMessages.h"
#include "MidiMessage.h"

namespace zendari {

namespace {

// Lists, opens and closes the MIDI devices and stamps what they send. A device is either an RtMidi
// port or, while the JACK output path is active, a connection of that path's own ports; ListPorts
// merges both into one list and Choose picks from it by name. RtMidi input arrives through
// InputCallback, gets its time in HandleMidiInputMessage and waits in an inlet until
// DrainMidiInputs moves it to the synth. Input over the JACK path's ports skips the inlets, since
// that path reads its port itself.
constexpr const char* clientName = "Zendari";
constexpr const char* inputPortName = "Zendari input";
constexpr const char* outputPortName = "Zendari output";
// How far, in milliseconds, a message's summed time may lag behind its arrival before the arrival
// time is taken instead.
constexpr double driftLimitMs = 20.0;

struct Backend {
    RtMidi::Api api;
    const char* prefix;
};
constexpr Backend alsaBackend{RtMidi::LINUX_ALSA, "ALSA: "};
constexpr Backend jackBackend{RtMidi::UNIX_JACK, "JACK: "};

bool AlsaSequencerPresent() {
    return ::access("/dev/snd/seq", R_OK | W_OK) == 0;
}

// The RtMidi back ends that can start now, ALSA first; JACK only when asked
// (not while the JACK output path's client stands in for it).
std::vector<Backend> AvailableBackends(bool withJack) {
    QuietLibraryMessages();
    std::vector<Backend> backends;
    if (AlsaSequencerPresent()) backends.push_back(alsaBackend);
    // The server check comes second in the condition because it opens and closes a client on the
    // server.
    if (withJack && JackServerRunning()) backends.push_back(jackBackend);
    return backends;
}

// A port of Zendari's own RtMidi clients ("Zendari MIDI In", or the device
// ports "Zendari input" and "Zendari output"): never offered as a device,
// so that nothing defaults to a loop into Zendari itself.
bool IsOwnPort(const std::string& name) {
    for (const char* own : {virtualMidiInputName, inputPortName, outputPortName})
        if (name.find(own) != std::string::npos) return true;
    return false;
}

void QuietRtMidi(RtMidiError::Type, const std::string&, void*) {}

// Listed names and selected names both pass through here, so a long name chosen from the list
// still matches its entry in Choose.
std::string Cut(std::string text) {
    if (text.size() > maxMidiDeviceNameChars) text.resize(maxMidiDeviceNameChars);
    return text;
}

template <typename Port>
std::unique_ptr<Port> MakePort(const Backend& b) {
    auto port = std::make_unique<Port>(b.api, clientName);
    port->setErrorCallback(QuietRtMidi, nullptr);
    return port;
}

// A device: an RtMidi port (back end and index), or a port on the JACK
// output path's server (its full JACK name).
struct PortEntry {
    Backend backend;
    unsigned index = 0;
    std::string name;
    // Kept apart from name, which has a prefix and may be cut and so cannot be used to connect.
    std::string jackPort;  // non-empty: connected through the JACK path's client
};

template <typename Port>
std::vector<PortEntry> ListPorts(const JackMidiPorts& jack) {
    constexpr bool input = std::is_same_v<Port, RtMidiIn>;
    const bool jackPath = JackMidiPortsActive(jack);
    std::vector<PortEntry> list;
    // With the JACK path active, RtMidi's JACK back end is left out, so its ports are not listed
    // twice and no second client appears.
    for (const Backend& b : AvailableBackends(!jackPath)) {
        try {
            auto probe = MakePort<Port>(b);
            const unsigned count = probe->getPortCount();
            for (unsigned i = 0; i < count; ++i) {
                const std::string port = probe->getPortName(i);
                // The index is the port's place in the back end's own list, so skipped ports leave
                // gaps: if port 0 is our own, the first device keeps index 1.
                if (!IsOwnPort(port)) list.push_back({b, i, Cut(b.prefix + port), {}});
            }
        } catch (const RtMidiError&) {
            // A back end that cannot start is absent from the list.
        }
    }
    if (jackPath)
        for (const std::string& port : input ? JackMidiSources(jack) : JackMidiSinks(jack))
            list.push_back({jackBackend, 0, Cut(jackBackend.prefix + port), port});
    return list;
}

std::vector<std::string> NamesOf(const std::vector<PortEntry>& list) {
    std::vector<std::string> names;
    for (const PortEntry& e : list) names.push_back(e.name);
    return names;
}

// The entry named `name`, else the first one (whose name replaces `name`).
const PortEntry* Choose(const std::vector<PortEntry>& list, std::string& name) {
    if (list.empty()) return nullptr;
    const auto match =
        std::find_if(list.begin(), list.end(), [&](const PortEntry& e) { return e.name == name; });
    if (match != list.end()) return &*match;
    // Written back so that the selection, and OpenMidiInputDevice, name the device really used.
    name = list.front().name;
    return &list.front();
}

// Runs on the thread that delivers RtMidi's input, not the user-interface thread. The timing
// object belongs to MidiDevices and must stay in place until the port is destroyed.
void InputCallback(double deltaSeconds, std::vector<unsigned char>* message, void* user) {
    HandleMidiInputMessage(*static_cast<MidiInputTiming*>(user), deltaSeconds, message->data(),
                           message->size());
}

std::unique_ptr<RtMidiIn> OpenInputPort(const Backend& b, MidiInputTiming& timing) {
    auto in = MakePort<RtMidiIn>(b);
    in->ignoreTypes(true, false, true);  // sysex and active sensing out; clock in
    // Set before the port is opened, so that no message lands in RtMidi's own queue, which nothing
    // here reads.
    in->setCallback(InputCallback, &timing);
    return in;
}

void ResetTiming(MidiDevices& m, MidiInputTiming& timing, MidiInlet& inlet) {
    // The false marks the time line as not started, so the first message takes its arrival time.
    // This is done before the callback is set, while no other thread uses the object.
    timing = MidiInputTiming{&inlet, &m.clock, m.scope, false, 0.0};
}

}  // namespace

// Resetting a pointer destroys the RtMidi object and thereby closes its port; null means not open.
struct MidiPortHandles {
    std::unique_ptr<RtMidiIn> input;
    std::unique_ptr<RtMidiIn> virtualInput;
    std::unique_ptr<RtMidiOut> output;
};

namespace {

// "Zendari MIDI In": on the ALSA sequencer, else on a running JACK server
// unless the JACK output path's "midi_in" is there.
void OpenVirtualInput(MidiDevices& m) {
    // A second call keeps the port that is already open, so OpenMidiInput can call this each time.
    if (!m.virtualInput || m.ports->virtualInput) return;
    std::vector<Backend> candidates;
    if (AlsaSequencerPresent())
        candidates.push_back(alsaBackend);
    else if (m.virtualInputOnJack && !JackMidiPortsActive(*m.jackPorts) && JackServerRunning())
        candidates.push_back(jackBackend);
    for (const Backend& b : candidates) {
        try {
            ResetTiming(m, m.virtualTiming, m.virtualInlet);
            auto in = OpenInputPort(b, m.virtualTiming);
            in->openVirtualPort(virtualMidiInputName);
            m.ports->virtualInput = std::move(in);
            return;
        } catch (const RtMidiError&) {
            // Without a port of its own the instrument still plays from the device.
        }
    }
}

bool DeviceInputOpen(const MidiDevices& m) {
    // The device may be held in either form, and checking both prevents a second one from being
    // opened beside it.
    return m.ports->input || !m.jackPorts->source.peer.empty();
}

bool DeviceOutputOpen(const MidiDevices& m) {
    return m.ports->output || !m.jackPorts->sink.peer.empty();
}

}  // namespace

MidiDevices::MidiDevices()
    : ports(std::make_unique<MidiPortHandles>()), jackPorts(std::make_unique<JackMidiPorts>()) {}
MidiDevices::~MidiDevices() {
    CloseMidiInput(*this);
    CloseMidiOutput(*this);
}

std::vector<std::string> MidiInputNames() {
    // Without a MidiDevices the ports given are inactive, so JACK devices are looked up through
    // RtMidi if a server runs.
    return NamesOf(ListPorts<RtMidiIn>(JackMidiPorts{}));
}

std::vector<std::string> MidiOutputNames() {
    return NamesOf(ListPorts<RtMidiOut>(JackMidiPorts{}));
}

std::vector<std::string> MidiInputNames(const MidiDevices& m) {
    return NamesOf(ListPorts<RtMidiIn>(*m.jackPorts));
}

std::vector<std::string> MidiOutputNames(const MidiDevices& m) {
    return NamesOf(ListPorts<RtMidiOut>(*m.jackPorts));
}

JackMidiPorts& JackMidiPortsOf(MidiDevices& m) {
    return *m.jackPorts;
}

bool OpenMidiInput(MidiDevices& m, std::string& errorText) {
    // Comes before the device checks, so the virtual port is opened even when no device is wanted
    // or found; its failure is not reported.
    OpenVirtualInput(m);
    if (!m.openDeviceInput || DeviceInputOpen(m)) return true;
    const std::vector<PortEntry> list = ListPorts<RtMidiIn>(*m.jackPorts);
    const PortEntry* entry = Choose(list, m.inputName);
    if (!entry) {
        errorText = noMidiInputDeviceText;
        return false;
    }
    // No timing is reset on this branch, because the JACK output path stamps these messages from
    // their frame position.
    if (!entry->jackPort.empty())
        return ConnectJackMidiSource(*m.jackPorts, entry->jackPort, errorText);
    try {
        // Must come before OpenInputPort, which hands the timing object to the callback.
        ResetTiming(m, m.deviceTiming, m.deviceInlet);
        auto in = OpenInputPort(entry->backend, m.deviceTiming);
        in->openPort(entry->index, inputPortName);
        m.ports->input = std::move(in);
        return true;
    } catch (const RtMidiError& e) {
        errorText = Cut(e.getMessage());
        return false;
    }
}

// Closes the virtual port along with the device; OpenMidiInput brings both back.
void CloseMidiInput(MidiDevices& m) {
    m.ports->input.reset();
    m.ports->virtualInput.reset();
    DisconnectJackMidiSource(*m.jackPorts);
}

bool OpenMidiOutput(MidiDevices& m, std::string& errorText) {
    // An output that is not wanted or already open counts as success, and errorText is left
    // untouched.
    if (!m.openOutput || DeviceOutputOpen(m)) return true;
    const std::vector<PortEntry> list = ListPorts<RtMidiOut>(*m.jackPorts);
    const PortEntry* entry = Choose(list, m.outputName);
    if (!entry) {
        errorText = noMidiOutputDeviceText;
        return false;
    }
    if (!entry->jackPort.empty())
        return ConnectJackMidiSink(*m.jackPorts, entry->jackPort, errorText);
    try {
        auto out = MakePort<RtMidiOut>(entry->backend);
        out->openPort(entry->index, outputPortName);
        m.ports->output = std::move(out);
        return true;
    } catch (const RtMidiError& e) {
        errorText = Cut(e.getMessage());
        return false;
    }
}

void CloseMidiOutput(MidiDevices& m) {
    m.ports->output.reset();
    DisconnectJackMidiSink(*m.jackPorts);
}

// Only stores the choice. An open device stays in use, since OpenMidiInput returns early until
// CloseMidiInput has been called.
void SelectMidiInputName(MidiDevices& m, std::string_view name) {
    m.inputName = Cut(std::string(name));
}

void SelectMidiOutputName(MidiDevices& m, std::string_view name) {
    m.outputName = Cut(std::string(name));
}

const std::string& SelectedMidiInputName(const MidiDevices& m) {
    return m.inputName;
}

const std::string& SelectedMidiOutputName(const MidiDevices& m) {
    return m.outputName;
}

bool VirtualMidiInputOpen(const MidiDevices& m) {
    return m.ports->virtualInput != nullptr;
}

std::string OpenMidiInputDevice(const MidiDevices& m) {
    return DeviceInputOpen(m) ? m.inputName : std::string();
}

std::vector<std::string> OwnMidiInputNames(const MidiDevices& m) {
    std::vector<std::string> names;
    if (VirtualMidiInputOpen(m)) names.emplace_back(virtualMidiInputName);
    if (JackMidiPortsActive(*m.jackPorts)) names.push_back(JackMidiInputName(*m.jackPorts));
    return names;
}

void HandleMidiInputMessage(MidiInputTiming& t, double deltaSeconds, const uint8_t* bytes,
                            std::size_t size) {
    const RealtimeScopeGuard guard(t.scope);
    const double arrival = MidiClockMs(*t.clock, std::chrono::steady_clock::now());
    t.timeMs += deltaSeconds * 1000.0;
    // Summing the deltas keeps the spacing the driver measured and evens out late callbacks. From
    // 1000 ms, a delta of 0.010 s gives 1010: arriving at 1013 it stays 1010, at 1035 the lag of
    // 25 ms exceeds the limit and it becomes 1035, and at 1008 it would lie in the future and
    // becomes 1008.
    if (!t.started || t.timeMs > arrival || arrival - t.timeMs > driftLimitMs) t.timeMs = arrival;
    t.started = true;
    // The time line has already moved on by now, so the delta of a message that cannot be packed
    // still counts for the next one. Negative times are raised to 0 before the unsigned cast.
    if (const std::optional<uint32_t> packed = PackShortMessage(bytes, size))
        PostToInlet(*t.inlet, *packed,
                    static_cast<uint32_t>(std::llround(std::max(0.0, t.timeMs))));
}

// The JACK process callback calls this on the audio thread before rendering. Messages are taken
// inlet by inlet, so the order among different sources is that of the calls here, while each keeps
// its own time stamp.
void DrainMidiInputs(MidiDevices& m, Synth& synth) {
    DrainInlet(m.deviceInlet, synth);
    DrainInlet(m.virtualInlet, synth);
    DrainInlet(m.keyboardInlet, synth);
}

}  // namespace zendari
