// A private JACK server on the dummy back end for the live tests, and the
// two small JACK clients of the end-to-end test: a player that writes
// scheduled MIDI messages into its output port at their exact frames, and a
// recorder that stores two audio inputs on the server's frame time line; and
// what the server shows of its clients and connections.
#pragma once

#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FileSupport.h"
#include "ProcessSupport.h"

namespace zendari::test {

constexpr int jackTestPeriod = 128;

inline void QuietJack(const char*) {}

// jackd --no-realtime --sync -n NAME -d dummy with 128-frame periods (or the
// period given), ended by the system when the test that started it ends,
// even by a crash (a server left running would keep its place in JACK's
// registry of eight servers). In sync mode the server waits for every client
// in each cycle, so on a loaded machine a cycle comes late instead of
// skipping a client: no frames go missing from the recording. A client gets 5 s to answer before the server
// gives it up (a sanitizer build or a busy machine answers slowly, and a
// client the server has given up cannot even close its ports).
class JackServer {
public:
    explicit JackServer(std::string name) : name_(std::move(name)) {}
    ~JackServer() { Stop(); }

    // JACK keeps a registry of eight servers in shared memory, and a server
    // that was killed keeps its entry; when it is full of such entries, they
    // are given back and the start tried again.
    bool Start(int rate, int period = jackTestPeriod) {
        if (Launch(rate, period)) return true;
        if (Log().find("Too many servers already active") == std::string::npos) return false;
        ReclaimKilledServers();
        return Launch(rate, period);
    }

    // A server that does not end within the stop's time is killed, and so
    // would keep its registry entry (one that waits out a killed client's
    // timeout does): the entry is given back at once.
    void Stop() {
        if (!process_) return;
        const bool killed = process_->Stop() == -1;
        process_.reset();
        if (killed) GiveBackEntry(name_);
    }

    bool Answers() const {
        jack_status_t status{};
        jack_client_t* probe = jack_client_open("probe", OpenOptions(), &status, name_.c_str());
        if (!probe) return false;
        jack_client_close(probe);
        return true;
    }

    jack_client_t* OpenClient(const char* clientName) const {
        jack_status_t status{};
        return jack_client_open(clientName, OpenOptions(), &status, name_.c_str());
    }

    const std::string& Name() const { return name_; }
    int Rate() const { return rate_; }
    pid_t Pid() const { return process_ ? process_->Pid() : -1; }
    std::string Log() const { return process_ ? process_->Err() + process_->Out() : ""; }

private:
    bool Launch(int rate, int period) {
        rate_ = rate;
        jack_set_error_function(QuietJack);
        jack_set_info_function(QuietJack);
        process_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"setpriv", "--pdeathsig", "TERM", "jackd", "--no-realtime",
                                     "--sync", "-t", "5000", "-n", name_, "-d", "dummy", "-r",
                                     std::to_string(rate), "-p", std::to_string(period)},
            std::vector<std::string>{"JACK_NO_AUDIO_RESERVATION=1"}, TempPath(name_ + ".out"),
            TempPath(name_ + ".err"));
        return process_->Started() &&
               WaitFor([this] { return Answers() || !process_->Running(); },
                       std::chrono::milliseconds(15000)) &&
               Answers();
    }

    // A server of the same name as a killed one takes its registry entry
    // over, and gives it back when it stops. A name whose server still runs
    // is refused by jackd at once.
    static void ReclaimKilledServers() {
        constexpr std::string_view prefix = "jack_";
        std::string suffix;
        suffix += '_';
        suffix += std::to_string(getuid());
        suffix += "_0";
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", error)) {
            const std::string file = entry.path().filename().string();
            std::string_view name = file;
            if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
                !name.ends_with(suffix))
                continue;
            name.remove_prefix(prefix.size());
            name.remove_suffix(suffix.size());
            GiveBackEntry(std::string(name));
        }
    }

    static void GiveBackEntry(const std::string& name) {
        JackServer reclaimer(name);
        if (reclaimer.Launch(48000, jackTestPeriod)) reclaimer.process_->Stop();
        reclaimer.process_.reset();
    }

    static jack_options_t OpenOptions() {
        return static_cast<jack_options_t>(JackNoStartServer | ::JackServerName);
    }
    std::string name_;
    int rate_ = 0;
    std::unique_ptr<ChildProcess> process_;
};

// The clients that have ports on the server, from their port names.
inline std::set<std::string> ClientsWithPorts(jack_client_t* c) {
    std::set<std::string> clients;
    const char** ports = jack_get_ports(c, nullptr, nullptr, 0);
    for (std::size_t i = 0; ports && ports[i]; ++i) {
        const std::string name = ports[i];
        clients.insert(name.substr(0, name.find(':')));
    }
    if (ports) jack_free(ports);
    return clients;
}

// The ports connected to `port`.
inline std::vector<std::string> ConnectionsOf(jack_client_t* c, const char* port) {
    std::vector<std::string> names;
    const char** connected = jack_port_get_all_connections(c, jack_port_by_name(c, port));
    for (std::size_t i = 0; connected && connected[i]; ++i) names.emplace_back(connected[i]);
    if (connected) jack_free(connected);
    return names;
}

struct ScheduledMessage {
    uint32_t frame = 0;  // after the start frame
    std::array<uint8_t, 3> bytes{};
    uint8_t size = 3;
};

// Writes its schedule into "<name>:out" once armed with a start frame.
class MidiPlayer {
public:
    MidiPlayer(const JackServer& server, const char* name, std::vector<ScheduledMessage> schedule)
        : schedule_(std::move(schedule)), writtenAtUs_(schedule_.size()) {
        client_ = server.OpenClient(name);
        if (!client_) return;
        port_ = jack_port_register(client_, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        jack_set_process_callback(client_, Process, this);
        jack_activate(client_);
    }
    ~MidiPlayer() {
        if (client_) jack_client_close(client_);
    }

    bool Ok() const { return client_ && port_; }
    std::string PortName() const { return jack_port_name(port_); }
    jack_client_t* Client() const { return client_; }

    // Plays the schedule from `startFrame` on (main thread).
    void Arm(uint32_t startFrame) {
        start_.store(startFrame, std::memory_order_relaxed);
        armed_.store(true, std::memory_order_release);
    }
    bool Done() const { return done_.load(std::memory_order_acquire); }
    // JACK's clock (microseconds) in the cycle that wrote message `i`; valid
    // once Done().
    uint64_t WrittenAtUs(std::size_t i) const { return writtenAtUs_[i]; }

private:
    static int Process(jack_nframes_t frames, void* arg) {
        auto& p = *static_cast<MidiPlayer*>(arg);
        void* buffer = jack_port_get_buffer(p.port_, frames);
        jack_midi_clear_buffer(buffer);
        if (!p.armed_.load(std::memory_order_acquire) || p.done_.load(std::memory_order_relaxed))
            return 0;
        const uint32_t cycle = jack_last_frame_time(p.client_);
        const uint32_t start = p.start_.load(std::memory_order_relaxed);
        while (p.next_ < p.schedule_.size()) {
            const ScheduledMessage& m = p.schedule_[p.next_];
            const int32_t offset = static_cast<int32_t>(start + m.frame - cycle);
            if (offset >= static_cast<int32_t>(frames)) break;
            jack_midi_event_write(buffer, static_cast<jack_nframes_t>(std::max(0, offset)),
                                  m.bytes.data(), m.size);
            p.writtenAtUs_[p.next_] = jack_get_time();
            ++p.next_;
        }
        if (p.next_ == p.schedule_.size()) p.done_.store(true, std::memory_order_release);
        return 0;
    }

    std::vector<ScheduledMessage> schedule_;
    std::vector<uint64_t> writtenAtUs_;
    std::size_t next_ = 0;
    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
    std::atomic<uint32_t> start_{0};
    std::atomic<bool> armed_{false};
    std::atomic<bool> done_{false};
};

// Stores "<name>:in_1" and "<name>:in_2" from an origin frame on.
class AudioRecorder {
public:
    AudioRecorder(const JackServer& server, const char* name, std::size_t frames)
        : left_(frames), right_(frames) {
        client_ = server.OpenClient(name);
        if (!client_) return;
        inputs_[0] =
            jack_port_register(client_, "in_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        inputs_[1] =
            jack_port_register(client_, "in_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(client_, Process, this);
        jack_activate(client_);
    }
    ~AudioRecorder() {
        if (client_) jack_client_close(client_);
    }

    bool Ok() const { return client_ && inputs_[0] && inputs_[1]; }
    std::string PortName(int i) const { return jack_port_name(inputs_[i]); }

    void Arm(uint32_t originFrame) {
        origin_.store(originFrame, std::memory_order_relaxed);
        armed_.store(true, std::memory_order_release);
    }
    // Frames from the origin up to the latest one stored; frames of a cycle
    // the server skipped stay silent and are counted as missing.
    std::size_t Recorded() const { return recorded_.load(std::memory_order_acquire); }
    std::size_t Missing() const { return Recorded() - stored_.load(std::memory_order_acquire); }
    bool Full() const { return Recorded() == left_.size(); }
    std::vector<float> Left() const { return {left_.begin(), left_.begin() + Recorded()}; }

private:
    static int Process(jack_nframes_t frames, void* arg) {
        auto& r = *static_cast<AudioRecorder*>(arg);
        if (!r.armed_.load(std::memory_order_acquire)) return 0;
        const auto* in1 = static_cast<const float*>(jack_port_get_buffer(r.inputs_[0], frames));
        const auto* in2 = static_cast<const float*>(jack_port_get_buffer(r.inputs_[1], frames));
        const uint32_t cycle = jack_last_frame_time(r.client_);
        const uint32_t origin = r.origin_.load(std::memory_order_relaxed);
        std::size_t high = r.recorded_.load(std::memory_order_relaxed);
        std::size_t stored = r.stored_.load(std::memory_order_relaxed);
        for (jack_nframes_t i = 0; i < frames; ++i) {
            const int64_t at = static_cast<int32_t>(cycle + i - origin);
            if (at < 0 || at >= static_cast<int64_t>(r.left_.size())) continue;
            r.left_[static_cast<std::size_t>(at)] = in1[i];
            r.right_[static_cast<std::size_t>(at)] = in2[i];
            high = std::max(high, static_cast<std::size_t>(at) + 1);
            ++stored;
        }
        r.stored_.store(stored, std::memory_order_release);
        r.recorded_.store(high, std::memory_order_release);
        return 0;
    }

    std::vector<float> left_, right_;
    jack_client_t* client_ = nullptr;
    std::array<jack_port_t*, 2> inputs_{};
    std::atomic<uint32_t> origin_{0};
    std::atomic<bool> armed_{false};
    std::atomic<std::size_t> recorded_{0};
    std::atomic<std::size_t> stored_{0};
};

}  // namespace zendari::test
