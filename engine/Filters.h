// The two multimode filters of a voice: the input (times drive x 1024, so in
// units of 1/1024) plus the resonance feedback goes through the drive
// saturator (limit +-1.8), then two second-order sections (types 0..5) or a
// chain of four one-pole stages (types 6, 7). Coefficients come from the
// tables once per tick (FilterHandoff); the per-sample step only multiplies.
#pragma once

#include "LaneIsa.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "Engine.h"
#include "Lanes.h"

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

// Where a filter's second section and added signal come from, when the type's
// fixed routes read what the filter itself wrote in the same sample (then the
// value is taken directly, not back from the signal words).
enum class FilterShape {
    secondFromFirst,      // second section on the first-section output (types 0..2)
    secondFromSaturated,  // ... on the saturated input, first section added (type 3)
    addsFirst,            // first-section output added (types 4, 5)
    general,              // both routes read through the signal words
    onePoleChain,         // types 6, 7: no sections, no routes
};

// Per-part settings of one filter, decoded once per block. Signal fields are
// storage indices into VoiceAudio::signal.
struct FilterPartParams {
    int32_t source = sigNull;
    int32_t type = filterLowpass24;
    bool onePoleChain = false;  // types 6, 7
    FilterShape shape = FilterShape::general;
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

ZENDARI_LANES_BEGIN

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
                                 const ModuleSignals& s) {
    return {va.filter[index],        va.filterState[index], s.In(p.source),
            s.Out(sigFilterScratch), s.Out(p.firstOutput),  s.In(p.secondInput),
            s.In(p.addedSignal),     s.Out(p.output)};
}

inline void StoreFilterVoice(VoiceAudio& va, int index, const FilterVoice& f) {
    va.filter[index] = f.r;
    va.filterState[index] = f.st;
}

// One sample of one voice (FilterVoice) or of four side by side (FilterQuad,
// FilterLanes.h); `peak` collects the largest squared (saturator-input)
// value. Always inlined into the loops over a block.
template <FilterShape shape, typename Voice, typename Value>
[[gnu::always_inline]] inline void FilterSample(Voice& f, const FilterPartParams& p,
                                                const EngineTables& t, int i, Value& peak) {
    using namespace filter_detail;
    auto& r = f.r;
    auto& st = f.st;

    const Value x = f.in[i] * r.input.value + st.feedback;
    peak = Max(peak, x * x);
    const Value xc = Clamp(x, -driveClamp, driveClamp);
    // The segment of xc rounded, clamped to the table; the same index comes
    // from x limited to the table first, without waiting for xc.
    const auto k = RoundToInt(LimitNanLow(x, -2048.0f, 2047.0f)) + 2048;
    // The gains used above serve this sample; their new values the next one.
    r.input.value += r.input.inc;
    r.feedback.value += r.feedback.inc;
    r.output.value += r.output.inc;
    r.g1.value += r.g1.inc;
    r.c1.value += r.c1.inc;
    r.g2.value += r.g2.inc;
    r.c1b.value += r.c1b.inc;
    const Value s = LookUpAt(t.driveCurve, k, xc);

    Value out;
    if constexpr (shape != FilterShape::onePoleChain) {
        Put(f.scratch, i, s);
        r.c2.value += r.c2.inc;
        r.c2b.value += r.c2b.inc;
        // Section 1: y1 = s[0], y2 = s[1]; the numerator acts on its own history.
        const Value w = r.g1.value * s + r.c1.value * st.s[0] + r.c2.value * st.s[1];
        const Value out1 = w + p.k1 * st.s[0] + st.s[1] + denormalGuard;
        st.s[1] = st.s[0];
        st.s[0] = w;
        Put(f.first, i, out1);
        Value second, added;
        if constexpr (shape == FilterShape::secondFromFirst) {
            second = out1;
            added = f.added[i];
        } else if constexpr (shape == FilterShape::secondFromSaturated) {
            second = s;
            added = out1;
        } else if constexpr (shape == FilterShape::addsFirst) {
            second = f.second[i];
            added = out1;
        } else {
            second = f.second[i];
            added = f.added[i];
        }
        // Section 2: z1 = s[2], z2 = s[3].
        const Value w2 = r.g2.value * second + r.c1b.value * st.s[2] + r.c2b.value * st.s[3];
        out = w2 + p.k2 * st.s[2] + st.s[3] + denormalGuard + added;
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
    Put(f.out, i, out * r.output.value);
}

// Calls f with the filter's shape as a compile-time constant.
template <typename F>
inline void WithShape(FilterShape shape, F&& f) {
    using S = FilterShape;
    switch (shape) {
        case S::secondFromFirst:
            f(std::integral_constant<S, S::secondFromFirst>{});
            break;
        case S::secondFromSaturated:
            f(std::integral_constant<S, S::secondFromSaturated>{});
            break;
        case S::addsFirst:
            f(std::integral_constant<S, S::addsFirst>{});
            break;
        case S::onePoleChain:
            f(std::integral_constant<S, S::onePoleChain>{});
            break;
        default:
            f(std::integral_constant<S, S::general>{});
            break;
    }
}

namespace filter_detail {

// Sample i of each of the K voices (or quads), written out in full so that
// their recursions sit side by side in one loop body.
template <FilterShape shape, typename Voice, typename Value, int... k>
[[gnu::always_inline]] inline void FilterSamples(Voice* f, const FilterPartParams& p,
                                                 const EngineTables& t, int i, Value* peak,
                                                 std::integer_sequence<int, k...>) {
    (FilterSample<shape>(f[k], p, t, i, peak[k]), ...);
}

}  // namespace filter_detail

// n samples of K filters of one part side by side, in the loop of the
// filter's shape.
template <int K, typename Voice, typename Value>
inline void FilterBlock(Voice (&f)[K], const FilterPartParams& p, const EngineTables& t, int n,
                        Value (&peak)[K]) {
    // The loop runs on local copies, which the compiler can keep in registers.
    auto loop = [&](auto shape) {
        Voice local[K];
        Value loudest[K];
        for (int k = 0; k < K; ++k) {
            local[k] = f[k];
            loudest[k] = peak[k];
        }
        for (int i = 0; i < n; ++i)
            filter_detail::FilterSamples<decltype(shape)::value>(
                local, p, t, i, loudest, std::make_integer_sequence<int, K>{});
        for (int k = 0; k < K; ++k) {
            f[k] = local[k];
            peak[k] = loudest[k];
        }
    };
    WithShape(p.shape, loop);
}

// n samples of one voice's filter.
inline void FilterBlock(FilterVoice& voice, const FilterPartParams& p, const EngineTables& t, int n,
                        float& peak) {
    FilterVoice f[1] = {voice};
    float loudest[1] = {peak};
    FilterBlock(f, p, t, n, loudest);
    voice = f[0];
    peak = loudest[0];
}

// Filter `index` (0 or 1) of one voice as a run (see Oscillators.h).
struct FilterRun {
    FilterVoice f;
    int index;
    const FilterPartParams* p;
    const EngineTables* tables;
    float peak;

    void Sample(int i) {
        WithShape(p->shape, [&](auto shape) {
            FilterSample<decltype(shape)::value>(f, *p, *tables, i, peak);
        });
    }

    void Block(int n) { FilterBlock(f, *p, *tables, n, peak); }
};

// One voice sample of filter `index` (0 or 1) in the voice's signal words.
// Audio thread.
inline void RenderFilter(VoiceAudio& va, const EngineTables& t, const FilterPartParams& p,
                         int index, float& peak) {
    const VoiceSignals words{SignalWordsOf(va), nullptr};
    FilterVoice f = FilterVoiceOf(va, index, p, ModuleSignals{words});
    FilterBlock(f, p, t, 1, peak);
    StoreFilterVoice(va, index, f);
}

ZENDARI_LANES_END

// Targets for a type from the cutoff, resonance and shift control values and
// the part's cutoff correction (slot 274).
FilterTargets ComputeFilterTargets(const EngineTables& t, int type, float cutoff, float resonance,
                                   float shift, float correction);

// Per-tick handoff of both filters of `voice` (each unless its skip bit is
// set): the ramps toward the targets, snapped when the filter's snap flag is
// set. Audio thread.
void FilterHandoff(Engine& engine, int voice, int part);

}  // namespace zendari
