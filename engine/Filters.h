// The two multimode filters of a voice: the input (times drive x 1024, so in
// units of 1/1024) plus the resonance feedback goes through the drive
// saturator (limit +-1.8), then two second-order sections (types 0..5) or a
// chain of four one-pole stages (types 6, 7). Coefficients come from the
// tables once per tick (FilterHandoff); the per-sample step only multiplies.
#pragma once

#include <algorithm>
#include <cstdint>

#include "Engine.h"

namespace zendari {

enum FilterType : int32_t {
    filterLowpass24 = 0,
    filterHighpass24 = 1,
    filterBandpass12 = 2,
    filterBandreject12 = 3,
    filterLowpass12 = 4,
    filterHighpass12 = 5,
    filterLowpass24cc = 6,
    filterLowpass18cc = 7,
    filterTypeCount = 8
};

// Per-part settings of one filter, decoded once per block. Signal fields are
// storage indices into VoiceAudio::signal.
struct FilterPartParams {
    int32_t source = sigNull;
    int32_t type = filterLowpass24;
    bool onePoleChain = false;  // types 6, 7
    float k1 = 0.0f, k2 = 0.0f;
    int32_t secondInput = sigNull;
    int32_t addedSignal = sigNull;
    int32_t firstOutput = sigFilter1First;  // where the first-section output goes
    int32_t output = sigFilter1;
};

// `index` 0 for Filter 1, 1 for Filter 2. A routing slot that holds no valid
// signal index reads the null signal; a type outside 0..7 is taken as 0.
FilterPartParams ReadFilterPartParams(const PartSlotArray& slots, int index);

namespace filter_detail {
// Beyond +-2048 the drive curve is flat; clamping first keeps the rounding of
// huge inputs from wrapping to the wrong end of the table.
constexpr float driveClamp = 4096.0f;
constexpr float denormalGuard = 1e-16f;
}  // namespace filter_detail

// One voice sample of filter `index`; `peak` collects the largest squared
// (saturator-input) value of the block. Audio thread.
inline void RenderFilter(VoiceAudio& va, const EngineTables& t, const FilterPartParams& p,
                         int index, float& peak) {
    using namespace filter_detail;
    FilterRamps& r = va.filter[index];
    FilterState& st = va.filterState[index];

    const float x = va.signal[p.source] * r.input.value + st.feedback;
    peak = std::max(peak, x * x);
    const float xc = std::clamp(x, -driveClamp, driveClamp);
    const int32_t i = RoundToInt(xc);
    // The gains used above serve this sample; their new values the next one.
    r.input.value += r.input.inc;
    r.feedback.value += r.feedback.inc;
    r.output.value += r.output.inc;
    r.g1.value += r.g1.inc;
    r.c1.value += r.c1.inc;
    r.g2.value += r.g2.inc;
    r.c1b.value += r.c1b.inc;
    const float s = LookUpAt(t.driveCurve, ClampIndex(i + 2048, 0, 4095), xc);

    float out;
    if (!p.onePoleChain) {
        va.signal[sigFilterScratch] = s;
        r.c2.value += r.c2.inc;
        r.c2b.value += r.c2b.inc;
        // Section 1: y1 = s[0], y2 = s[1]; the numerator acts on its own history.
        const float w = r.g1.value * s + r.c1.value * st.s[0] + r.c2.value * st.s[1];
        const float out1 = w + p.k1 * st.s[0] + st.s[1] + denormalGuard;
        st.s[1] = st.s[0];
        st.s[0] = w;
        va.signal[p.firstOutput] = out1;
        // Section 2: z1 = s[2], z2 = s[3].
        const float w2 =
            r.g2.value * va.signal[p.secondInput] + r.c1b.value * st.s[2] + r.c2b.value * st.s[3];
        out = w2 + p.k2 * st.s[2] + st.s[3] + denormalGuard + va.signal[p.addedSignal];
        st.s[3] = st.s[2];
        st.s[2] = w2;
    } else {
        // Four one-pole stages; the second section's gain ramp is the fourth pole.
        st.s[0] = r.c1.value * st.s[0] + r.g1.value * s;
        st.s[1] = r.c1.value * st.s[1] + st.s[0];
        st.s[2] = r.c1b.value * st.s[2] + st.s[1];
        st.s[3] = r.g2.value * st.s[3] + st.s[2];
        out = st.s[3];
    }
    st.feedback = out * r.feedback.value;
    va.signal[p.output] = out * r.output.value;
}

// Coefficient, output-gain and feedback-gain targets of one filter.
struct FilterTargets {
    float g1 = 0.0f, c1 = 0.0f, c2 = 0.0f;
    float g2 = 0.0f, c1b = 0.0f, c2b = 0.0f;
    float output = 1.0f;
    float feedback = 0.0f;
};

// Targets for a type from the cutoff, resonance and shift control values and
// the part's cutoff correction (slot 274).
FilterTargets ComputeFilterTargets(const EngineTables& t, int type, float cutoff, float resonance,
                                   float shift, float correction);

// Per-tick handoff of both filters of `voice` (each unless its skip bit is
// set): the ramps toward the targets, snapped when the filter's snap flag is
// set. Audio thread.
void FilterHandoff(Engine& engine, int voice, int part);

}  // namespace zendari
