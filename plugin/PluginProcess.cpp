// The plug-in's audio thread: the host's changes applied at the block's
// start, the host's events pushed into the event queue at their frames (the
// block is rendered in pieces between them, so an event reaches the engine
// at the first 32-frame tick that begins at or after its frame, whatever the
// host's block sizes), the host's transport as clock, start and stop, the 8D
// axes of every part applied after each glide step, and the values that
// moved inside marked for the host.
#include <algorithm>

#include "ControllerMap.h"
#include "MorphProgram.h"
#include "PluginInstrument.h"
#include "PluginValues.h"

namespace zendari {

namespace {

constexpr int storeFree = 0;
constexpr int storeAudio = 1;
constexpr uint32_t morphEveryTicks = 100;  // the glide's period (the control tick's step 10)

bool TryTakeStore(PluginInstrument& p) {
    int expected = storeFree;
    return p.storeOwner.compare_exchange_strong(expected, storeAudio, std::memory_order_acquire);
}

// True when something was applied (it may have moved other values).
bool ApplyFromHost(PluginInstrument& p) {
    if (!p.fromHostPending.exchange(0, std::memory_order_acq_rel)) return false;
    for (uint32_t id = 0; id < p.parameters.size(); ++id)
        if (p.fromHost[id].exchange(0, std::memory_order_acq_rel))
            ApplyHostValue(p, id, p.hostValues[id].load(std::memory_order_relaxed));
    return true;
}

void Render(PluginInstrument& p, float* left, float* right, uint32_t from, uint32_t to) {
    if (to > from)
        RenderAdapted(p.adapter, *p.instrument.synth, left + from, right + from,
                      static_cast<int>(to - from));
}

// Due at once: the queue's look-ahead then executes it two ticks later,
// the same for every event (eventDelayEngineFrames).
void Push(Synth& synth, uint32_t message) {
    PushEvent(synth.control.queue, synth.engine.tickCounter.load(std::memory_order_relaxed),
              message, 0);
}

uint32_t Packed(const HostMidiEvent& e) {
    uint32_t message = e.data[0];
    if (e.size > 1) message |= uint32_t{e.data[1]} << 8;
    if (e.size > 2) message |= uint32_t{e.data[2]} << 16;
    return message;
}

void SetTempo(PluginInstrument& p, const HostTime& time) {
    if (time.beatsPerMinute <= 0.0 || time.beatsPerMinute == p.transport.lastBpm) return;
    p.transport.lastBpm = time.beatsPerMinute;
    SetHostTempo(*p.instrument.synth,
                 SamplesPerUnit(p.instrument.synth->engine.sampleRate, time.beatsPerMinute));
}

// After the glide has moved the axes, their parameters follow. True when
// the refresh ran.
bool RefreshMorph(PluginInstrument& p) {
    const uint32_t tick = p.instrument.synth->engine.tickCounter.load(std::memory_order_relaxed);
    if (tick / morphEveryTicks == p.lastMorphTick / morphEveryTicks) return false;
    p.lastMorphTick = tick;
    for (int part = 0; part < numParts; ++part) MorphRefreshPart(*p.instrument.data, part);
    return true;
}

}  // namespace

void ProcessPlugin(PluginInstrument& p, float* left, float* right, uint32_t frames,
                   std::span<const HostMidiEvent> events, const HostTime* time) {
    if (frames == 0) return;
    frames = std::min(frames, static_cast<uint32_t>(p.maxFrames));
    if (!p.audioRuns.load(std::memory_order_relaxed)) p.audioRuns.store(true, std::memory_order_release);
    Synth& synth = *p.instrument.synth;
    const bool owner = TryTakeStore(p);
    // Whether values may have moved inside (the scan for them is kept to
    // the blocks where something could move them).
    bool moved = false;
    if (owner) {
        moved = ApplyFromHost(p);
        if (p.instrument.files)
            moved = DrainControllerValues(p.instrument.files->controllerMap, *p.instrument.data) > 0 || moved;
    }
    const HostTime stopped;
    const HostTime& t = time ? *time : stopped;
    SetTempo(p, t);
    TransportBlock(p.transport, t, p.hostRate, frames, p.transportEvents);

    // The MIDI events and the transport's, merged in frame order.
    uint32_t done = 0;
    std::size_t m = 0;
    int c = 0;
    for (;;) {
        const bool haveMidi = m < events.size();
        const bool haveClock = c < p.transportEvents.count;
        if (!haveMidi && !haveClock) break;
        const bool midiFirst =
            haveMidi && (!haveClock || events[m].frame <= p.transportEvents.events[c].frame);
        const uint32_t frame = std::min(
            frames, midiFirst ? events[m].frame : p.transportEvents.events[c].frame);
        Render(p, left, right, done, frame);
        done = std::max(done, frame);
        if (midiFirst) {
            if (events[m].size > 0) Push(synth, Packed(events[m]));
            ++m;
        } else {
            Push(synth, p.transportEvents.events[c].status);
            ++c;
        }
    }
    Render(p, left, right, done, frames);

    if (owner) {
        moved = RefreshMorph(p) || moved;
        if (moved) NoteValuesMovedInside(p);
        p.storeOwner.store(storeFree, std::memory_order_release);
    }
}

bool TakeChangedValue(PluginInstrument& p, uint32_t& id, float& value) {
    for (uint32_t i = 0; i < p.parameters.size(); ++i)
        if (p.toHost[i].load(std::memory_order_relaxed) &&
            p.toHost[i].exchange(0, std::memory_order_acq_rel)) {
            id = i;
            value = p.hostValues[i].load(std::memory_order_relaxed);
            return true;
        }
    return false;
}

}  // namespace zendari
