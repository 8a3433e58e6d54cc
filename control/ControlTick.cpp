// Control tick.
#include "ControlTick.h"

#include "AudioHandoff.h"
#include "Effects.h"
#include "EnvelopesLfos.h"
#include "ModulationMatrix.h"
#include "NoteHandling.h"
#include "ParameterSmoothing.h"
#include "ProgramRequests.h"
#include "SequencerRuntime.h"
#include "VoiceRequests.h"

namespace zendari {

namespace {

constexpr uint32_t morphTickInterval = 100;

// Returns whether it played or looked ahead at a note or dispatched an event
// (and so may have written voice records).
bool RunDueEvents(Synth& s, uint32_t tick) {
    bool deferred = false;
    for (const DeferredNotes& d : s.control.deferred) deferred |= d.count != 0;
    PlayDeferredNotes(s, tick);
    TimedEventQueue& q = s.control.queue;
    if (!HasPendingEvents(q)) return deferred;
    bool ran = deferred;
    while (const auto message = NextLookAheadEvent(q, tick)) {
        NoteLookAhead(s, *message);
        ran = true;
    }
    while (const auto event = NextDueEvent(q, tick)) {
        UpdateHeldKeys(s, event->message);
        DispatchEvent(s, event->message, event->timeStamp);
        ran = true;
    }
    return ran || HasPendingEvents(q);
}

// A negative part marks a voice without a part, which is skipped.
template <typename F>
void ForEachAllottedVoice(Engine& e, F&& f) {
    const int limit = e.voiceLimit.load(std::memory_order_relaxed);
    for (int v = 0; v < limit; ++v)
        if (e.voicePart.I(v) >= 0) f(v);
}

}  // namespace

void ControlTick(Synth& s) {
    Engine& e = s.engine;
    const uint32_t tick = e.tickCounter.fetch_add(1, std::memory_order_relaxed) + 1;
    const bool sequencing = SequencerRunning(s);
    const bool serviced = ServiceVoiceRequests(s);
    const bool dispatched = RunDueEvents(s, tick);
    SequencerTick(s);
    // No voice record written this tick but by the tick's own passes.
    s.control.voicesUntouched = !serviced && !dispatched && !sequencing && !SequencerRunning(s);
    SmoothParameters(e);
    UpdateModulation(s);
    UpdateLfosAndEnvelopes(s);
    // This tick's modulation pass found the handoff of a resting voice not
    // to matter, and its LFO and envelope steps change nothing it looks at.
    ForEachAllottedVoice(e, [&](int v) {
        if (!e.skipResting ||
            (!IsRestingPass(s.control.restingVoice[v]) && HandoffMatters(e, v)))
            AudioHandoff(e, v);
    });
    ChorusTick(e);
    PartEffectsTick(e);
    if (tick % morphTickInterval == 0) SmoothMorph(e);
}

}  // namespace zendari
