// Offline rendering: length and event checks, then the segment loop (push due
// events, render, write). Time stamps are the event times in whole
// milliseconds, so the queue spaces the events exactly as it spaces live input.
#include "OfflineRender.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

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
// text or nothing.
template <typename Write>
void RenderSegments(Synth& synth, std::span<const MidiEvent> events, const OfflineRenderOptions& o,
                    uint64_t total, OfflineRenderResult& r, Write write) {
    if (synth.engine.sampleRate != o.sampleRate) SetSynthSampleRate(synth, o.sampleRate);
    const std::vector<MidiEvent> ordered = OrderedEvents(events);
    EventFeeder feeder{ordered};
    const double msPerFrame = 1000.0 / o.sampleRate;
    // Events due in the first two ticks of the next segment go in now, so the
    // look-ahead reader sees every event its full two ticks before it is due.
    const double pushAheadMs = lookAheadTicks * static_cast<double>(synth.engine.msPerTick);
    while (r.frames < total) {
        const auto keep =
            static_cast<int>(std::min<uint64_t>(offlineSegmentFrames, total - r.frames));
        const double segmentEndMs = static_cast<double>(r.frames + keep) * msPerFrame;
        const bool last = r.frames + static_cast<uint64_t>(keep) == total;
        feeder.PushUntil(synth, last ? segmentEndMs : segmentEndMs + pushAheadMs, r);
        const int render = (keep + blockFrames - 1) / blockFrames * blockFrames;
        if (std::string error = write(render, keep); !error.empty()) {
            r.error = std::move(error);
            return;
        }
        r.frames += static_cast<uint64_t>(keep);
        if (o.progress) o.progress(r.frames, total);
    }
    r.eventsNotPlayed = ordered.size() - feeder.next;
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
