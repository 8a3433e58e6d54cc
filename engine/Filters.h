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

// One voice's filter while a block runs: its ramps and state taken out of the
// voice record, and where its signals are read ([i]) and written.
struct FilterVoice {
    FilterRamps r;
    FilterState st;
    const float* in;
    float* scratch;  // saturated input (types 0..5)
    float* first;    // first-section output (types 0..5)
    const float* second;
    const float* added;
    float* out;
};

// Filter `index` (0 or 1) of a voice with its signals at `s`.
inline FilterVoice FilterVoiceOf(const VoiceAudio& va, int index, const FilterPartParams& p,
                                 const SignalPointers& s) {
    return {va.filter[index], va.filterState[index], s[p.source],      s[sigFilterScratch],
            s[p.firstOutput], s[p.secondInput],      s[p.addedSignal], s[p.output]};
}

inline void StoreFilterVoice(VoiceAudio& va, int index, const FilterVoice& f) {
    va.filter[index] = f.r;
    va.filterState[index] = f.st;
}

// One sample; `peak` collects the largest squared (saturator-input) value.
template <bool onePoleChain>
inline void FilterSample(FilterVoice& f, const FilterPartParams& p, const EngineTables& t, int i,
                         float& peak) {
    using namespace filter_detail;
    FilterRamps& r = f.r;
    FilterState& st = f.st;

    const float x = f.in[i] * r.input.value + st.feedback;
    peak = std::max(peak, x * x);
    const float xc = std::clamp(x, -driveClamp, driveClamp);
    const int32_t k = RoundToInt(xc);
    // The gains used above serve this sample; their new values the next one.
    r.input.value += r.input.inc;
    r.feedback.value += r.feedback.inc;
    r.output.value += r.output.inc;
    r.g1.value += r.g1.inc;
    r.c1.value += r.c1.inc;
    r.g2.value += r.g2.inc;
    r.c1b.value += r.c1b.inc;
    const float s = LookUpAt(t.driveCurve, ClampIndex(k + 2048, 0, 4095), xc);

    float out;
    if (!onePoleChain) {
        f.scratch[i] = s;
        r.c2.value += r.c2.inc;
        r.c2b.value += r.c2b.inc;
        // Section 1: y1 = s[0], y2 = s[1]; the numerator acts on its own history.
        const float w = r.g1.value * s + r.c1.value * st.s[0] + r.c2.value * st.s[1];
        const float out1 = w + p.k1 * st.s[0] + st.s[1] + denormalGuard;
        st.s[1] = st.s[0];
        st.s[0] = w;
        f.first[i] = out1;
        // Section 2: z1 = s[2], z2 = s[3].
        const float w2 = r.g2.value * f.second[i] + r.c1b.value * st.s[2] + r.c2b.value * st.s[3];
        out = w2 + p.k2 * st.s[2] + st.s[3] + denormalGuard + f.added[i];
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
    f.out[i] = out * r.output.value;
}

// n samples of `lanes` voices of one part, interleaved sample by sample so
// that the voices' recursions (each sample waits for the previous one's
// feedback) overlap in the processor. Audio thread.
template <int lanes>
inline void FilterLanes(FilterVoice* voices, const FilterPartParams& p, const EngineTables& t,
                        int n, float& peak) {
    FilterVoice f[lanes];
    for (int l = 0; l < lanes; ++l) f[l] = voices[l];
    float loudest = peak;
    if (p.onePoleChain) {
        for (int i = 0; i < n; ++i)
            for (int l = 0; l < lanes; ++l) FilterSample<true>(f[l], p, t, i, loudest);
    } else {
        for (int i = 0; i < n; ++i)
            for (int l = 0; l < lanes; ++l) FilterSample<false>(f[l], p, t, i, loudest);
    }
    for (int l = 0; l < lanes; ++l) voices[l] = f[l];
    peak = loudest;
}

// One voice sample of filter `index` (0 or 1) in the voice's signal words.
// Audio thread.
inline void RenderFilter(VoiceAudio& va, const EngineTables& t, const FilterPartParams& p,
                         int index, float& peak) {
    FilterVoice f = FilterVoiceOf(va, index, p, SignalWordsOf(va));
    FilterLanes<1>(&f, p, t, 1, peak);
    StoreFilterVoice(va, index, f);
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
