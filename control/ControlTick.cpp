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

void RunDueEvents(Synth& s, uint32_t tick) {
    PlayDeferredNotes(s, tick);
    TimedEventQueue& q = s.control.queue;
    if (!HasPendingEvents(q)) return;
    while (const auto message = NextLookAheadEvent(q, tick)) NoteLookAhead(s, *message);
    while (const auto event = NextDueEvent(q, tick)) {
        UpdateHeldKeys(s, event->message);
        DispatchEvent(s, event->message, event->timeStamp);
    }
}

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
    ServiceVoiceRequests(s);
    RunDueEvents(s, tick);
    SequencerTick(s);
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
