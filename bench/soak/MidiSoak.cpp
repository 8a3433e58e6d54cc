// zendari_midi_soak: a long MIDI soak of zendari-live, run by hand (never in
// CI). It starts a JACK server of its own on the dummy back end under a
// private name, zendari-live on it, and a JACK client that plays a random
// stream into zendari:midi_in (notes on all 16 channels, controllers with the
// sustain pedal, pitch bend, pressure, and once a round one cycle of a full
// MIDI buffer, 2,727 messages) while it listens to zendari:out_1/2. Each
// 10-second round ends with 400 note-ons and, in the same cycle, sustain off
// and all notes off on every channel; a second later the output must be
// below -60 dB, else the round counts as stuck. It prints the events sent, zendari-live's resident
// memory at the start and the end, the server's xruns, the stuck rounds and what zendari-live told
// (the MIDI messages it had to drop).
//
//   zendari_midi_soak [--seconds S (900)] [--period FRAMES (128)] [--live PATH]
#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FileSupport.h"
#include "ProcessSupport.h"

namespace {

using namespace std::chrono_literals;
using zendari::test::ChildProcess;
using zendari::test::WaitFor;

constexpr int rate = 48000;
constexpr uint32_t roundFrames = 10 * rate;
constexpr uint32_t playFrames = 8 * rate + rate / 2;  // then all notes off
constexpr uint32_t listenFrom = playFrames + rate;    // a second after it
constexpr uint32_t floodAt = 4 * rate;                // the round's full buffer
constexpr double eventsPerSecond = 1500.0;
constexpr int fullBuffer = 2727;   // 3-byte messages in a JACK MIDI port buffer
constexpr float silence = 0.001f;  // -60 dB
constexpr int maxHeld = 64;
constexpr int maxRounds = 1 << 12;

struct RoundResult {
    float playPeak = 0.0f;   // while notes play: the patch sounds
    float afterPeak = 0.0f;  // a second after all notes off
};

// The client's state; the process callback alone writes what is not atomic.
struct Soak {
    jack_client_t* client = nullptr;
    jack_port_t* midiOut = nullptr;
    std::array<jack_port_t*, 2> inputs{};
    std::atomic<bool> armed{false};
    uint32_t startFrame = 0;
    uint64_t random = 0x9E3779B97F4A7C15ull;
    double owed = 0.0;                                        // events due but not yet sent
    std::array<std::pair<uint8_t, uint8_t>, maxHeld> held{};  // (channel, key)
    int heldCount = 0;
    bool sustainDown = false;
    uint32_t lastRound = 0;
    RoundResult current;
    std::array<RoundResult, maxRounds> rounds{};
    std::atomic<int> roundsDone{0};
    std::atomic<uint64_t> sent{0};
    std::atomic<uint64_t> refused{0};  // writes the full port buffer refused
    std::atomic<int> xruns{0};
};

uint32_t Next(Soak& s) {
    s.random ^= s.random << 13;
    s.random ^= s.random >> 7;
    s.random ^= s.random << 17;
    return static_cast<uint32_t>(s.random >> 16);
}

void Write(Soak& s, void* buffer, jack_nframes_t at, uint8_t b0, uint8_t b1, uint8_t b2,
           int size = 3) {
    const uint8_t bytes[3] = {b0, b1, b2};
    if (jack_midi_event_write(buffer, at, bytes, static_cast<size_t>(size)) == 0)
        s.sent.fetch_add(1, std::memory_order_relaxed);
    else
        s.refused.fetch_add(1, std::memory_order_relaxed);
}

void NoteOff(Soak& s, void* buffer, jack_nframes_t at, int index) {
    const auto [channel, key] = s.held[static_cast<std::size_t>(index)];
    Write(s, buffer, at, uint8_t(0x80 | channel), key, uint8_t(Next(s) % 128));
    s.held[static_cast<std::size_t>(index)] = s.held[static_cast<std::size_t>(--s.heldCount)];
}

// One message of the stream: notes, controllers (the pedal among them),
// pitch bend, pressure.
void RandomEvent(Soak& s, void* buffer, jack_nframes_t at) {
    const uint32_t kind = Next(s) % 100;
    const auto channel = uint8_t(Next(s) % 16);
    if (kind < 35) {
        if (s.heldCount == maxHeld) NoteOff(s, buffer, at, int(Next(s) % maxHeld));
        const auto key = uint8_t(24 + Next(s) % 84);
        Write(s, buffer, at, uint8_t(0x90 | channel), key, uint8_t(1 + Next(s) % 127));
        s.held[static_cast<std::size_t>(s.heldCount++)] = {channel, key};
    } else if (kind < 65) {
        if (s.heldCount > 0) NoteOff(s, buffer, at, int(Next(s) % uint32_t(s.heldCount)));
    } else if (kind < 70) {
        s.sustainDown = !s.sustainDown;
        Write(s, buffer, at, uint8_t(0xB0 | channel), 64, s.sustainDown ? 127 : 0);
    } else if (kind < 85) {
        constexpr uint8_t controllers[] = {1, 7, 10, 11, 12, 13, 74};
        Write(s, buffer, at, uint8_t(0xB0 | channel), controllers[Next(s) % 7],
              uint8_t(Next(s) % 128));
    } else if (kind < 95) {
        Write(s, buffer, at, uint8_t(0xE0 | channel), uint8_t(Next(s) % 128),
              uint8_t(Next(s) % 128));
    } else {
        Write(s, buffer, at, uint8_t(0xD0 | channel), uint8_t(Next(s) % 128), 0, 2);
    }
}

// A full buffer: note-ons and their note-offs among mod-wheel moves.
void Flood(Soak& s, void* buffer) {
    for (int i = 0; i < fullBuffer; ++i) {
        const auto channel = uint8_t(i % 16), key = uint8_t(36 + (i / 16) % 48);
        if (i % 3 == 0)
            Write(s, buffer, 0, uint8_t(0x90 | channel), key, 100);
        else if (i % 3 == 1)
            Write(s, buffer, 0, uint8_t(0xB0 | channel), 1, uint8_t(i % 128));
        else
            Write(s, buffer, 0, uint8_t(0x80 | channel), key, 0);
    }
}

// The round's end: 400 note-ons, then in the same cycle sustain off and all
// notes off on every channel.
void EndNotes(Soak& s, void* buffer) {
    for (int i = 0; i < 400; ++i)
        Write(s, buffer, 0, uint8_t(0x90 | (Next(s) % 16)), uint8_t(24 + Next(s) % 84),
              uint8_t(1 + Next(s) % 127));
    for (int channel = 0; channel < 16; ++channel) {
        Write(s, buffer, 0, uint8_t(0xB0 | channel), 64, 0);
        Write(s, buffer, 0, uint8_t(0xB0 | channel), 123, 0);
    }
    s.heldCount = 0;
    s.sustainDown = false;
}

int Process(jack_nframes_t frames, void* arg) {
    Soak& s = *static_cast<Soak*>(arg);
    void* buffer = jack_port_get_buffer(s.midiOut, frames);
    jack_midi_clear_buffer(buffer);
    if (!s.armed.load(std::memory_order_acquire)) return 0;
    const auto since = static_cast<int32_t>(jack_last_frame_time(s.client) - s.startFrame);
    if (since < 0) return 0;
    const auto elapsed = static_cast<uint32_t>(since);
    const uint32_t round = elapsed / roundFrames, at = elapsed % roundFrames;
    if (round != s.lastRound) {
        const int done = s.roundsDone.load(std::memory_order_relaxed);
        if (done < maxRounds) s.rounds[static_cast<std::size_t>(done)] = s.current;
        s.roundsDone.store(done + 1, std::memory_order_release);
        s.current = {};
        s.lastRound = round;
    }
    const auto* left = static_cast<const float*>(jack_port_get_buffer(s.inputs[0], frames));
    const auto* right = static_cast<const float*>(jack_port_get_buffer(s.inputs[1], frames));
    float peak = 0.0f;
    for (jack_nframes_t i = 0; i < frames; ++i)
        peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    if (at < playFrames) {
        s.current.playPeak = std::max(s.current.playPeak, peak);
        if (at <= floodAt && floodAt < at + frames) {
            Flood(s, buffer);
            return 0;
        }
        // Spread over the cycle in time order, as a port buffer takes them.
        s.owed += eventsPerSecond * frames / rate;
        const auto count = static_cast<jack_nframes_t>(s.owed);
        s.owed -= count;
        for (jack_nframes_t i = 0; i < count; ++i) RandomEvent(s, buffer, i * frames / count);
    } else if (at < playFrames + frames) {
        EndNotes(s, buffer);
    } else if (at >= listenFrom) {
        s.current.afterPeak = std::max(s.current.afterPeak, peak);
    }
    return 0;
}

int Xrun(void* arg) {
    static_cast<Soak*>(arg)->xruns.fetch_add(1, std::memory_order_relaxed);
    return 0;
}

long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

void Quiet(const char*) {}

jack_client_t* OpenClient(const std::string& server, const char* name) {
    jack_status_t status{};
    return jack_client_open(name, static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                            &status, server.c_str());
}

struct Options {
    double seconds = 900.0;
    int period = 128;
    std::string live = ZENDARI_LIVE_BINARY;
};

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--seconds")
            o.seconds = std::atof(value.c_str());
        else if (name == "--period")
            o.period = std::atoi(value.c_str());
        else if (name == "--live")
            o.live = value;
        else
            return false;
    }
    return argc % 2 == 1 && o.seconds > 0.0 && o.period >= 16;
}

std::vector<std::string> LiveArguments(const Options& o, const std::string& server) {
    std::vector<std::string> args = {o.live,      "--audio", "jack",       "--device", server,
                                     "--midi-in", "none",    "--midi-out", "none",     "--init"};
    // Parts 1..12 play a sawtooth (OSC 1 into the amplifier) with the shortest
    // release, each on its own channel.
    for (int part = 0; part < 12; ++part) {
        args.push_back("--set");
        args.push_back(std::to_string(part) + ":0:255:1");
    }
    return args;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: zendari_midi_soak [--seconds S] [--period FRAMES] [--live PATH]\n");
        return 2;
    }
    jack_set_error_function(Quiet);
    jack_set_info_function(Quiet);
    const std::string server = "zendari-soak-" + std::to_string(getpid());
    ChildProcess jackd({"jackd", "--no-realtime", "-n", server, "-d", "dummy", "-r",
                        std::to_string(rate), "-p", std::to_string(o.period)},
                       {"JACK_NO_AUDIO_RESERVATION=1"}, zendari::test::TempPath("soak-jackd.out"),
                       zendari::test::TempPath("soak-jackd.err"));
    if (!WaitFor(
            [&] {
                jack_client_t* probe = OpenClient(server, "probe");
                if (probe) jack_client_close(probe);
                return probe != nullptr;
            },
            15000ms)) {
        std::fprintf(stderr, "jackd did not start: %s\n", jackd.Err().c_str());
        return 1;
    }
    ChildProcess live(LiveArguments(o, server), {}, zendari::test::TempPath("soak-live.out"),
                      zendari::test::TempPath("soak-live.err"));
    if (!WaitFor([&] { return live.Out().find("playing through JACK") != std::string::npos; },
                 20000ms)) {
        std::fprintf(stderr, "zendari-live did not start: %s%s\n", live.Out().c_str(),
                     live.Err().c_str());
        return 1;
    }

    auto soak = std::make_unique<Soak>();
    Soak& s = *soak;
    s.client = OpenClient(server, "zsoak");
    if (!s.client) return 1;
    s.midiOut =
        jack_port_register(s.client, "midi_out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    s.inputs[0] = jack_port_register(s.client, "in_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    s.inputs[1] = jack_port_register(s.client, "in_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(s.client, Process, &s);
    jack_set_xrun_callback(s.client, Xrun, &s);
    if (jack_activate(s.client) != 0 ||
        jack_connect(s.client, jack_port_name(s.midiOut), "zendari:midi_in") != 0 ||
        jack_connect(s.client, "zendari:out_1", jack_port_name(s.inputs[0])) != 0 ||
        jack_connect(s.client, "zendari:out_2", jack_port_name(s.inputs[1])) != 0) {
        std::fprintf(stderr, "cannot connect to zendari-live\n");
        return 1;
    }
    std::this_thread::sleep_for(1s);
    const long startKiB = ResidentKiB(live.Pid());
    s.startFrame = jack_frame_time(s.client) + rate / 10;
    s.armed.store(true, std::memory_order_release);
    std::printf("soak of %.0f s, %d-frame periods at %d Hz; zendari-live at %ld KiB\n", o.seconds,
                o.period, rate, startKiB);

    const auto start = std::chrono::steady_clock::now();
    auto nextReport = start + 60s;
    while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(o.seconds)) {
        std::this_thread::sleep_for(200ms);
        if (!live.Running()) {
            std::fprintf(stderr, "zendari-live ended: %s\n", live.Err().c_str());
            return 1;
        }
        if (std::chrono::steady_clock::now() < nextReport) continue;
        nextReport += 60s;
        std::printf("  %4.0f s: %llu events sent, %d rounds, %d xruns, %ld KiB\n",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                    static_cast<unsigned long long>(s.sent.load()), s.roundsDone.load(),
                    s.xruns.load(), ResidentKiB(live.Pid()));
        std::fflush(stdout);
    }
    s.armed.store(false, std::memory_order_release);
    std::this_thread::sleep_for(200ms);
    const long endKiB = ResidentKiB(live.Pid());
    jack_client_close(s.client);
    const int stopped = live.Stop();

    const int rounds = std::min(s.roundsDone.load(std::memory_order_acquire), maxRounds);
    int stuck = 0, silentPlay = 0;
    float worstAfter = 0.0f;
    for (int r = 0; r < rounds; ++r) {
        const RoundResult& result = s.rounds[static_cast<std::size_t>(r)];
        if (result.afterPeak >= silence) ++stuck;
        if (result.playPeak < 0.05f) ++silentPlay;
        worstAfter = std::max(worstAfter, result.afterPeak);
    }
    const std::string told = live.Err();
    std::printf("events sent: %llu (refused by a full port buffer: %llu)\n",
                static_cast<unsigned long long>(s.sent.load()),
                static_cast<unsigned long long>(s.refused.load()));
    std::printf("zendari-live resident memory: %ld KiB at the start, %ld KiB at the end\n",
                startKiB, endKiB);
    std::printf("xruns: %d\n", s.xruns.load());
    std::printf(
        "rounds: %d; stuck after all notes off: %d (loudest a second after: %.1f dB); "
        "rounds that did not sound: %d\n",
        rounds, stuck, 20.0 * std::log10(std::max(worstAfter, 1e-9f)), silentPlay);
    std::printf("zendari-live told %d MIDI overflows; exit status %d\n",
                zendari::test::CountOf(told, "MIDI input overflow"), stopped);
    if (!told.empty()) std::printf("its messages:\n%s", told.c_str());
    return stuck == 0 && stopped == 0 ? 0 : 1;
}
