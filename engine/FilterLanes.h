// A filter of four voices of one part side by side (FilterQuad): the ramps
// and state of each voice in one lane, its signals through per-lane
// pointers. FilterSample (Filters.h) runs on it unchanged, so each lane
// computes exactly what the one-voice form computes, while the feedback
// recursions of four voices (eight, with two quads in one loop) share the
// processor. Spare lanes copy the first voice of their quad and compute in
// their own lanes of the group's signals. Audio thread.
#pragma once

#include "LaneIsa.h"

#include <algorithm>
#include <type_traits>

#include "Filters.h"
#include "Lanes.h"

namespace zendari {

ZENDARI_LANES_BEGIN

struct FilterQuad {
    struct Ramps {
        LaneRamp feedback, input, g1, c1, c2, g2, c1b, c2b, output;
    } r;
    struct State {
        Lanes s[4];
        Lanes feedback;
    } st;
    LaneInput in;
    LaneOutput scratch, first;
    LaneInput second, added;
    LaneOutput out;
};

namespace filter_detail {

struct RampPair {
    FloatRamp FilterRamps::*voice;
    LaneRamp FilterQuad::Ramps::*quad;
};

constexpr RampPair rampPairs[] = {
    {&FilterRamps::feedback, &FilterQuad::Ramps::feedback},
    {&FilterRamps::input, &FilterQuad::Ramps::input},
    {&FilterRamps::g1, &FilterQuad::Ramps::g1},
    {&FilterRamps::c1, &FilterQuad::Ramps::c1},
    {&FilterRamps::c2, &FilterQuad::Ramps::c2},
    {&FilterRamps::g2, &FilterQuad::Ramps::g2},
    {&FilterRamps::c1b, &FilterQuad::Ramps::c1b},
    {&FilterRamps::c2b, &FilterQuad::Ramps::c2b},
    {&FilterRamps::output, &FilterQuad::Ramps::output},
};

}  // namespace filter_detail

// Lane l from a voice's ramps and state.
inline void SetLane(FilterQuad& q, int l, const FilterRamps& r, const FilterState& st) {
    for (const auto& pair : filter_detail::rampPairs) {
        (q.r.*pair.quad).value[l] = (r.*pair.voice).value;
        (q.r.*pair.quad).inc[l] = (r.*pair.voice).inc;
    }
    for (int k = 0; k < 4; ++k) q.st.s[k][l] = st.s[k];
    q.st.feedback[l] = st.feedback;
}

// Lane l back into a voice's ramps (their values; the increments stay) and
// state.
inline void GetLane(const FilterQuad& q, int l, FilterRamps& r, FilterState& st) {
    for (const auto& pair : filter_detail::rampPairs) (r.*pair.voice).value = (q.r.*pair.quad).value[l];
    for (int k = 0; k < 4; ++k) st.s[k] = q.st.s[k][l];
    st.feedback = q.st.feedback[l];
}

// The signals of a quad: those of its first voice (the others lie beside).
inline void SetSignals(FilterQuad& q, const FilterVoice& first) {
    q.in.Set(0, first.in);
    q.second.Set(0, first.second);
    q.added.Set(0, first.added);
    q.scratch.Set(0, first.scratch);
    q.first.Set(0, first.first);
    q.out.Set(0, first.out);
}

// Lanes 0 .. count - 1 from voices[0 .. count - 1]; the others copy voice 0.
inline FilterQuad ToQuad(const FilterVoice* voices, int count) {
    FilterQuad q;
    for (int l = 0; l < laneCount; ++l) {
        const FilterVoice& v = voices[l < count ? l : 0];
        SetLane(q, l, v.r, v.st);
    }
    SetSignals(q, voices[0]);
    return q;
}

inline void FromQuad(const FilterQuad& q, FilterVoice* voices, int count) {
    for (int l = 0; l < count; ++l) GetLane(q, l, voices[l].r, voices[l].st);
}

// The most quads of a group.
constexpr int groupQuads = groupLanes / laneCount;

// n samples of filter `index` of `count` (1 .. groupLanes) voices of a group
// (their records, and the first voice of each quad's signals in a
// FilterVoice), two quads side by side, pair after pair; `peak` takes the
// largest squared saturator input of the real lanes.
template <typename Voices, typename SignalsOf>
inline void FilterQuadBlock(Voices&& voice, SignalsOf&& signalsOf, int index, int count,
                            const FilterPartParams& p, const EngineTables& t, int n, float& peak) {
    const int quads = (count + laneCount - 1) / laneCount;
    for (int j = 0; j < quads; j += 2) {
        auto run = [&](auto together) {
            constexpr int k = decltype(together)::value;
            FilterQuad q[k];
            Lanes peaks[k];
            for (int h = 0; h < k; ++h) {
                const int first = laneCount * (j + h);
                for (int l = 0; l < laneCount; ++l) {
                    const VoiceAudio& va = voice(first + l < count ? first + l : first);
                    SetLane(q[h], l, va.filter[index], va.filterState[index]);
                }
                SetSignals(q[h], signalsOf(first));
                peaks[h] = Broadcast(peak);
            }
            FilterBlock(q, p, t, n, peaks);
            for (int h = 0; h < k; ++h) {
                const int first = laneCount * (j + h);
                const int lanes = std::min(count - first, laneCount);
                for (int l = 0; l < lanes; ++l) {
                    VoiceAudio& va = voice(first + l);
                    GetLane(q[h], l, va.filter[index], va.filterState[index]);
                    peak = Max(peak, peaks[h][l]);
                }
            }
        };
        if (j + 1 < quads)
            run(std::integral_constant<int, 2>{});
        else
            run(std::integral_constant<int, 1>{});
    }
}

// The filter of `count` (1 .. groupLanes) voices inside a step that runs sample by
// sample (a feedback loop), four voices per quad: begun from the voices'
// runs, sampled at each sample of the loop, ended back into the runs. Each
// lane computes exactly what the voice's FilterRun computes, its peak
// included. Audio thread.
struct FilterLoopQuads {
    FilterQuad q[groupQuads];
    Lanes peak[groupQuads] = {};
    int quads = 0;
    int count = 0;
    const FilterPartParams* p = nullptr;
    const EngineTables* t = nullptr;
    void (*sample)(FilterLoopQuads& f, int i) = nullptr;

    template <FilterShape shape>
    static void SampleAs(FilterLoopQuads& f, int i) {
        for (int j = 0; j < f.quads; ++j) FilterSample<shape>(f.q[j], *f.p, *f.t, i, f.peak[j]);
    }

    void Begin(FilterRun* const* runs, int voices) {
        count = std::min(voices, groupLanes);
        quads = (count + laneCount - 1) / laneCount;
        p = runs[0]->p;
        t = runs[0]->tables;
        FilterVoice f[groupLanes];
        for (int l = 0; l < count; ++l) f[l] = runs[l]->f;
        for (int j = 0; j < quads; ++j) {
            const int lanes = std::min(count - laneCount * j, laneCount);
            q[j] = ToQuad(f + laneCount * j, lanes);
            for (int l = 0; l < laneCount; ++l)
                peak[j][l] = runs[l < lanes ? laneCount * j + l : laneCount * j]->peak;
        }
        WithShape(p->shape, [this](auto shape) { sample = SampleAs<decltype(shape)::value>; });
    }

    void End(FilterRun* const* runs) const {
        FilterVoice f[groupLanes];
        for (int l = 0; l < count; ++l) f[l] = runs[l]->f;
        for (int j = 0; j < quads; ++j) {
            const int lanes = std::min(count - laneCount * j, laneCount);
            FromQuad(q[j], f + laneCount * j, lanes);
            for (int l = 0; l < lanes; ++l) runs[laneCount * j + l]->peak = peak[j][l];
        }
        for (int l = 0; l < count; ++l) runs[l]->f = f[l];
    }
};

ZENDARI_LANES_END

}  // namespace zendari
