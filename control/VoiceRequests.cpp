// Voice-state requests: the user-interface thread ORs request bits into the
// part's word; the tick takes the whole word at once and carries the bits out
// on every voice of the part, so each request is served exactly once.
#include "VoiceRequests.h"

#include "Effects.h"
#include "NoteHandling.h"
#include "VoiceReset.h"

namespace zendari {

namespace {

constexpr int numEnvelopes = 4;
constexpr int numLfos = 4;
// Envelope restart after a trigger-mode change: release toward 1e-11.
constexpr float restartReleaseTarget = 1e-11f;

void ServiceVoice(Engine& e, int voice, uint32_t bits) {
    VoiceControl& ctl = e.voiceControl[voice];
    VoiceAudio& va = e.voiceAudio[voice];
    for (int n = 0; n < numEnvelopes; ++n) {
        if ((bits & (requestEgRestart << n)) == 0) continue;
        ctl.SetI(vc::egState + vc::egWordStride * n, egRelease);
        ctl[vc::egTarget + vc::egWordStride * n] = restartReleaseTarget;
    }
    for (int n = 0; n < numLfos; ++n)
        if ((bits & (requestLfoReset << n)) != 0) ctl.SetU(vc::lfoPhase + n, phaseCycle);
    if ((bits & requestFilter1Clear) != 0) ResetFilterForTypeChange(va, 0);
    if ((bits & requestFilter2Clear) != 0) ResetFilterForTypeChange(va, 1);
    if ((bits & requestFormantClear) != 0) ResetFormantForModeChange(va);
    if ((bits & requestCoefficients) != 0) {
        va.filterSnap[0] = 1;
        va.filterSnap[1] = 1;
        va.formantSnap = 1;
    }
}

}  // namespace

void PostVoiceRequest(Engine& e, int part, uint32_t bits) {
    e.voiceRequests[part].fetch_or(bits, std::memory_order_release);
}

bool ServiceVoiceRequests(Synth& s) {
    Engine& e = s.engine;
    EndNotesOfReassignedVoices(s);
    bool serviced = false;
    for (int p = 0; p < numParts; ++p) {
        const uint32_t bits = e.voiceRequests[p].exchange(0, std::memory_order_acquire);
        if (bits == 0) continue;
        serviced = true;
        for (int v = 0; v < numVoices; ++v)
            if (e.voicePart.I(v) == p) ServiceVoice(e, v, bits);
        if ((bits & requestRelease) != 0)
            for (int v = 0; v < numVoices; ++v)
                if (e.voicePart.I(v) == p) ReleaseVoice(s, v);
        // Last, so that a kill posted together with other requests wins; a
        // take after it leaves nothing of the killed voices.
        if ((bits & requestKill) != 0) KillPartVoices(s, p);
        if ((bits & requestTake) != 0) TakePartVoices(e, p);
        if ((bits & requestClearEffects) != 0) ClearPartEffects(e, p);
    }
    ExpireRestartMarks(s);
    return serviced;
}

bool VoiceRequestPending(const Engine& e, int part, uint32_t bits) {
    return (e.voiceRequests[part].load(std::memory_order_acquire) & bits) != 0;
}

bool WithdrawVoiceRequest(Engine& e, int part, uint32_t bits) {
    const uint32_t before = e.voiceRequests[part].fetch_and(~bits, std::memory_order_acq_rel);
    return (before & bits) == bits;
}

}  // namespace zendari
