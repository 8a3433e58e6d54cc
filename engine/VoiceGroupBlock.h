// The block-wise voice group, compiled once per instruction set (LaneIsa.h):
// VoiceGroupRender.cpp (four voices per vector) and VoiceGroupRenderAvx2.cpp
// (eight). The group's signals lie lane-interleaved (sample i of voice l at
// [i][l]), so every module runs a vector of voices at a time (quads; the
// lanes past the last voice computing copies of their quad's first voice):
// a single module over the whole block, a loop step sample by sample, its
// modules in chain order. Only the pink-noise filter runs one voice after the
// other (its state is shared, in voice order); the amplifiers add into the
// bus frames in voice order. Each signal holds the sample before the block in
// front, for the reads one sample late; the last sample of every written
// signal goes back to the voice's signal words at the end. Audio thread.
#pragma once

#include <algorithm>
#include <type_traits>
#include <variant>

#include "FilterLanes.h"
#include "VoiceGroupRender.h"

namespace zendari {

ZENDARI_LANES_BEGIN

namespace {

static_assert(maxGroupVoices == groupLanes);

struct GroupBuffers {
    alignas(32) float signal[signalWords][blockFrames + 1][groupLanes];
    alignas(32) uint32_t sync[blockFrames][groupLanes];
};

// The quad of each module's run.
template <typename Run>
struct QuadFor;
template <>
struct QuadFor<Osc1Run> {
    using type = Osc1Quad;
};
template <>
struct QuadFor<FollowerRun> {
    using type = FollowerQuad;
};
template <>
struct QuadFor<SubHarmonicRun> {
    using type = SubHarmonicQuad;
};
template <>
struct QuadFor<MultiOscRun> {
    using type = MultiOscQuad;
};
template <>
struct QuadFor<RingmodRun> {
    using type = RingmodQuad;
};
template <>
struct QuadFor<NoiseRun> {
    using type = NoiseQuad;
};
template <>
struct QuadFor<MixerRun> {
    using type = MixerQuad;
};
template <>
struct QuadFor<WaveguideRun> {
    using type = WaveguideQuad;
};
template <>
struct QuadFor<ShaperRun> {
    using type = ShaperQuad;
};
template <>
struct QuadFor<NotchRun> {
    using type = FormantQuad;
};
template <>
struct QuadFor<ResonatorRun> {
    using type = FormantQuad;
};
template <>
struct QuadFor<AmplifierRun> {
    using type = AmplifierQuad;
};

template <typename Run>
using QuadsFor = QuadsOf<typename QuadFor<Run>::type, Run>;

// A module of a loop step: its quads, sampled one sample at a time.
using LoopQuads =
    std::variant<std::monostate, QuadsFor<Osc1Run>, QuadsFor<FollowerRun>,
                 QuadsFor<SubHarmonicRun>, QuadsFor<MultiOscRun>, QuadsFor<RingmodRun>,
                 QuadsFor<NoiseRun>, QuadsFor<MixerRun>, QuadsFor<WaveguideRun>,
                 QuadsFor<ShaperRun>, QuadsFor<NotchRun>, QuadsFor<ResonatorRun>,
                 QuadsFor<AmplifierRun>, FilterLoopQuads>;

struct LoopStage {
    void* quads = nullptr;
    void (*sample)(void* quads, int i) = nullptr;
};

// Modules of a step in chain order.
template <typename F>
void ForEachModule(uint32_t modules, F&& f) {
    for (int m = 0; m < chainModuleCount; ++m)
        if (modules & (1u << m)) f(m);
}

// One block of a group: the voices' signals and what every step needs.
struct GroupBlock {
    Engine& e;
    const VoiceGroup& group;
    const PartRenderParams& part;
    const VoiceBlockPlan& plan;
    VoicePeaks& peaks;
    PartBus& bus;
    int count;
    int lanes;  // lanes in use: whole quads
    int n;
    GroupBuffers buffers;  // filled by FillBuffers, not cleared first
    VoiceSignals signals[maxGroupVoices];

    GroupBlock(Engine& engine, const VoiceGroup& voices, const PartRenderParams& p,
               const VoiceBlockPlan& blockPlan, VoicePeaks& partPeaks, PartBus& partBus)
        : e(engine),
          group(voices),
          part(p),
          plan(blockPlan),
          peaks(partPeaks),
          bus(partBus),
          count(std::min(voices.count, maxGroupVoices)),
          lanes((count + laneCount - 1) / laneCount * laneCount),
          n(blockFrames / p.step) {}

    VoiceAudio& Audio(int l) { return e.voiceAudio[group.voice[l]]; }

    VoiceRenderContext Context(int l) {
        const int v = group.voice[l];
        return {e.voiceAudio[v], *e.tables,         part, e.waveguideLine[v].data(), e.noiseSeed[v],
                e.pinkState,     e.voiceSilence[v], peaks};
    }

    ModuleSignals Signals(int l, int m) const { return {signals[l], plan.delayed[m]}; }

    // Sample -1 of every signal is its value before the block; a signal
    // nothing writes holds it throughout. A spare lane holds its quad's first
    // voice's values throughout, so that it computes finite copies.
    void FillBuffers() {
        for (int l = 0; l < count; ++l) {
            signals[l].sync = &buffers.sync[0][l];
            signals[l].stride = groupLanes;
            for (int k = 0; k < signalWords; ++k) signals[l].at[k] = &buffers.signal[k][1][l];
        }
        const uint32_t used = plan.read | plan.written;
        for (int k = 0; k < signalWords; ++k) {
            // A signal no running module reads or writes is left as it is.
            if (!((used >> k) & 1u)) continue;
            const int rows = (plan.held >> k) & 1u ? n + 1 : 1;
            for (int l = 0; l < lanes; ++l) {
                const bool real = l < count;
                const float value = Audio(real ? l : l / laneCount * laneCount).signal[k];
                for (int i = 0; i < (real ? rows : n + 1); ++i) buffers.signal[k][i][l] = value;
            }
        }
    }

    // The runs of module m begun for every voice; f(runs) with them (the
    // run type is the module's for the part's settings).
    template <typename F>
    void WithRuns(int m, F&& f) {
        VoiceRenderContext first = Context(0);
        WithBegunModule(m, first, Signals(0, m), bus.data(), part.step, [&](auto& run0) {
            using Run = std::decay_t<decltype(run0)>;
            Run runs[maxGroupVoices];
            runs[0] = run0;
            for (int l = 1; l < count; ++l) {
                VoiceRenderContext c = Context(l);
                WithBegunModule(m, c, Signals(l, m), bus.data(), part.step, [&](auto& run) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(run)>, Run>) runs[l] = run;
                });
            }
            f(runs);
        });
    }

    template <typename Run>
    void EndRuns(Run* runs) {
        for (int l = 0; l < count; ++l) {
            VoiceRenderContext c = Context(l);
            EndRun(c, runs[l]);
        }
    }

    void RunFilter(int m) {
        const int index = m - modFilter1;
        const FilterPartParams& p = part.filter[index];
        FilterQuadBlock([&](int l) -> VoiceAudio& { return Audio(l); },
                        [&](int l) { return FilterVoiceOf(Audio(l), index, p, Signals(l, m)); },
                        index, count, p, *e.tables, n,
                        index == 0 ? peaks.filter1 : peaks.filter2);
    }

    // The shared pink-noise state: one voice after the other.
    void RunPink() {
        for (int l = 0; l < count; ++l) {
            PinkRun r(e.pinkState, signals[l].at[sigWhite], signals[l].at[sigPink], groupLanes);
            for (int i = 0; i < n; ++i) r.Sample(i);
            r.End(e.pinkState);
        }
    }

    void RunModule(int m) {
        // White noise and the null signal that nothing reads: only the seed
        // and the values they keep.
        if (m == modNoise && !(plan.read & ((1u << sigWhite) | (1u << sigNull)))) {
            for (int l = 0; l < count; ++l) {
                const float white = SkipNoise(e.noiseSeed[group.voice[l]], n);
                signals[l].at[sigWhite][(n - 1) * groupLanes] = white;
                signals[l].at[sigNull][(n - 1) * groupLanes] = white * NoiseRun::scale;
            }
            return;
        }
        if (m == modPink) return RunPink();
        if (m == modFilter1 || m == modFilter2) return RunFilter(m);
        VoiceRenderContext first = Context(0);
        WithBegunModule(m, first, Signals(0, m), bus.data(), part.step, [&](auto& run0) {
            using Run = std::decay_t<decltype(run0)>;
            if constexpr (requires { typename QuadFor<Run>::type; }) RunQuads(m, run0);
        });
    }

    // f(l, run) with the run of module m begun for each voice l.
    template <typename F>
    void ForEachRun(int m, F&& f) {
        for (int l = 0; l < count; ++l) {
            VoiceRenderContext c = Context(l);
            WithBegunModule(m, c, Signals(l, m), bus.data(), part.step,
                            [&](auto& run) { f(l, c, run); });
        }
    }

    // Module m over the block as quads, filled lane by lane from each voice's
    // run as it is begun (a spare lane from its quad's first voice's run).
    // The runs are begun again at the end (nothing in the voice records
    // changes while the quads run), given their lanes back and ended.
    template <typename Run>
    void RunQuads(int m, const Run& shared) {
        QuadsOf<typename QuadFor<Run>::type, Run> quads;
        quads.quads = (count + laneCount - 1) / laneCount;
        ForEachRun(m, [&](int l, VoiceRenderContext&, auto& run) {
            if constexpr (std::is_same_v<std::decay_t<decltype(run)>, Run>) {
                auto& q = quads.q[l / laneCount];
                q.Set(l % laneCount, run);
                if (l % laneCount != 0) return;
                for (int spare = count - l; spare < laneCount; ++spare) q.Set(spare, run);
                if constexpr (requires { q.lanes; }) q.lanes = std::min(count - l, laneCount);
            }
        });
        quads.Block(shared, n);
        ForEachRun(m, [&](int l, VoiceRenderContext& c, auto& run) {
            if constexpr (std::is_same_v<std::decay_t<decltype(run)>, Run>) {
                quads.q[l / laneCount].Get(l % laneCount, run);
                EndRun(c, run);
            }
        });
    }

    // The modules of a loop sample by sample, in chain order, each as quads
    // of the group's voices. The runs are begun again at the end (nothing in
    // the voice records changes while the loop runs), given the quads'
    // lanes and ended.
    void RunLoop(uint32_t modules) {
        LoopQuads quads[chainModuleCount];
        LoopStage stage[chainModuleCount];
        int stages = 0;
        FilterRun* filterRuns[maxGroupVoices] = {};
        ForEachModule(modules, [&](int m) {
            WithRuns(m, [&](auto* runs) {
                using Run = std::remove_pointer_t<decltype(runs)>;
                if constexpr (std::is_same_v<Run, FilterRun>) {
                    LoopStage& s = stage[stages++];
                    for (int l = 0; l < count; ++l) filterRuns[l] = &runs[l];
                    auto& f = quads[m].template emplace<FilterLoopQuads>();
                    f.Begin(filterRuns, count);
                    s.quads = &f;
                    s.sample = [](void* q, int i) {
                        auto& loop = *static_cast<FilterLoopQuads*>(q);
                        loop.sample(loop, i);
                    };
                } else if constexpr (requires { typename QuadFor<Run>::type; }) {
                    using Quads = QuadsFor<Run>;
                    using Quad = typename QuadFor<Run>::type;
                    LoopStage& s = stage[stages++];
                    auto& q = quads[m].template emplace<Quads>();
                    q.Begin(runs, count);
                    s.quads = &q;
                    Quad::WithSampler(runs[0], [&](auto sample) {
                        s.sample = [](void* p, int i) {
                            auto& all = *static_cast<Quads*>(p);
                            for (int j = 0; j < all.quads; ++j) decltype(sample){}(all.q[j], i);
                        };
                    });
                }
            });
        });
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < stages; ++k) stage[k].sample(stage[k].quads, i);
        ForEachModule(modules, [&](int m) {
            WithRuns(m, [&](auto* runs) {
                using Run = std::remove_pointer_t<decltype(runs)>;
                if constexpr (std::is_same_v<Run, FilterRun>) {
                    for (int l = 0; l < count; ++l) filterRuns[l] = &runs[l];
                    std::get_if<FilterLoopQuads>(&quads[m])->End(filterRuns);
                    EndRuns(runs);
                } else if constexpr (requires { typename QuadFor<Run>::type; }) {
                    std::get_if<QuadsFor<Run>>(&quads[m])->End(runs, count);
                    EndRuns(runs);
                }
            });
        });
    }

    void WriteBack() {
        for (int l = 0; l < count; ++l)
            for (int k = 0; k < signalWords; ++k)
                if ((plan.written >> k) & 1u) Audio(l).signal[k] = signals[l].at[k][(n - 1) * groupLanes];
    }
};

void RenderVoiceGroupLanes(Engine& e, const VoiceGroup& group, const PartRenderParams& part,
                      const VoiceBlockPlan& plan, VoicePeaks& peaks, PartBus& bus) {
    if (group.count <= 0) return;
    GroupBlock g(e, group, part, plan, peaks, bus);
    g.FillBuffers();
    for (int i = 0; i < plan.stepCount; ++i) {
        const PlanStep& step = plan.steps[i];
        if (step.loop)
            g.RunLoop(step.modules);
        else
            ForEachModule(step.modules, [&](int m) { g.RunModule(m); });
    }
    g.WriteBack();
}

}  // namespace

ZENDARI_LANES_END

}  // namespace zendari
