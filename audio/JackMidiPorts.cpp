// Connections of the JACK output path's MIDI ports.
#include "JackMidiPorts.h"

#include <jack/jack.h>

#include <cerrno>

namespace zendari {

namespace {

// Every MIDI port with `flags` that belongs to another client.
std::vector<std::string> OtherClientsPorts(const JackMidiPorts& p, unsigned long flags) {
    std::vector<std::string> names;
    // With no active client the list is simply empty, and JACK is not called.
    if (!JackMidiPortsActive(p)) return names;
    // Full JACK port names read "client:port". The colon keeps a client whose name merely begins
    // like ours from being taken for our own.
    const std::string own = std::string(jack_get_client_name(p.client)) + ":";
    const char** ports = jack_get_ports(p.client, nullptr, JACK_DEFAULT_MIDI_TYPE, flags);
    // JACK answers null when no port matches.
    if (!ports) return names;
    for (std::size_t i = 0; ports[i]; ++i) {
        const std::string name = ports[i];
        if (!name.starts_with(own)) names.push_back(name);
    }
    // The array belongs to the caller and must go back through JACK's own free; the names were
    // copied above.
    jack_free(ports);
    return names;
}

// The connection's two ends in JACK's order: from an output into an input.
struct Ends {
    std::string from, to;
};

// The peer is the source when our port is an input, and the destination when it is an output.
Ends EndsOf(const std::string& peer, jack_port_t* own, bool ownIsInput) {
    const std::string ours = jack_port_name(own);
    return ownIsInput ? Ends{peer, ours} : Ends{ours, peer};
}

// Cuts only a connection that Connect made itself; one that existed before stays. The record is
// cleared in either case, also when the client is gone.
void Disconnect(const JackMidiPorts& p, JackMidiConnection& c, jack_port_t* own, bool ownIsInput) {
    if (!c.peer.empty() && c.madeHere && JackMidiPortsActive(p)) {
        const Ends ends = EndsOf(c.peer, own, ownIsInput);
        jack_disconnect(p.client, ends.from.c_str(), ends.to.c_str());
    }
    c = JackMidiConnection{};
}

// jack_connect answers 0 when it connects now, EEXIST when the ports were
// connected already.
bool Connect(const JackMidiPorts& p, JackMidiConnection& c, jack_port_t* own, bool ownIsInput,
             const std::string& peer, std::string& error) {
    // The earlier connection goes first, so a failed attempt leaves none recorded. `peer` must not
    // refer to c.peer, which is cleared here before `peer` is read.
    Disconnect(p, c, own, ownIsInput);
    if (!JackMidiPortsActive(p)) {
        error = "the JACK client is not running";
        return false;
    }
    const Ends ends = EndsOf(peer, own, ownIsInput);
    const int result = jack_connect(p.client, ends.from.c_str(), ends.to.c_str());
    if (result != 0 && result != EEXIST) {
        error = "JACK did not connect " + ends.from + " to " + ends.to;
        return false;
    }
    // EEXIST stores madeHere as false, which later makes Disconnect leave that connection alone.
    c = JackMidiConnection{peer, result == 0};
    return true;
}

}  // namespace

// The client and both ports must exist; the other functions ask this before they call JACK.
bool JackMidiPortsActive(const JackMidiPorts& p) {
    return p.client && p.input && p.output;
}

std::vector<std::string> JackMidiSources(const JackMidiPorts& p) {
    // Another client's output is a source for our input, hence the flag; JackMidiSinks is the
    // reverse.
    return OtherClientsPorts(p, JackPortIsOutput);
}

std::vector<std::string> JackMidiSinks(const JackMidiPorts& p) {
    return OtherClientsPorts(p, JackPortIsInput);
}

std::string JackMidiInputName(const JackMidiPorts& p) {
    return JackMidiPortsActive(p) ? jack_port_name(p.input) : std::string();
}

bool ConnectJackMidiSource(JackMidiPorts& p, const std::string& port, std::string& error) {
    return Connect(p, p.source, p.input, true, port, error);
}

bool ConnectJackMidiSink(JackMidiPorts& p, const std::string& port, std::string& error) {
    return Connect(p, p.sink, p.output, false, port, error);
}

void DisconnectJackMidiSource(JackMidiPorts& p) {
    Disconnect(p, p.source, p.input, true);
}

void DisconnectJackMidiSink(JackMidiPorts& p) {
    Disconnect(p, p.sink, p.output, false);
}

}  // namespace zendari
