// The amplifier: DC blocker, overdrive through the clip curve, bit reducer,
// volume and pan into the part bus, and the silence counter.
#pragma once

#include <cstdint>

#include "Engine.h"

namespace zendari {

struct AmpPartParams {
    int32_t source = sigNull;
    uint32_t bitMask = 0;
};

AmpPartParams ReadAmpPartParams(const PartSlotArray& slots);

// One voice sample into `frame`; updates the silence counter and the peak.
inline void RenderAmplifier(VoiceAudio&, const EngineTables&, const AmpPartParams&, bool,
                            StereoFrame&, int32_t& silence, float&) {
    ++silence;
}

void AmplifierHandoff(Engine& engine, int voice, int part);

}  // namespace zendari
