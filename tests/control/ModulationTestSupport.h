// Fixture for the control-rate voice tests: a synthesizer whose part 0 has a
// given number of voices, helpers that set part slots and modulation routes
// and start envelopes the way note handling does, and one control-rate step
// (the modulation pass, then envelopes and LFOs) without the rest of the tick.
#pragma once

#include <memory>

#include "EnvelopesLfos.h"
#include "ModulationMatrix.h"
#include "SlotIds.h"
#include "TestSupport.h"
#include "VoiceAllotment.h"

namespace zendari::test {

struct VoiceRig {
    std::unique_ptr<Synth> synth = MakeSynth();
    Engine& e = synth->engine;

    explicit VoiceRig(int voices = 2) {
        e.partMix[0].SetI(mixVoices, voices);
        RecomputeAllotment(e);
    }

    VoiceControl& W(int voice = 0) { return e.voiceControl[voice]; }

    // Working and target value, so parameter smoothing leaves it in place.
    void Set(int slot, float value) {
        e.partSlots[0].SetF(slot, value);
        e.partTargets[0].SetF(slot, value);
    }
    void SetInt(int slot, int32_t value) {
        e.partSlots[0].SetI(slot, value);
        e.partTargets[0].SetI(slot, value);
    }

    // Modulation slot j as the routing tables resolve it: the source field,
    // the multiplicative and additive fields (one of them the sink), the
    // offset and the engine amount.
    void Route(int j, int sourceField, int mulField, int addField, float offset, float amount) {
        SetInt(slotModSourceField1 + j, sourceField);
        SetInt(slotModMulField1 + j, mulField);
        SetInt(slotModAddField1 + j, addField);
        Set(slotModOffset1 + j, offset);
        Set(slotModAmount1 + j, amount);
    }

    // Key start of envelope n as note handling does it.
    void StartEnvelope(int voice, int n, int delayTicks) {
        VoiceControl& w = W(voice);
        w.SetI(vc::egState + vc::egWordStride * n, egDelay);
        w[vc::egTarget + vc::egWordStride * n] = 1.2f;
        w.SetI(vc::egDelayCounter + vc::egWordStride * n, delayTicks);
        w.SetI(vc::egPunchCounter + n, 30);
    }
    void ReleaseEnvelope(int voice, int n) {
        W(voice).SetI(vc::egState + vc::egWordStride * n, egRelease);
        W(voice)[vc::egTarget + vc::egWordStride * n] = 0.0000001f;
    }

    float EgOutput(int voice, int n) { return W(voice)[vc::egOutput + 2 * n]; }
    int32_t EgState(int voice, int n) { return W(voice).I(vc::egState + vc::egWordStride * n); }

    // Steps 5 and 6 of the control tick for every allotted voice.
    void Tick() {
        const int limit = e.voiceLimit.load();
        for (int v = 0; v < limit; ++v)
            if (e.voicePart.I(v) >= 0) UpdateVoiceModulation(*synth, v);
        UpdateLfosAndEnvelopes(*synth);
    }
};

}  // namespace zendari::test
