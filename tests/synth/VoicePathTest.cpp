// The block-wise voice path against the sample-by-sample reference: the same
// performance (patches set through the apply operations, staggered notes,
// releases, an edit half-way) rendered once with every voice sample run
// through the whole module chain in turn and once the normal way must give
// the same output and leave the same voice state, bit for bit. The patches
// cover plain chains, every module, feedback through earlier modules, hard
// sync, noise read before it is made, subsampling, two parts sharing the
// pink noise, and parts of one to seventeen voices.
#include <bit>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ExamplePatches.h"
#include "InstrumentFixture.h"
#include "ParameterCatalogue.h"
#include "SlotIds.h"
#include "VoiceGroupRender.h"
#include "VoiceSignals.h"

namespace zendari {
namespace {

using Patch = std::function<void(SoundData&, int part)>;

void Set(SoundData& d, int part, int index, int position) {
    SetSoundParam(d, part, index, position);
}

// The benchmark's plain chain with resonance and two modulation routes.
void ResonantSawThroughLowpass(SoundData& d, int p) {
    SawThroughLowpass(d, p);
    Set(d, p, slotFilter1Resonance, 100);
    Set(d, p, 65 + 1, 9);  // LFO 1 -> Filter 1 cutoff
    Set(d, p, 85 + 1, 13);
    Set(d, p, 36 + 1, 40);
    Set(d, p, 65 + 2, 6);  // EG 2 -> Osc 1 pitch
    Set(d, p, 85 + 2, 1);
    Set(d, p, 36 + 2, 60);
}

// Signals read before the module that makes them: Filter 1 fed from the
// mixer that takes Filter 1, OSC2 frequency-modulated by Filter 2, both
// followers synced to OSC1.
void FeedbackLoops(SoundData& d, int p) {
    OpenMixer(d, p);
    Set(d, p, slotOsc2Sync, 1);
    Set(d, p, slotOsc3Sync, 1);
    Set(d, p, slotOsc2FmSource, sigFilter2);
    Set(d, p, slotOsc2FmAmount, 60);
    Set(d, p, slotMixSource1, sigOsc1);
    Set(d, p, slotMixSource1 + 1, sigFilter1);
    Set(d, p, slotMixSource1 + 2, sigOsc3);
    Set(d, p, slotMixSource1 + 3, sigPink);
    Set(d, p, slotFilter1Source, sigMixer);
    Set(d, p, slotFilter1Resonance, 110);
    Set(d, p, slotFilter2Source, sigOsc2);
    Set(d, p, slotFilter2Type, 2);
    Set(d, p, slotAmpSource, sigFilter1);
}

// Half rate: the waveguide ringing on its own output into the shaper, the
// band-reject filter (second section on the saturated input), a 12 dB
// lowpass and the band-reject formant filter; OSC3, synced to OSC1, is heard
// by nothing but still restarts.
void HalfRate(SoundData& d, int p) {
    Set(d, p, slotSubsamplingCode, 1);
    Set(d, p, slotOsc1WmRef, 1);
    Set(d, p, slotOsc3Sync, 1);
    Set(d, p, slotWaveguideSource, sigOsc1);
    Set(d, p, slotWaveguideFeedbackSource, sigWDelay);
    Set(d, p, slotWaveDelayFeedback, 100);
    Set(d, p, slotWaveDelayLevel, 110);
    Set(d, p, slotShaperSource, sigWDelay);
    Set(d, p, slotFilter1Source, sigShaper);
    Set(d, p, slotFilter1Type, 3);
    Set(d, p, slotFilter2Source, sigFilter1);
    Set(d, p, slotFilter2Type, 4);
    Set(d, p, slotFormantSource, sigFilter2);
    Set(d, p, slotFormantMode, 1);
    Set(d, p, slotAmpSource, sigFormant);
    Set(d, p, slotBitMask, 9);
    Set(d, p, slotAmpVolume, 127);
}

// Quarter rate: ring modulator, sub-harmonics and MultiOsc through the mixer
// into the one-pole chains and the band-pass formant filter.
void QuarterRate(SoundData& d, int p) {
    OpenMixer(d, p);
    Set(d, p, slotSubsamplingCode, 2);
    Set(d, p, slotOsc2WmRef, 1);
    Set(d, p, slotRingSource1, sigOsc1);
    Set(d, p, slotRingSource2, sigOsc2);
    const int mixer[4] = {sigRingmod, sigOsc1Sub, sigMultiOsc, sigOsc3};
    for (int i = 0; i < 4; ++i) Set(d, p, slotMixSource1 + i, mixer[i]);
    Set(d, p, slotFilter1Source, sigMixer);
    Set(d, p, slotFilter1Type, 6);
    Set(d, p, slotFilter2Source, sigFilter1);
    Set(d, p, slotFilter2Type, 7);
    Set(d, p, slotFormantSource, sigSub45);
    Set(d, p, slotAmpSource, sigFilter2);
    Set(d, p, slotAmpOverdrive, 60);
}

// Noise read by modules that run before it (the ring modulator on White and
// "NONE", OSC3 FM from White), a "Random" LFO that needs the pink noise, and
// the amplifier taking OSC1 while other modules read it too.
void NoiseAndSharedSignals(SoundData& d, int p) {
    OpenMixer(d, p);
    Set(d, p, slotRingSource1, sigWhite);
    Set(d, p, slotRingSource2, sigNull);
    Set(d, p, slotOsc3FmSource, sigWhite);
    Set(d, p, slotOsc2FmSource, sigOsc1);
    Set(d, p, slotLfoWaveform, 6);
    Set(d, p, slotMixSource1, sigOsc1);
    Set(d, p, slotMixSource1 + 1, sigRingmod);
    Set(d, p, slotMixSource1 + 2, sigOsc3);
    Set(d, p, slotMixSource1 + 3, sigOsc2);
    Set(d, p, slotFilter1Source, sigMixer);
    Set(d, p, slotFilter2Source, sigOsc1);
    Set(d, p, slotAmpSource, sigOsc1);
}

// OSC2 frequency-modulated by Filter 1, which the amplifier takes: OSC2 gets
// the amplifier's DC-free value of the previous sample, and feeds the mixer
// and shaper that nothing after it hears.
void LateReadOfTheAmplifierSource(SoundData& d, int p) {
    OpenMixer(d, p);
    Set(d, p, slotFilter1Source, sigOsc1);
    Set(d, p, slotAmpSource, sigFilter1);
    Set(d, p, slotOsc2FmSource, sigFilter1);
    Set(d, p, slotOsc2FmAmount, 90);
    Set(d, p, slotMixSource1, sigOsc2);
    Set(d, p, slotShaperSource, sigMixer);
    Set(d, p, slotFilter2Source, sigShaper);
}

// A plain chain that the half-way edit turns into a feedback loop.
void BecomesFeedback(SoundData& d, int p) {
    ResonantSawThroughLowpass(d, p);
    Set(d, p, slotFilter1Source, sigFilter2);
    Set(d, p, slotFilter2Source, sigOsc1);
}

void ChangeFilterTypes(SoundData& d, int p) {
    Set(d, p, slotFilter1Type, 1);
    Set(d, p, slotFilter2Type, 5);
}

struct Case {
    std::string name;
    Patch part0, part1;  // part1 may be empty: one part only
    int voices;          // per part
    Patch edit;          // applied to part 0 half-way, may be empty
};

struct Performance {
    std::vector<uint32_t> left, right;  // float output bits
    std::vector<std::byte> voiceState;  // voice records, lines, seeds, pink, silence
    float peak = 0.0f;
};

template <typename T>
void Append(std::vector<std::byte>& out, const T& value) {
    const auto* p = reinterpret_cast<const std::byte*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
}

constexpr int chunkFrames = 256;
constexpr int chunks = 40;

// `eightLanes`: the voice groups eight voices per vector (where the
// processor can), else four.
Performance Perform(const Case& c, bool perSample, bool eightLanes = ProcessorHasAvx2()) {
    Instrument in = CreateInstrument(44100, 0, &test::SharedTables());
    Synth& s = *in.synth;
    SoundData& d = *in.data;
    s.engine.perSampleVoices = perSample;
    s.engine.eightLanes = eightLanes;
    const int parts = c.part1 ? 2 : 1;
    for (int p = 0; p < parts; ++p) {
        Set(d, p, slotAmpVolume, 100);  // keep the sum below the soft clipper's ceiling
        (p == 0 ? c.part0 : c.part1)(d, p);
        EditParameter(d, p, spaceMixer, mixChannel, 0);
        EditParameter(d, p, spaceMixer, mixVoices, c.voices);
    }
    Performance r;
    std::vector<float> left(chunkFrames), right(chunkFrames);
    for (int k = 0; k < chunks; ++k) {
        // Notes start one chunk apart; the first two are released at 3/4.
        if (k < c.voices)
            PushEvent(s.control.queue, s.engine.tickCounter.load(),
                      test::ShortMessage(0x90, 40 + 5 * k, 70 + 9 * k), 0);
        if (k == 3 * chunks / 4)
            for (int n = 0; n < 2; ++n)
                PushEvent(s.control.queue, s.engine.tickCounter.load(),
                          test::ShortMessage(0x80, 40 + 5 * n, 0), 0);
        if (k == chunks / 2 && c.edit) c.edit(d, 0);
        RenderFloat(s, left.data(), right.data(), chunkFrames);
        for (int f = 0; f < chunkFrames; ++f) {
            r.left.push_back(std::bit_cast<uint32_t>(left[f]));
            r.right.push_back(std::bit_cast<uint32_t>(right[f]));
            r.peak = std::max({r.peak, std::abs(left[f]), std::abs(right[f])});
        }
    }
    const Engine& e = s.engine;
    for (int v = 0; v < numVoices; ++v) {
        Append(r.voiceState, e.voiceAudio[v]);
        Append(r.voiceState, e.waveguideLine[v]);
    }
    Append(r.voiceState, e.noiseSeed);
    Append(r.voiceState, e.voiceSilence);
    Append(r.voiceState, e.pinkState);
    return r;
}

std::vector<Case> Cases() {
    return {
        {"saw through lowpass", ResonantSawThroughLowpass, {}, 6, {}},
        {"full chain beside feedback loops, sharing pink noise", FullChain, FeedbackLoops, 5, {}},
        {"feedback loops", FeedbackLoops, {}, 3, ChangeFilterTypes},
        {"half rate", HalfRate, ResonantSawThroughLowpass, 5, ChangeFilterTypes},
        {"quarter rate", QuarterRate, {}, 6, {}},
        {"noise and shared signals beside the full chain", NoiseAndSharedSignals, FullChain, 4, {}},
        {"late read of the amplifier's source", LateReadOfTheAmplifierSource, {}, 3, {}},
        {"plain chain that becomes a feedback loop",
         ResonantSawThroughLowpass,
         {},
         4,
         BecomesFeedback},
        {"feedback loop that becomes a plain chain",
         BecomesFeedback,
         {},
         4,
         ResonantSawThroughLowpass},
        {"one voice", FullChain, {}, 1, {}},
        {"nine voices of a part", FullChain, {}, 9, {}},
        {"seventeen voices of a part, in two groups", FeedbackLoops, {}, 17, ChangeFilterTypes},
    };
}

TEST(VoicePathTest, BlocksRenderExactlyWhatTheSampleBySampleChainRenders) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Performance reference = Perform(c, true);
        const Performance blocks = Perform(c, false);
        EXPECT_GT(reference.peak, 0.01f) << "the performance must be audible to prove anything";
        EXPECT_EQ(blocks.left, reference.left);
        EXPECT_EQ(blocks.right, reference.right);
        EXPECT_TRUE(blocks.voiceState == reference.voiceState) << "voice state differs";
    }
}

TEST(VoicePathTest, EightLanesRenderExactlyWhatFourLanesRender) {
    if (!ProcessorHasAvx2()) GTEST_SKIP() << "this processor runs four lanes only";
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Performance four = Perform(c, false, false);
        const Performance eight = Perform(c, false, true);
        EXPECT_GT(four.peak, 0.01f);
        EXPECT_EQ(eight.left, four.left);
        EXPECT_EQ(eight.right, four.right);
        EXPECT_TRUE(eight.voiceState == four.voiceState) << "voice state differs";
    }
}

}  // namespace
}  // namespace zendari
