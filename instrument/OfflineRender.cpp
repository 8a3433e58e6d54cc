// Offline rendering: length and event checks, then the segment loop (push due
// events, render, write). Time stamps are the event times in whole
// milliseconds, so the queue spaces the events exactly as it spaces live input.
// With a program store the render is its own monitor for program changes.
#include "OfflineRender.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "MidiProgramChange.h"
#include "PartEvents.h"
#include "RenderCycle.h"

namespace zendari {

namespace {

constexpr int supportedRates[] = {22050, 32000, 44100, 48000};

bool IsSupportedRate(int rate) {
    return std::find(std::begin(supportedRates), std::end(supportedRates), rate) !=
           std::end(supportedRates);
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The events in time order; equal times keep their order in the list.
std::vector<MidiEvent> OrderedEvents(std::span<const MidiEvent> events) {
    std::vector<MidiEvent> ordered(events.begin(), events.end());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.timeMs < b.timeMs; });
    return ordered;
}

std::string CheckEvents(std::span<const MidiEvent> events) {
    for (std::size_t i = 0; i < events.size(); ++i)
        if (!std::isfinite(events[i].timeMs) || events[i].timeMs < 0.0)
            return "event " + std::to_string(i + 1) + " has an invalid time (" +
                   Number(events[i].timeMs) + " ms)";
    return {};
}

// Frames to render, or an error.
std::string LengthInFrames(std::span<const MidiEvent> events, const OfflineRenderOptions& o,
                           uint64_t& frames) {
    double seconds = 0.0;
    if (o.seconds) {
        seconds = *o.seconds;
        if (!std::isfinite(seconds) || seconds < 0.0)
            return "invalid render length " + Number(seconds) + " s";
    } else {
        if (!std::isfinite(o.tailSeconds) || o.tailSeconds < 0.0)
            return "invalid tail length " + Number(o.tailSeconds) + " s";
        double lastMs = 0.0;
        for (const MidiEvent& e : events) lastMs = std::max(lastMs, e.timeMs);
        seconds = lastMs / 1000.0 + o.tailSeconds;
    }
    const double exact = std::ceil(seconds * o.sampleRate);
    const uint64_t limit = MaxWaveFrames(o.format);
    if (exact > static_cast<double>(limit))
        return "a render of " + Number(seconds) + " s at " + std::to_string(o.sampleRate) +
               " Hz exceeds the 4 GiB WAV file limit (" +
               Number(static_cast<double>(limit) / o.sampleRate) + " s)";
    frames = static_cast<uint64_t>(exact);
    return {};
}

// Everything that can be checked before a file is created.
std::string CheckRender(std::span<const MidiEvent> events, const OfflineRenderOptions& o,
                        uint64_t& frames) {
    if (!IsSupportedRate(o.sampleRate))
        return "unsupported sample rate " + std::to_string(o.sampleRate) +
               " Hz (22050, 32000, 44100 or 48000)";
    if (std::string error = CheckEvents(events); !error.empty()) return error;
    return LengthInFrames(events, o, frames);
}

// Pushes the events that fall before `endMs`. An event the full queue refuses
// waits for the next segment, so a dense passage is delayed, never dropped.
struct EventFeeder {
    std::span<const MidiEvent> events;
    std::size_t next = 0;
    std::size_t lastRefused = SIZE_MAX;

    void PushUntil(Synth& s, double endMs, OfflineRenderResult& r) {
        while (next < events.size() && events[next].timeMs < endMs) {
            const MidiEvent& e = events[next];
            const uint32_t now = s.engine.tickCounter.load(std::memory_order_relaxed);
            const auto stamp = static_cast<uint32_t>(e.timeMs);
            if (!QueueHasRoomFor(s.control.queue, e.message)) {
                if (lastRefused != next) ++r.eventsDelayed;
                lastRefused = next;
                return;
            }
            PushEvent(s.control.queue, now, e.message, stamp);
            ++next;
            ++r.eventsPushed;
        }
    }
};

struct SegmentBuffers {
    std::array<int16_t, 2 * offlineSegmentFrames> pcm{};
    std::array<float, offlineSegmentFrames> left{};
    std::array<float, offlineSegmentFrames> right{};
};

// Renders `renderFrames` (a multiple of the block length) and writes the
// first `keepFrames` of them.
WaveStatus RenderSegment(Synth& s, SegmentBuffers& b, int renderFrames, int keepFrames,
                         WaveFile& wave) {
    if (wave.format == WaveSampleFormat::float32) {
        RenderFloat(s, b.left.data(), b.right.data(), renderFrames);
        return WriteWaveFramesFloat(wave, b.left.data(), b.right.data(),
                                    static_cast<std::size_t>(keepFrames));
    }
    RenderInterleaved16(s, b.pcm.data(), renderFrames);
    return WriteWaveFrames16(wave, b.pcm.data(), static_cast<std::size_t>(keepFrames));
}

// The segment loop: before each segment the events due by its end (and the
// look-ahead's two ticks beyond it) go into the queue, then `write` (render
// frames, frames to keep) renders and takes the segment, returning an error
// text or nothing. With a program store the loop is its own monitor: after
// each segment it carries out the waiting program-change requests, and the
// loads' waits for the audio thread render that much time.
template <typename Write>
class SegmentLoop {
public:
    SegmentLoop(Synth& synth, std::span<const MidiEvent> events, const OfflineRenderOptions& o,
                uint64_t total, OfflineRenderResult& r, Write& write)
        : synth_(synth), ordered_(OrderedEvents(events)), feeder_{ordered_}, o_(o),
          total_(total), r_(r), write_(write) {}

    void Run() {
        const MonitorScope monitor(*this);
        while (r_.frames < total_ && r_.Ok()) {
            Step(offlineSegmentFrames);
            if (r_.Ok()) CarryOutProgramRequests();
        }
        r_.eventsNotPlayed = ordered_.size() - feeder_.next;
    }

private:
    // Installs the loop as the program loader and the loads' audio wait for
    // the length of the render.
    struct MonitorScope {
        explicit MonitorScope(SegmentLoop& owner) : loop(owner) {
            if (!loop.o_.programs) return;
            SoundData& data = *loop.o_.programs->data;
            savedWait = data.audioWait;
            data.audioWait = {&SegmentLoop::RenderWait, &loop};
            savedLoader = loop.synth_.control.programLoader.load() != 0;
            SetProgramLoader(loop.synth_.control, true);
        }
        ~MonitorScope() {
            if (!loop.o_.programs) return;
            loop.o_.programs->data->audioWait = savedWait;
            SetProgramLoader(loop.synth_.control, savedLoader);
        }
        MonitorScope(const MonitorScope&) = delete;
        MonitorScope& operator=(const MonitorScope&) = delete;
        SegmentLoop& loop;
        AudioWaitHook savedWait;
        bool savedLoader = false;
    };

    // Renders one segment of at most `frames` (a multiple of the block).
    void Step(uint64_t frames) {
        const double msPerFrame = 1000.0 / o_.sampleRate;
        // Events due in the first two ticks of the next segment go in now, so
        // the look-ahead reader sees every event its full two ticks before it
        // is due.
        const double pushAheadMs = lookAheadTicks * static_cast<double>(synth_.engine.msPerTick);
        const auto keep = static_cast<int>(std::min(frames, total_ - r_.frames));
        const double segmentEndMs = static_cast<double>(r_.frames + keep) * msPerFrame;
        const bool last = r_.frames + static_cast<uint64_t>(keep) == total_;
        feeder_.PushUntil(synth_, last ? segmentEndMs : segmentEndMs + pushAheadMs, r_);
        const int render = (keep + blockFrames - 1) / blockFrames * blockFrames;
        if (std::string error = write_(render, keep); !error.empty()) {
            r_.error = std::move(error);
            return;
        }
        r_.frames += static_cast<uint64_t>(keep);
        if (o_.progress) o_.progress(r_.frames, total_);
    }

    void CarryOutProgramRequests() {
        if (!o_.programs) return;
        while (const std::optional<uint32_t> request = TakeProgramChangeRequest(synth_.control)) {
            const MidiProgramResult done = CarryOutProgramRequest(*o_.programs, *request);
            if (!o_.tell) continue;
            if (!done.news.empty()) o_.tell(done.news);
            if (!done.change.Ok()) o_.tell(done.change.error);
        }
    }

    // The load's wait, in rendered time: whole blocks, the segments as long
    // as usual.
    static void RenderWait(void* context, int milliseconds) {
        auto& loop = *static_cast<SegmentLoop*>(context);
        const auto blocks = static_cast<uint64_t>(
            std::ceil(milliseconds * loop.o_.sampleRate / 1000.0 / blockFrames));
        for (uint64_t frames = blocks * blockFrames;
             frames > 0 && loop.r_.frames < loop.total_ && loop.r_.Ok();) {
            const uint64_t step = std::min<uint64_t>(frames, offlineSegmentFrames);
            loop.Step(step);
            frames -= step;
        }
    }

    Synth& synth_;
    std::vector<MidiEvent> ordered_;
    EventFeeder feeder_;
    const OfflineRenderOptions& o_;
    uint64_t total_;
    OfflineRenderResult& r_;
    Write& write_;
};

template <typename Write>
void RenderSegments(Synth& synth, std::span<const MidiEvent> events, const OfflineRenderOptions& o,
                    uint64_t total, OfflineRenderResult& r, Write write) {
    if (synth.engine.sampleRate != o.sampleRate) SetSynthSampleRate(synth, o.sampleRate);
    SegmentLoop<Write> loop(synth, events, o, total, r, write);
    loop.Run();
}

}  // namespace

OfflineRenderResult RenderOffline(Synth& synth, std::span<const MidiEvent> events,
                                  const OfflineRenderOptions& o, WaveFile& wave) {
    OfflineRenderResult r;
    uint64_t total = 0;
    if (r.error = CheckRender(events, o, total); !r.Ok()) return r;
    if (!wave.file || wave.sampleRate != o.sampleRate || wave.format != o.format) {
        r.error = "the WAV file is not open with the render's sample rate and format";
        return r;
    }
    SegmentBuffers buffers;
    RenderSegments(synth, events, o, total, r, [&](int render, int keep) {
        return RenderSegment(synth, buffers, render, keep, wave).error;
    });
    return r;
}

OfflineRenderResult RenderOfflineToMemory(Synth& synth, std::span<const MidiEvent> events,
                                          const OfflineRenderOptions& o, std::vector<float>& left,
                                          std::vector<float>& right) {
    OfflineRenderResult r;
    uint64_t total = 0;
    left.clear();
    right.clear();
    if (r.error = CheckRender(events, o, total); !r.Ok()) return r;
    left.reserve(total);
    right.reserve(total);
    SegmentBuffers buffers;
    RenderSegments(synth, events, o, total, r, [&](int render, int keep) {
        RenderFloat(synth, buffers.left.data(), buffers.right.data(), render);
        left.insert(left.end(), buffers.left.begin(), buffers.left.begin() + keep);
        right.insert(right.end(), buffers.right.begin(), buffers.right.begin() + keep);
        return std::string();
    });
    return r;
}

OfflineRenderResult RenderOfflineToFile(Synth& synth, std::span<const MidiEvent> events,
                                        const OfflineRenderOptions& o, const std::string& path) {
    uint64_t total = 0;
    if (std::string error = CheckRender(events, o, total); !error.empty())
        return OfflineRenderResult{error};
    WaveFile wave;
    if (WaveStatus s = CreateWaveFile(wave, path, o.sampleRate, o.format); !s.Ok())
        return OfflineRenderResult{s.error};
    OfflineRenderResult r = RenderOffline(synth, events, o, wave);
    const WaveStatus closed = CloseWaveFile(wave);
    if (r.Ok() && !closed.Ok()) r.error = closed.error;
    return r;
}

}  // namespace zendari
