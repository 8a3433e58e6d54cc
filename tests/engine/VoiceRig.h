// A single voice of part 0 driven without the control tick: tests set the
// part's routing slots and the voice's control words directly, then run the
// audio handoff once per tick and either the per-sample module chain
// (recording one voice signal) or the block's voice loop into the part bus.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "AudioHandoff.h"
#include "BlockRender.h"
#include "EngineSetup.h"
#include "ModuleSkipMask.h"
#include "ParameterSmoothing.h"
#include "SlotIds.h"
#include "TestSupport.h"
#include "VoiceRender.h"
#include "WaveSets.h"

namespace zendari::test {

constexpr double sampleRate = 44100.0;

// Pitch value of a frequency at 44100 Hz (0 = 0.3364563 Hz, 1/192 a semitone).
inline float PitchForHz(double hz) {
    return static_cast<float>(std::log2(hz / 0.3364563) / 16.0);
}

// The 440 Hz pitch value.
constexpr float pitchA440 = 0.6470571f;

struct VoiceRig {
    std::unique_ptr<Synth> synth = MakeSynth();
    Engine& e = synth->engine;
    PartSlotArray& slots = e.partSlots[0];
    VoiceControl& vc = e.voiceControl[0];
    VoiceAudio& va = e.voiceAudio[0];

    VoiceRig() {
        e.voiceLimit.store(1);
        e.partMix[0].SetF(mixVolume, 1.0f);
        e.partMix[0].SetF(mixPan, 0.5f);
        e.globals.SetF(globalMasterLevel, 1.0f);
        e.globals.SetF(globalMasterPanning, 0.5f);
        vc[slotAmpVolume] = 1.0f;
        vc[slotAmpPanning] = 1.0f;  // left channel only
        UpdateMask();
    }

    // Writes a routing slot and recomputes the module-skip mask, as applying
    // a routing parameter does.
    void Route(int slot, int32_t signal) {
        slots.SetI(slot, signal);
        UpdateMask();
    }

    // A source module runs whenever a mixer input references it; with the
    // amplifier on "NONE" its output field is recorded untouched.
    void Observe(int32_t signal) { Route(slotMixSource1, signal); }

    void UpdateMask() { slots.SetU(slotSkipMask, ComputeSkipMask(slots, e.partTargets[0])); }

    void SetSubsampling(int code) {
        slots.SetI(slotSubsamplingCode, code);
        UpdateSubsamplingSlots(e, 0);
        UpdateDerivedSlots(slots);
    }

    void Handoff() {
        UpdateDerivedSlots(slots);
        AudioHandoff(e, 0);
    }

    // `samples` voice samples of the per-sample chain, one handoff per tick;
    // the value of `signal` after each.
    std::vector<float> Record(int signal, int samples) {
        std::vector<float> out;
        StereoFrame frame;
        VoicePeaks peaks;
        while (static_cast<int>(out.size()) < samples) {
            Handoff();
            const PartRenderParams p = ReadPartRenderParams(slots);
            VoiceRenderContext c{
                va,          *e.tables,         p,    e.waveguideLine[0].data(), e.noiseSeed[0],
                e.pinkState, e.voiceSilence[0], peaks};
            for (int f = p.step - 1; f < blockFrames && static_cast<int>(out.size()) < samples;
                 f += p.step) {
                RenderVoiceSample(c, frame);
                out.push_back(va.signal[signal]);
            }
        }
        return out;
    }

    // Runs `ticks` ticks of the per-sample chain (ramps settle).
    void Settle(int ticks) {
        Record(sigNull, ticks * (blockFrames >> slots.I(slotSubsamplingCode)));
    }

    // One tick: the handoff, then the voice loop into a cleared part bus.
    PartBus RenderBlock() {
        Handoff();
        for (int f = 0; f < blockFrames; ++f) e.bus[0][f] = StereoFrame{};
        RenderVoices(e);
        return e.bus[0];
    }
};

}  // namespace zendari::test
