// Block render, in the fixed order: clear the active buses, run the voices,
// interpolate subsampled buses, then the per-frame mixer and master stage.
#include "BlockRender.h"

#include <algorithm>

#include "Effects.h"
#include "PartOverdrive.h"
#include "Rounding.h"
#include "SlotIds.h"
#include "VoiceGroupRender.h"
#include "VoiceRender.h"

namespace zendari {

namespace {

// Any code other than 2 or 4 counts as 1, so the step always divides the 32 frames of a block and
// the last voice sample lands on frame 31.
int StepOf(const PartSlotArray& slots) {
    const int s = slots.I(slotSubsamplingStep);
    return (s == 2 || s == 4) ? s : 1;
}

// Zero counts as active; only a negative entry switches the part off.
bool IsActive(const Engine& e, int part) { return e.activePart.I(part) >= 0; }

// Raises the slot and never lowers it, so a peak outlasts the block until other code resets the
// slot.
void RaisePeak(PartSlotArray& slots, int slot, float value) {
    if (value > slots.F(slot)) slots.SetF(slot, value);
}

void RaisePeak(GlobalSlotArray& slots, int slot, float value) {
    if (value > slots.F(slot)) slots.SetF(slot, value);
}

// Mixer values of one part, read once per block (the control tick smooths
// them between blocks).
struct PartChannel {
    bool active = false;
    float volume = 0.0f, pan = 0.0f, reverbSend = 0.0f, chorusSend = 0.0f;
    // Largest squared sample of either side after volume and pan; an amplitude of 0.5 gives 0.25.
    float peak = 0.0f;
};

}  // namespace

PartRenderParams ReadPartRenderParams(const PartSlotArray& slots) {
    PartRenderParams p;
    p.skip = slots.U(slotSkipMask);
    p.step = StepOf(slots);
    p.osc = ReadOscPartParams(slots);
    p.mix = ReadMixPartParams(slots);
    p.filter[0] = ReadFilterPartParams(slots, 0);
    p.filter[1] = ReadFilterPartParams(slots, 1);
    p.waveguide = ReadWaveguidePartParams(slots);
    p.formant = ReadFormantPartParams(slots);
    p.amp = ReadAmpPartParams(slots);
    return p;
}

namespace {

// One voice sample by sample through the whole chain on its signal words:
// the reference that the block-wise groups must match (perSampleVoices).
void RenderVoiceSamples(Engine& e, int v, const PartRenderParams& p, VoicePeaks& peaks,
                        PartBus& bus) {
    VoiceRenderContext c{e.voiceAudio[v],           *e.tables,      p,
                         e.waveguideLine[v].data(), e.noiseSeed[v], e.pinkState,
                         e.voiceSilence[v],         peaks};
    // At step 4 the voice fills frames 3, 7, ... 31; InterpolateBus fills the ones between.
    for (int f = p.step - 1; f < blockFrames; f += p.step) RenderVoiceSample(c, bus[f]);
}

}  // namespace

// Voices are rendered in voice order (the pink-noise state is shared, and the
// bus sums each frame in that order); consecutive voices of a part go in
// groups.
uint32_t RenderVoices(Engine& e) {
    PartRenderParams params[numParts];
    const VoiceBlockPlan* plans[numParts] = {};
    VoicePeaks peaks[numParts];
    bool read[numParts] = {};
    VoiceGroup group;
    int groupPart = 0;
    auto flush = [&] {
        if (group.count > 0)
            RenderVoiceGroup(e, group, params[groupPart], *plans[groupPart], peaks[groupPart],
                             e.bus[groupPart]);
        group.count = 0;
    };
    const int limit = e.voiceLimit.load(std::memory_order_relaxed);
    for (int v = 0; v < limit; ++v) {
        const int part = e.voicePart.I(v);
        if (part < 0 || part >= numParts || e.voiceSilence[v] >= silenceLimit) continue;
        if (!read[part]) {
            params[part] = ReadPartRenderParams(e.partSlots[part]);
            plans[part] = &PlanVoiceBlock(params[part], e.voicePlans[part]);
            read[part] = true;
        }
        if (e.perSampleVoices) {
            RenderVoiceSamples(e, v, params[part], peaks[part], e.bus[part]);
            continue;
        }
        if (group.count == maxGroupVoices || (group.count > 0 && groupPart != part)) flush();
        groupPart = part;
        group.voice[group.count++] = v;
    }
    flush();
    uint32_t voiced = 0;
    for (int p = 0; p < numParts; ++p) {
        if (!read[p]) continue;
        voiced |= 1u << p;
        RaisePeak(e.partSlots[p], slotPeakFilter1, peaks[p].filter1);
        RaisePeak(e.partSlots[p], slotPeakFilter2, peaks[p].filter2);
        RaisePeak(e.partSlots[p], slotPeakAmp, peaks[p].amp);
    }
    return voiced;
}

// Step 2: each skipped frame is the mean of its two neighbours. Step 4: the
// three skipped frames lie at a quarter, a half and three quarters of the way
// from the frame before to the frame after.
void InterpolateBus(PartBus& bus, int step) {
    if (step != 2 && step != 4) return;
    for (int k = 0; k < blockFrames / step; ++k) {
        // The first stretch starts from the previous block's last frame, kept at index
        // blockFrames, so the line runs on across the block boundary. At step 4, k = 1 goes from
        // frame 3 to frame 7 and fills 4, 5 and 6.
        const int before = k == 0 ? blockFrames : step * k - 1;
        const StereoFrame a = bus[before];
        const StereoFrame b = bus[step * k + step - 1];
        if (step == 2) {
            bus[2 * k].left = (a.left + b.left) * 0.5f;
            bus[2 * k].right = (a.right + b.right) * 0.5f;
            continue;
        }
        for (int i = 0; i < step - 1; ++i) {
            const float t = static_cast<float>(i + 1) / static_cast<float>(step);
            bus[step * k + i].left = a.left + (b.left - a.left) * t;
            bus[step * k + i].right = a.right + (b.right - a.right) * t;
        }
    }
}

float SoftClip(const EngineTables& tables, float value) {
    return LookUp(tables.clipCurve, 2048.0f * value);
}

void BlockRender(Engine& e, int16_t* out16, float* outLeft, float* outRight) {
    static_assert(blockFrames < overdriveRestFrames);
    if (!e.skipResting) ForgetEffectRests(e);
    PartChannel channel[numParts];
    for (int p = 0; p < numParts; ++p) {
        if (!IsActive(e, p)) continue;
        channel[p].active = true;
        for (int f = 0; f < blockFrames; ++f) e.bus[p][f] = StereoFrame{};
        const PartMix& mix = e.partMix[p];
        channel[p].reverbSend = mix.F(mixReverbSend);
        channel[p].chorusSend = mix.F(mixChorusSend);
        channel[p].volume = mix.F(mixVolume);
        channel[p].pan = mix.F(mixPan);
    }

    const uint32_t voiced = RenderVoices(e);

    int resting[numParts];
    int restingCount = 0;
    for (int p = 0; p < numParts; ++p) {
        if (!channel[p].active) continue;
        // No voice and a silent carried frame: the bus stays silent. If the
        // insert chain rests too, the part adds nothing to any sum (its
        // peak stays 0) and only its effects' ramps and lines move on.
        const StereoFrame carried = e.bus[p][blockFrames];
        if (e.skipResting && !(voiced & (1u << p)) && carried.left == 0.0f &&
            carried.right == 0.0f && PartEffectsRest(e, p)) {
            resting[restingCount++] = p;
            channel[p].active = false;
            continue;
        }
        InterpolateBus(e.bus[p], StepOf(e.partSlots[p]));
    }
    RestPartsEffects(e, resting, restingCount, blockFrames);

    const float masterVolume = e.globals.F(globalMasterLevel);
    const float masterPan = e.globals.F(globalMasterPanning);
    const bool mute = e.outputMute.load(std::memory_order_relaxed) != 0;
    float masterPeakL = 0.0f, masterPeakR = 0.0f;
    // No part sounds and the reverb and chorus rest: every frame is the same
    // silent frame, and the global effects only move on.
    const bool silent = std::none_of(channel, channel + numParts,
                                     [](const PartChannel& ch) { return ch.active; }) &&
                        e.skipResting && ReverbRests(e) && ChorusRests(e);
    if (silent) {
        RestReverb(e, blockFrames);
        RestChorus(e, blockFrames);
    }
    for (int f = 0; f < blockFrames; ++f) {
        if (silent && f > 0) {
            if (out16) {
                out16[2 * f] = out16[0];
                out16[2 * f + 1] = out16[1];
            }
            if (outLeft) outLeft[f] = outLeft[0];
            if (outRight) outRight[f] = outRight[0];
            continue;
        }
        float dryL = 0.0f, dryR = 0.0f, revL = 0.0f, revR = 0.0f, choL = 0.0f, choR = 0.0f;
        for (int p = 0; p < numParts; ++p) {
            PartChannel& ch = channel[p];
            if (!ch.active) continue;
            PartBus& bus = e.bus[p];
            if (f == blockFrames - 1) bus[blockFrames] = bus[blockFrames - 1];
            float l = bus[f].left, r = bus[f].right;
            ProcessPartEffects(e, p, l, r);
            const float left = l * ch.volume * ch.pan;
            const float right = r * ch.volume * (1.0f - ch.pan);
            ch.peak = std::max({ch.peak, left * left, right * right});
            dryL += left;
            dryR += right;
            revL += left * ch.reverbSend;
            revR += right * ch.reverbSend;
            choL += left * ch.chorusSend;
            choR += right * ch.chorusSend;
        }
        if (!silent) {
            ProcessReverb(e, revL, revR, dryL, dryR);
            ProcessChorus(e, choL, choR, dryL, dryR);
        }

        const float left = dryL * masterVolume * masterPan;
        const float right = dryR * masterVolume * (1.0f - masterPan);
        masterPeakL = std::max(masterPeakL, left * left);
        masterPeakR = std::max(masterPeakR, right * right);
        const float clipL = SoftClip(*e.tables, left);
        const float clipR = SoftClip(*e.tables, right);
        if (out16) {
            out16[2 * f] = mute ? int16_t{0} : static_cast<int16_t>(RoundToInt(clipL * 32767.0f));
            out16[2 * f + 1] =
                mute ? int16_t{0} : static_cast<int16_t>(RoundToInt(clipR * 32767.0f));
        }
        if (outLeft) outLeft[f] = clipL;
        if (outRight) outRight[f] = clipR;
    }
    for (int p = 0; p < numParts; ++p)
        if (channel[p].active) RaisePeak(e.partSlots[p], slotPeakPart, channel[p].peak);
    RaisePeak(e.globals, globalPeakLeft, masterPeakL);
    RaisePeak(e.globals, globalPeakRight, masterPeakR);
}

}  // namespace zendari
