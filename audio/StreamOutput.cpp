// Stream output path: device list, RtAudio stream and timer thread.
#include "StreamOutput.h"

#include <pthread.h>
#include <rtaudio/RtAudio.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <system_error>

#include "LibraryMessages.h"
#include "RenderCycle.h"

namespace zendari {

namespace {

using Clock = std::chrono::steady_clock;

// Plays the synth through a looping buffer shared by two threads: the timer thread renders
// segments ahead of the write cursor, while the RtAudio callback copies frames out and advances
// the cursors. A device must be opened before the buffer can be created, and creating the buffer
// also starts the stream. Device and buffer calls reach the RtAudio stream through one handle
// object, which is null while no device is open. Teardown ends the timer first, then the device,
// so neither thread outlives the state it uses.
constexpr int timerPriority = 10;  // SCHED_FIFO, when the system allows it
// Device buffers of the stream: a short device queue, so that the device takes
// frames from the stream buffer steadily instead of in long bursts.
constexpr unsigned deviceBuffers = 4;

int StreamCallback(void* output, void*, unsigned int frames, double, RtAudioStreamStatus,
                   void* user) {
    StreamPath& p = *static_cast<StreamPath*>(user);
    const RealtimeScopeGuard guard(p.scope);
    TakeFrames(p.buffer, static_cast<int16_t*>(output), static_cast<int>(frames));
    // Advancing comes after the copy because TakeFrames reads at the write cursor. A callback of
    // 256 frames moves it by 256 x 4 = 1,024 bytes, one segment.
    AdvanceCursors(p.buffer, frames * streamFrameBytes);
    return 0;
}

void RenderSegment(void* context, int16_t* interleaved, int frameCount) {
    StreamPath& p = *static_cast<StreamPath*>(context);
    // Waiting MIDI input is applied before the frames are rendered, so a note that arrived since
    // the last segment sounds in this one.
    if (p.midi) DrainMidiInputs(*p.midi, *p.synth);
    RenderInterleaved16(*p.synth, interleaved, frameCount);
}

void TimerLoop(StreamPath& p) {
    sched_param param{};
    param.sched_priority = timerPriority;
    // The result is ignored: where the system refuses real-time scheduling, the loop runs on at
    // its inherited priority.
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
    auto next = Clock::now();
    while (p.timerRunning.load(std::memory_order_acquire)) {
        RunTimerCallback(p);
        const auto period = std::chrono::milliseconds(p.periodMs.load(std::memory_order_relaxed));
        // The deadline grows from the previous deadline, not from the current time, so the
        // callback's own duration does not add up as drift. The period is read again on each turn,
        // so a change applies without a restart.
        next += period;
        const auto now = Clock::now();
        // With an 11 ms period, a callback that ends 15 ms after the last deadline keeps the
        // schedule and the next one runs at once to catch up. One that ends after 30 ms is past 11
        // + 11, so the schedule restarts from now.
        if (next + period < now) next = now;  // a stall does not turn into a burst of callbacks
        std::this_thread::sleep_until(next);
    }
}

}  // namespace

struct StreamDeviceHandles {
    std::unique_ptr<RtAudio> audio;
    unsigned deviceId = 0;
    int openRate = 0;
};

namespace {

std::unique_ptr<RtAudio> MakeAudio(RtAudio::Api api) {
    QuietLibraryMessages();
    auto audio = std::make_unique<RtAudio>(api);
    audio->showWarnings(false);
    return audio;
}

// Opens a stopped 16-bit stereo stream on the device at the engine rate.
bool OpenStream(StreamPath& p, RtAudio::Api api, std::optional<unsigned> id) {
    // The new object stays local until its stream is open; if RtAudio throws, the path's handles
    // keep their previous values.
    try {
        auto audio = MakeAudio(api);
        if (audio->getDeviceCount() == 0) return false;
        RtAudio::StreamParameters out;
        out.deviceId = id ? *id : audio->getDefaultOutputDevice();
        out.nChannels = 2;
        // RtAudio may change this count to what the device accepts. The result need not be kept,
        // since the callback works with the count it is given.
        unsigned int frames = static_cast<unsigned>(p.deviceFrames);
        RtAudio::StreamOptions options;
        options.streamName = "Zendari";
        options.numberOfBuffers = deviceBuffers;
        const auto rate = static_cast<unsigned>(p.synth->engine.sampleRate);
        // The stream holds the address of the path for its callback, so the path must stay where
        // it is while the stream exists.
        audio->openStream(&out, nullptr, RTAUDIO_SINT16, rate, &frames, StreamCallback, &p,
                          &options);
        p.device->audio = std::move(audio);
        p.device->deviceId = out.deviceId;
        p.device->openRate = static_cast<int>(rate);
        return true;
    } catch (const RtAudioError&) {
        return false;
    }
}

}  // namespace

StreamPath::StreamPath() : device(std::make_unique<StreamDeviceHandles>()) {}
// The timer thread must be joined before its std::thread member is destroyed, or the program would
// terminate.
StreamPath::~StreamPath() {
    StopStreamTimer(*this);
    ReleaseStreamDevice(*this);
}

void FillSoundDeviceList(SoundDeviceList& list, std::span<const SoundDeviceInfo> reported) {
    list.entries.clear();
    list.selectedIndex = 0;
    for (const SoundDeviceInfo& info : reported) {
        if (list.entries.size() == maxSoundDevices) break;
        SoundDeviceInfo entry = info;
        if (entry.description.size() > maxSoundDeviceNameChars)
            entry.description.resize(maxSoundDeviceNameChars);
        // The comparison uses the shortened description, so a name saved from this list still
        // matches a longer device name. The size before the push is the index this entry will get;
        // among equal descriptions the last one wins.
        if (entry.description == list.selectedName) list.selectedIndex = list.entries.size();
        list.entries.push_back(std::move(entry));
    }
}

std::vector<SoundDeviceInfo> ReportedSoundDevices() {
    std::vector<SoundDeviceInfo> reported;
    // Each interface has its own try block, so a failure in one keeps the devices already found
    // and still lets the other be asked.
    for (const RtAudio::Api api : {RtAudio::LINUX_PULSE, RtAudio::LINUX_ALSA}) {
        try {
            auto audio = MakeAudio(api);
            const unsigned count = audio->getDeviceCount();
            for (unsigned id = 0; id < count; ++id) {
                const RtAudio::DeviceInfo info = audio->getDeviceInfo(id);
                // The id counts only within its interface, so both are stored together.
                if (info.probed && info.outputChannels >= 2)
                    reported.push_back({info.name, static_cast<int>(api), id});
            }
        } catch (const RtAudioError&) {
            // An interface that cannot be asked has no devices to offer.
        }
    }
    return reported;
}

bool OpenStreamDevice(StreamPath& p, std::string& detail) {
    // The old stream is released before the devices are probed, because a device still held open
    // here could report itself as busy.
    ReleaseStreamDevice(p);
    const std::vector<SoundDeviceInfo> reported = ReportedSoundDevices();
    FillSoundDeviceList(p.devices, reported);
    const std::size_t index = p.devices.selectedIndex;
    bool opened = false;
    // A chosen device that refuses is not replaced by another; only the default case goes on from
    // PulseAudio to ALSA.
    if (index > 0) {
        const SoundDeviceInfo& chosen = p.devices.entries[index];
        opened = OpenStream(p, static_cast<RtAudio::Api>(chosen.api), chosen.id);
    } else {
        opened = OpenStream(p, RtAudio::LINUX_PULSE, std::nullopt) ||
                 OpenStream(p, RtAudio::LINUX_ALSA, std::nullopt);
    }
    if (!opened)
        detail = reported.empty() ? "no PulseAudio, no ALSA device"
                                  : "neither PulseAudio nor ALSA accepted an output stream";
    return opened;
}

bool CreateStreamBuffer(StreamPath& p) {
    p.fill.bufferExists.store(false, std::memory_order_release);
    StreamDeviceHandles& d = *p.device;
    if (!d.audio) return false;
    try {
        // The device thread reads the buffer, so the stream has to stand still before the buffer
        // and its cursors are cleared. The timer must be stopped too, as the fill state is reset.
        if (d.audio->isStreamRunning()) d.audio->stopStream();
        // An open stream has a fixed rate. If it was opened at 44,100 and the engine now runs at
        // 48,000, it is closed and opened again on the same device, whose interface and id are
        // copied first because OpenStream replaces the handles.
        if (d.openRate != p.synth->engine.sampleRate) {
            const RtAudio::Api api = d.audio->getCurrentApi();
            const unsigned id = d.deviceId;
            d.audio->closeStream();
            if (!OpenStream(p, api, id)) return false;
        }
        ClearStreamBuffer(p.buffer);
        ResetFillState(p.fill);
        p.fill.bufferExists.store(true, std::memory_order_release);
        d.audio->startStream();
        return true;
    } catch (const RtAudioError&) {
        p.fill.bufferExists.store(false, std::memory_order_release);
        return false;
    }
}

// Stops the stream but leaves it open, so CreateStreamBuffer can start it again without choosing a
// device.
void ReleaseStreamBuffer(StreamPath& p) {
    p.fill.bufferExists.store(false, std::memory_order_release);
    StreamDeviceHandles& d = *p.device;
    if (!d.audio) return;
    try {
        if (d.audio->isStreamRunning()) d.audio->stopStream();
    } catch (const RtAudioError&) {
        // Stopping a stream the device already dropped leaves nothing to do.
    }
}

void ReleaseStreamDevice(StreamPath& p) {
    ReleaseStreamBuffer(p);
    p.device->audio.reset();
    p.device->openRate = 0;
}

bool StreamDeviceOpen(const StreamPath& p) {
    return p.device->audio != nullptr;
}

bool StartStreamTimer(StreamPath& p) {
    if (p.timerRunning.load(std::memory_order_relaxed)) return true;
    // Set before the thread exists, because the loop tests it first and would otherwise end at
    // once.
    p.timerRunning.store(true, std::memory_order_release);
    try {
        p.timer = std::thread([&p] { TimerLoop(p); });
        return true;
    } catch (const std::system_error&) {
        p.timerRunning.store(false, std::memory_order_release);
        return false;
    }
}

// Can block for the rest of a callback and one sleep period. It does nothing when no timer runs,
// and must not be called on the timer thread, which cannot join itself.
void StopStreamTimer(StreamPath& p) {
    p.timerRunning.store(false, std::memory_order_release);
    if (p.timer.joinable()) p.timer.join();
}

void RunTimerCallback(StreamPath& p) {
    const RealtimeScopeGuard guard(p.scope);
    // When the load monitor declines this turn, nothing is rendered and no elapsed time is
    // reported.
    if (!BeginTimerCallback(p.monitor, *p.reportedLoad)) return;
    const Clock::time_point start = Clock::now();
    RunFillPass(p.fill, p.buffer, SegmentRenderer{RenderSegment, &p});
    // Whole milliseconds, rounded down: a pass of 2.9 ms counts as 2.
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    EndTimerCallback(p.monitor, static_cast<int>(elapsed.count()),
                     p.periodMs.load(std::memory_order_relaxed), p.synth->engine.voiceLimit);
}

// One segment of 1,024 bytes at 44,100 Hz gives 1,024,000 / 176,400, about 5.8 ms. The rate must
// not be 0.
double LatencyMs(uint32_t bytes, int rate) {
    return static_cast<double>(bytes) * 1000.0 / (static_cast<double>(rate) * streamFrameBytes);
}

}  // namespace zendari
