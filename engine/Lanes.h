// Values side by side (voices, oscillators or filter bands): float and
// integer vectors of four lanes (GCC and Clang vector extensions, one SSE
// register on x86-64), or eight in the AVX2 compilation (LaneIsa.h), and the
// few helpers the voice modules need on them. Every lane computes exactly
// what the scalar code computes for its value: the same IEEE single-precision
// operations in the same order, comparisons written as the scalar code's
// std::max / std::clamp write them, and rounding to nearest with ties to
// even. Audio thread.
#pragma once

#include "LaneIsa.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "EngineDimensions.h"
#include "Rounding.h"
#include "SegmentTable.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace zendari {

ZENDARI_LANES_BEGIN

#if defined(ZENDARI_LANES_AVX2)
constexpr int laneCount = 8;
#else
constexpr int laneCount = 4;
#endif

using Lanes = float __attribute__((vector_size(4 * laneCount)));
using LaneInts = int32_t __attribute__((vector_size(4 * laneCount)));
using LaneUInts = uint32_t __attribute__((vector_size(4 * laneCount)));

// Every lane v (exactly, -0 and NaN included).
template <typename Vector, typename Value>
inline Vector BroadcastTo(Value v) {
    Vector r = {};
    for (int l = 0; l < laneCount; ++l) r[l] = v;
    return r;
}

inline Lanes Broadcast(float v) {
    return BroadcastTo<Lanes>(v);
}

// The scalar forms, so that module code can be written once for both.
inline float Max(float a, float b) {
    return std::max(a, b);
}
inline float Clamp(float x, float lo, float hi) {
    return std::clamp(x, lo, hi);
}
inline float LimitNanLow(float x, float lo, float hi) {
    const float m = x > lo ? x : lo;
    return m < hi ? m : hi;
}
inline void Put(float* out, int i, float v) {
    out[i] = v;
}

// maxps(a, b) is a > b ? a : b and minps(a, b) is a < b ? a : b, lane by lane.
#if defined(ZENDARI_LANES_AVX2)
inline Lanes MaxPs(Lanes a, Lanes b) {
    return reinterpret_cast<Lanes>(
        _mm256_max_ps(reinterpret_cast<__m256>(a), reinterpret_cast<__m256>(b)));
}
inline Lanes MinPs(Lanes a, Lanes b) {
    return reinterpret_cast<Lanes>(
        _mm256_min_ps(reinterpret_cast<__m256>(a), reinterpret_cast<__m256>(b)));
}
#elif defined(__SSE2__)
inline Lanes MaxPs(Lanes a, Lanes b) {
    return reinterpret_cast<Lanes>(
        _mm_max_ps(reinterpret_cast<__m128>(a), reinterpret_cast<__m128>(b)));
}
inline Lanes MinPs(Lanes a, Lanes b) {
    return reinterpret_cast<Lanes>(
        _mm_min_ps(reinterpret_cast<__m128>(a), reinterpret_cast<__m128>(b)));
}
#else
inline Lanes MaxPs(Lanes a, Lanes b) {
    return a > b ? a : b;
}
inline Lanes MinPs(Lanes a, Lanes b) {
    return a < b ? a : b;
}
#endif

// std::max(a, b), which is a < b ? b : a (a NaN b leaves a).
inline Lanes Max(Lanes a, Lanes b) {
    return MaxPs(b, a);
}

// std::clamp(x, lo, hi), which is std::min(std::max(x, lo), hi), and
// std::min(m, hi) is hi < m ? hi : m (a NaN stays).
inline Lanes Clamp(Lanes x, float lo, float hi) {
    return MinPs(Broadcast(hi), MaxPs(Broadcast(lo), x));
}

// x limited to lo .. hi, where a NaN gives lo.
inline Lanes LimitNanLow(Lanes x, float lo, float hi) {
    return MinPs(MaxPs(x, Broadcast(lo)), Broadcast(hi));
}

inline LaneInts RoundToInt(Lanes x) {
#if defined(ZENDARI_LANES_AVX2)
    return reinterpret_cast<LaneInts>(_mm256_cvtps_epi32(reinterpret_cast<__m256>(x)));
#elif defined(__SSE2__)
    return reinterpret_cast<LaneInts>(_mm_cvtps_epi32(reinterpret_cast<__m128>(x)));
#else
    LaneInts r = {};
    for (int l = 0; l < laneCount; ++l) r[l] = RoundToInt(x[l]);
    return r;
#endif
}

// How many lanes of a comparison's mask are set.
inline int CountSet(LaneInts mask) {
    int set = 0;
    for (int l = 0; l < laneCount; ++l) set -= mask[l];
    return set;
}

inline LaneInts ClampIndex(LaneInts i, int32_t lo, int32_t hi) {
    const LaneInts l = BroadcastTo<LaneInts>(lo), h = BroadcastTo<LaneInts>(hi);
    return i < l ? l : (i > h ? h : i);
}

// The slopes and offsets of the lanes' segments, one per lane.
struct LaneSegments {
    Lanes slope, offset;
};

inline LaneSegments Gather(const Segment* const (&s)[laneCount]) {
#if defined(__SSE2__)
    // Two (slope, offset) pairs per load, then slopes and offsets apart.
    auto pair = [](const Segment* p) { return reinterpret_cast<const __m64*>(p); };
    auto four = [&](int l, __m128& slopes, __m128& offsets) {
        const __m128 a = _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), pair(s[l])), pair(s[l + 1]));
        const __m128 b =
            _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), pair(s[l + 2])), pair(s[l + 3]));
        slopes = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
        offsets = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
    };
#if defined(ZENDARI_LANES_AVX2)
    __m128 slopeLow, offsetLow, slopeHigh, offsetHigh;
    four(0, slopeLow, offsetLow);
    four(4, slopeHigh, offsetHigh);
    return {reinterpret_cast<Lanes>(_mm256_set_m128(slopeHigh, slopeLow)),
            reinterpret_cast<Lanes>(_mm256_set_m128(offsetHigh, offsetLow))};
#else
    __m128 slopes, offsets;
    four(0, slopes, offsets);
    return {reinterpret_cast<Lanes>(slopes), reinterpret_cast<Lanes>(offsets)};
#endif
#else
    LaneSegments g = {};
    for (int l = 0; l < laneCount; ++l) {
        g.slope[l] = s[l]->slope;
        g.offset[l] = s[l]->offset;
    }
    return g;
#endif
}

// x * slope + offset of each lane's segment.
template <int N>
inline Lanes LookUpAt(const SegmentTable<N>& t, LaneInts index, Lanes x) {
    const Segment* at[laneCount];
    for (int l = 0; l < laneCount; ++l) at[l] = &t.seg[index[l]];
    const LaneSegments g = Gather(at);
    return x * g.slope + g.offset;
}

// Each lane's plain 256-segment phase table (PhaseLookUp lane by lane) at a
// 24-bit phase; such phases convert to float exactly, signed or not.
inline Lanes PhaseLookUp(const Segment* const band[laneCount], LaneUInts phase) {
    const LaneUInts k = (phase >> 16) & 0xFFu;
    const Segment* at[laneCount];
    for (int l = 0; l < laneCount; ++l) at[l] = band[l] + k[l];
    const LaneSegments g = Gather(at);
    const Lanes x = __builtin_convertvector(reinterpret_cast<LaneInts>(phase), Lanes);
    return x * g.slope + g.offset;
}

struct LaneRamp {
    Lanes value, inc;
};

// A voice group keeps its signals lane-interleaved: sample i of the group's
// voice l at base[i * groupLanes + l] (VoiceGroupRender.cpp), so the four
// voices of a quad read and write one vector. A quad's lane l gets its
// voice's pointer; only lane 0's is kept, the others lie beside it.
constexpr int groupLanes = 16;
static_assert(groupLanes % laneCount == 0);

// Sample i of a quad's voices' signals (Vector: Lanes), or of OSC1's wrapped
// phases for its synced followers (LaneUInts), interleaved the same way.
template <typename Word, typename Vector>
struct LaneSignal {
    Word* at = nullptr;
    void Set(int l, Word* voice) {
        if (l == 0) at = voice;
    }
    Vector operator[](int i) const {
        Vector v;
        __builtin_memcpy(&v, at + i * groupLanes, sizeof v);
        return v;
    }
};

using LaneInput = LaneSignal<const float, Lanes>;
using LaneOutput = LaneSignal<float, Lanes>;
using LaneSyncIn = LaneSignal<const uint32_t, LaneUInts>;
using LaneSyncOut = LaneSignal<uint32_t, LaneUInts>;

template <typename Word, typename Vector>
inline void Put(const LaneSignal<Word, Vector>& out, int i, Vector v) {
    __builtin_memcpy(out.at + i * groupLanes, &v, sizeof v);
}

// Calls f with one std::bool_constant per flag, so that a loop over a block
// is compiled once for each combination of its settings.
template <typename F>
inline void WithFlags(F&& f) {
    f();
}
template <typename F, typename... Rest>
inline void WithFlags(F&& f, bool first, Rest... rest) {
    auto with = [&](auto known) {
        WithFlags([&](auto... more) { f(known, more...); }, rest...);
    };
    if (first)
        with(std::true_type{});
    else
        with(std::false_type{});
}

// The runs of the voices of a group as quads: Quad::Set(l, run) fills
// lane l from a run (a spare lane, past the last voice, copies the first run
// of its quad and computes in its own lanes of the group's signals),
// Quad::Get(l, run) gives each real lane back to its run, and
// Quad::WithSampler(run, f) calls f with the quad's sample step for the
// settings of the part (a captureless callable (Quad&, int i)).
template <typename Quad, typename Run>
struct QuadsOf {
    static constexpr int most = groupLanes / laneCount;
    Quad q[most];
    int quads = 0;

    void Begin(const Run* runs, int count) {
        quads = (count + laneCount - 1) / laneCount;
        for (int j = 0; j < quads; ++j) {
            const int first = laneCount * j;
            for (int l = 0; l < laneCount; ++l) {
                const int v = first + l;
                q[j].Set(l, runs[v < count ? v : first]);
            }
            // A quad whose spare lanes must stay out of what the voices share
            // (bus frames, lines) is told how many lanes are real.
            if constexpr (requires { q[j].lanes; }) q[j].lanes = std::min(count - first, laneCount);
        }
    }

    void End(Run* runs, int count) const {
        for (int v = 0; v < count; ++v) q[v / laneCount].Get(v % laneCount, runs[v]);
    }

    // Samples 0 .. n - 1 of every quad, two quads side by side at every
    // sample (their recursions overlap) on local copies that the compiler
    // can keep in registers, pair after pair: each voice's samples in order,
    // and at each bus frame the voices in voice order.
    void Block(const Run& shared, int n) {
        Quad::WithSampler(shared, [&](auto sample) {
            for (int j = 0; j < quads; j += 2) {
                if (j + 1 < quads) {
                    Quad a = q[j], b = q[j + 1];
                    for (int i = 0; i < n; ++i) {
                        sample(a, i);
                        sample(b, i);
                    }
                    q[j] = a;
                    q[j + 1] = b;
                } else {
                    Quad a = q[j];
                    for (int i = 0; i < n; ++i) sample(a, i);
                    q[j] = a;
                }
            }
        });
    }
};

ZENDARI_LANES_END

}  // namespace zendari
