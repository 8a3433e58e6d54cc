// The MIDI side of the JACK output path's client: Zendari's own input port
// "midi_in", which any program can connect to and which the chosen JACK MIDI
// input device is connected into, and the output port "midi_out", connected
// to the chosen JACK MIDI output device (it carries nothing). While the JACK
// path runs, the MIDI devices on JACK are connections of these two ports
// instead of RtMidi clients of their own, so that the program is one JACK
// client. Port names are JACK's full names ("client:port"). User-interface
// thread.
#pragma once

#include <jack/types.h>

#include <string>
#include <vector>

namespace zendari {

// A device port connected to one of ours. A connection that was there
// before (made by the user) is left in place when the device closes.
struct JackMidiConnection {
    std::string peer;  // empty when no device is connected
    bool madeHere = false;
};

struct JackMidiPorts {
    // Set by the JACK output path while its client is active, else null.
    jack_client_t* client = nullptr;
    jack_port_t* input = nullptr;   // "midi_in"
    jack_port_t* output = nullptr;  // "midi_out"
    JackMidiConnection source;      // the MIDI input device, into "midi_in"
    JackMidiConnection sink;        // the MIDI output device, from "midi_out"
};

bool JackMidiPortsActive(const JackMidiPorts& ports);

// The MIDI ports of the other clients on the server: sources to play from
// (their outputs) and sinks to send to (their inputs), in the server's order.
std::vector<std::string> JackMidiSources(const JackMidiPorts& ports);
std::vector<std::string> JackMidiSinks(const JackMidiPorts& ports);

// "zendari:midi_in" (the client's name and the port), empty while inactive.
std::string JackMidiInputName(const JackMidiPorts& ports);

// Connects `port` into "midi_in", or "midi_out" to `port`, as the device of
// that kind; false with the reason when JACK refuses.
bool ConnectJackMidiSource(JackMidiPorts& ports, const std::string& port, std::string& error);
bool ConnectJackMidiSink(JackMidiPorts& ports, const std::string& port, std::string& error);
void DisconnectJackMidiSource(JackMidiPorts& ports);
void DisconnectJackMidiSink(JackMidiPorts& ports);

}  // namespace zendari
