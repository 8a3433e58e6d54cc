// zendari-jack-notes: a JACK MIDI client that holds notes for a measurement.
// It connects its output to the given input port (default zendari:midi_in),
// sends note-on for `notes` keys spread over channels 1 to `channels` (eight
// keys each, a minor third apart from key 48, velocity 100) once the port is
// connected, keeps them held, and sends their note-offs before it exits on
// SIGINT or SIGTERM. JACK process thread for the MIDI, main thread for the
// rest; the server is named by JACK_DEFAULT_SERVER as for any client.
#include <jack/jack.h>
#include <jack/midiport.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

std::atomic<bool> stopRequested{false};

void RequestStop(int) {
    stopRequested.store(true);
}

struct Holder {
    jack_port_t* port = nullptr;
    int notes = 64;
    int channels = 8;
    // 0 nothing sent, 1 note-ons wanted, 2 note-ons sent, 3 note-offs wanted, 4 done.
    std::atomic<int> stage{0};
};

void SendAll(void* buffer, const Holder& h, bool on) {
    for (int i = 0; i < h.notes; ++i) {
        const int channel = i % h.channels;
        const int key = 48 + 3 * (i / h.channels);
        jack_midi_data_t* m = jack_midi_event_reserve(buffer, 0, 3);
        if (!m) return;  // buffer full: the rest go in the next cycle
        m[0] = static_cast<jack_midi_data_t>((on ? 0x90 : 0x80) | channel);
        m[1] = static_cast<jack_midi_data_t>(key);
        m[2] = on ? 100 : 0;
    }
}

int Process(jack_nframes_t frames, void* arg) {
    auto& h = *static_cast<Holder*>(arg);
    void* buffer = jack_port_get_buffer(h.port, frames);
    jack_midi_clear_buffer(buffer);
    const int stage = h.stage.load();
    if (stage == 1 || stage == 3) {
        SendAll(buffer, h, stage == 1);
        h.stage.store(stage + 1);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Holder h;
    const std::string target = argc > 1 ? argv[1] : "zendari:midi_in";
    if (argc > 2) h.notes = std::atoi(argv[2]);
    if (argc > 3) h.channels = std::atoi(argv[3]);
    if (h.notes < 0 || h.notes > 128 || h.channels < 1 || h.channels > 16) {
        std::fprintf(stderr, "usage: zendari-jack-notes [PORT [NOTES [CHANNELS]]]\n");
        return 2;
    }
    jack_client_t* client = jack_client_open("zendari-jack-notes", JackNoStartServer, nullptr);
    if (!client) {
        std::fprintf(stderr, "zendari-jack-notes: no JACK server\n");
        return 1;
    }
    h.port = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (!h.port || jack_set_process_callback(client, Process, &h) != 0 ||
        jack_activate(client) != 0) {
        std::fprintf(stderr, "zendari-jack-notes: cannot start the client\n");
        return 1;
    }
    if (jack_connect(client, jack_port_name(h.port), target.c_str()) != 0) {
        std::fprintf(stderr, "zendari-jack-notes: cannot connect to %s\n", target.c_str());
        jack_client_close(client);
        return 1;
    }
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    h.stage.store(1);
    std::printf("holding %d notes on %d channels\n", h.notes, h.channels);
    std::fflush(stdout);
    while (!stopRequested.load()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    h.stage.store(3);
    for (int i = 0; i < 100 && h.stage.load() != 4; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    jack_client_close(client);
    return 0;
}
