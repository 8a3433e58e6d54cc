// The voice path against a literal model of the voice modules: the model of
// VoiceModel.h and VoiceModelSample.h runs beside the engine on random
// patches and random control values (with now and then a filter type or
// formant mode change), and every bus frame, signal word, silence counter
// and peak register must agree bit for bit, in the block-wise voice path and
// in the sample-by-sample one.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "AudioHandoff.h"
#include "BlockRender.h"
#include "EngineSetup.h"
#include "FilterRouting.h"
#include "ModuleSkipMask.h"
#include "ParameterSmoothing.h"
#include "TestSupport.h"
#include "VoiceModelSample.h"
#include "VoiceReset.h"

namespace zendari {
namespace {

using namespace model;

// Random patches and control values.

struct Rng {
    // One generator feeds the patch, the control values and the mode changes in a fixed order, so
    // a seed replays its run. Adding, removing or reordering a draw changes all values drawn after
    // it.
    std::mt19937 gen;
    explicit Rng(uint32_t seed) : gen(seed) {}
    float Uniform(float lo, float hi) {
        return lo + (hi - lo) * std::generate_canonical<float, 24>(gen);
    }
    // Both ends are included, so Int(0, 7) can return 7.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(gen); }
};

// The raw choices are written first, because the subsampling slots, the derived slots and last the
// skip mask are computed from what the part already holds.
void RandomPatch(Engine& e, int part, Rng& rng) {
    PartSlotArray& s = e.partSlots[part];
    // A source is drawn without regard to chain order, so a module may read a signal made after
    // it, or its own output, and feedback loops arise that can run away to infinity or NaN.
    for (int slot :
         {slotOsc2FmSource, slotOsc3FmSource, slotRingSource1, slotRingSource2, slotShaperSource,
          slotFilter1Source, slotWaveguideSource, slotWaveguideFeedbackSource, slotAmpSource,
          slotFormantSource, slotFilter2Source})
        s.SetI(slot, rng.Chance(0.15) ? sigNull : rng.Int(1, voiceSignalCodes - 1));
    for (int k = 0; k < 5; ++k)
        s.SetI(slotMixSource1 + k, rng.Chance(0.3) ? sigNull : rng.Int(1, voiceSignalCodes - 1));
    for (int n = 0; n < 2; ++n) {
        const int type = rng.Int(0, 7);
        s.SetI(n == 0 ? slotFilter1Type : slotFilter2Type, type);
        // The routing is written with the same type right after the type slot. The model takes the
        // second section's input, the added signal and the k1 and k2 factors from slots, so type
        // and routing have to stay in step.
        WriteFilterTypeRouting(s, n, type);
    }
    for (int slot : {slotOsc1Waveform, slotOsc2Waveform, slotOsc3Waveform, slotMultiOscWaveform})
        s.SetI(slot, rng.Int(0, waveShapeCount - 1));
    s.SetI(slotWaveshape, rng.Int(0, shaperCount - 1));
    // The oscillator's own signal code switches on the pulse reading, the difference of two wave
    // lookups; the null code leaves the plain wave.
    s.SetI(slotOsc1WmRef, rng.Chance(0.5) ? sigOsc1 : sigNull);
    s.SetI(slotOsc2WmRef, rng.Chance(0.5) ? sigOsc2 : sigNull);
    s.SetI(slotOsc2Sync, rng.Int(0, 1));
    s.SetI(slotOsc3Sync, rng.Int(0, 1));
    s.SetI(slotMultiOscWmOn, rng.Int(0, 1));
    s.SetI(slotFormantMode, rng.Int(0, 1));
    const int bits = rng.Int(0, 15);
    // A mask of zero leaves the quantiser out. Otherwise the low bits are cleared: 4 gives
    // 0xFFFFFFF0. Zero bits are handled apart because ~0u << 0 would be a nonzero mask and still
    // run the rounding.
    s.SetU(slotBitMask, bits == 0 || rng.Chance(0.5) ? 0u : ~0u << bits);
    s.SetI(slotSubsamplingCode, rng.Int(0, 2));
    UpdateSubsamplingSlots(e, part);
    UpdateDerivedSlots(s);
    // This target has to be in place before the next line, since the skip mask is computed from
    // the part's targets as well as its slots.
    e.partTargets[part].SetF(slotAmpOverdrive, rng.Chance(0.5) ? 0.7f : 0.9f);
    s.SetU(slotSkipMask, ComputeSkipMask(s, e.partTargets[part]));
}

// New values on each tick give the ramps new targets before the old ones have been held. Several
// ranges pass the limits on purpose of coverage: a pulse width of 1.2 maps to about 18454938 and
// is clamped to 16609443.
void RandomControls(VoiceControl& c, Rng& rng) {
    for (int k = 0; k < 3; ++k) c[vc::osc1Pitch + k] = rng.Uniform(0.0f, 1.0f);
    c[vc::pitchOffset] = rng.Uniform(-0.05f, 0.05f);
    c[vc::waveguidePitch] = rng.Uniform(0.25f, 0.9f);
    c[vc::multiOscPitch] = rng.Uniform(0.2f, 0.9f);
    for (int slot : {slotOsc1Wm, slotOsc2Wm, slotMultiOscWm}) c[slot] = rng.Uniform(-1.2f, 1.2f);
    c[slotOsc2FmAmount] = rng.Uniform(0.0f, 0.3f);
    c[slotOsc3FmAmount] = rng.Uniform(0.0f, 0.3f);
    for (int k = 0; k < 5; ++k) c[slotMixLevel1 + k] = rng.Uniform(0.0f, 1.0f);
    c[slotWaveDelayLevel] = rng.Uniform(0.0f, 1.0f);
    c[slotWaveDelayCutoff] = rng.Uniform(0.0f, 1.0f);
    c[slotWaveDelayFeedback] = rng.Uniform(-1.0f, 1.0f);
    c[slotShaperLevel] = rng.Uniform(0.0f, 1.2f);
    // The four slots from a cutoff slot on are cutoff, resonance, drive and shift, the layout
    // HandoffFilters reads through the same offsets. A cutoff of up to 1.1 also exercises the cap
    // at 0.99.
    for (int base : {slotFilter1Cutoff, slotFilter2Cutoff}) {
        c[base] = rng.Uniform(0.0f, 1.1f);
        c[base + 1] = rng.Uniform(0.0f, 1.0f);
        c[base + 2] = rng.Uniform(0.3f, 30.0f);
        c[base + 3] = rng.Uniform(0.0f, 0.5f);
    }
    c[slotAmpVolume] = rng.Uniform(0.0f, 2.0f);
    c[slotAmpPanning] = rng.Uniform(0.0f, 1.0f);
    // Frequency minus resonance spans -0.9 to 1.1 here, so the coefficient lookups also get
    // negative abscissas and ones above 4096.
    for (int n = 0; n < 3; ++n) {
        c[slotFormant1Frequency + 3 * n] = rng.Uniform(0.0f, 1.0f);
        c[slotFormant1Resonance + 3 * n] = rng.Uniform(-0.1f, 0.9f);
        c[slotFormant1Level + 3 * n] = rng.Uniform(0.003f, 10.0f);
    }
    c[slotFormantDepth] = rng.Uniform(0.0f, 1.0f);
    c[slotAmpOverdrive] = rng.Uniform(0.7f, 1.5f);
    c[slotMultiOscDetune] = rng.Uniform(0.0f, 2.0f);
}

// Two NaNs count as equal whatever their payload, because a runaway feedback loop may end in NaN
// on both sides. Positive and negative zero also compare equal.
bool Same(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Parts 0 and 1 with six and two voices; `ticks` ticks of random control
// values (voice 1 silent, so that it is dropped after 5001 samples), now
// and then a filter type or formant mode change. Returns "" or what first
// differed.
std::string CompareWithModel(uint32_t seed, bool perSample, int ticks) {
    auto synth = test::MakeSynth();
    Engine& e = synth->engine;
    Rng rng(seed);
    constexpr int voices = 8;
    const int partOf[voices] = {0, 0, 0, 0, 0, 0, 1, 1};
    // Parts from 2 up and voices from 8 up are switched off with -1, since the model holds eight
    // voices and the comparison looks at parts 0 and 1.
    for (int p = 0; p < numParts; ++p) e.activePart.SetI(p, p < 2 ? p : -1);
    for (int v = 0; v < numVoices; ++v) e.voicePart.SetI(v, v < voices ? partOf[v] : -1);
    e.voiceLimit.store(voices);
    e.perSampleVoices = perSample;
    RandomPatch(e, 0, rng);
    RandomPatch(e, 1, rng);

    Model m{test::Tables()};
    // The noise states have to start from the engine's. A model seed left at its default of 0
    // would stay 0 under multiplication, so white noise would be silent.
    m.pink = e.pinkState;
    for (int v = 0; v < voices; ++v) m.voice[v].seed = e.noiseSeed[v];

    for (int tick = 0; tick < ticks; ++tick) {
        // The change is made on both sides before this tick's handoff, because the snap flags that
        // RestartFilter and RestartFormant set are consumed there.
        if (rng.Chance(0.05)) {
            const int p = rng.Int(0, 1), n = rng.Int(0, 2);
            PartSlotArray& s = e.partSlots[p];
            if (n < 2) {
                const int type = rng.Int(0, 7);
                s.SetI(n == 0 ? slotFilter1Type : slotFilter2Type, type);
                WriteFilterTypeRouting(s, n, type);
            } else {
                s.SetI(slotFormantMode, 1 - s.I(slotFormantMode));
            }
            for (int v = 0; v < voices; ++v) {
                if (partOf[v] != p) continue;
                if (n < 2) {
                    ResetFilterForTypeChange(e.voiceAudio[v], n);
                    RestartFilter(m.voice[v], n);
                } else {
                    ResetFormantForModeChange(e.voiceAudio[v]);
                    RestartFormant(m.voice[v]);
                }
            }
        }
        for (int v = 0; v < voices; ++v) {
            RandomControls(e.voiceControl[v], rng);
            // The volume is overwritten after its draw, so the random sequence for the other
            // voices stays as it was.
            if (v == 1) e.voiceControl[v][slotAmpVolume] = 0.0f;
            AudioHandoff(e, v);
            Handoff(m, m.voice[v], e.partSlots[partOf[v]], e.voiceControl[v]);
        }
        // Bus frames are summed into and peaks are running maxima, so both sides must start the
        // tick from zero.
        for (int p = 0; p < 2; ++p) {
            for (int f = 0; f < blockFrames; ++f) e.bus[p][f] = StereoFrame{};
            for (int slot : {slotPeakFilter1, slotPeakFilter2, slotPeakAmp})
                e.partSlots[p].SetF(slot, 0.0f);
            m.bus[p] = {};
            m.peak[p] = {};
        }
        RenderVoices(e);
        // A voice finishes its block before the next one starts. The order matters because the
        // voices share the pink-noise states, and bus sums in float depend on the order of
        // addition.
        for (int v = 0; v < voices; ++v) {
            VoiceModel& mv = m.voice[v];
            // The limit is tested once per tick, so a model voice that crosses it inside a block
            // still finishes that block. From then on its signal words and counter stand still and
            // are still compared.
            if (mv.silence >= silenceLimit) continue;
            int counter = 0;
            for (int n = 0; n < blockFrames / e.partSlots[partOf[v]].I(slotSubsamplingStep); ++n)
                VoiceSample(m, mv, e.partSlots[partOf[v]], partOf[v], counter);
        }

        // Seed, path and tick in the message are enough to replay a failure.
        std::ostringstream what;
        what << "seed " << seed << (perSample ? " sample by sample" : " block-wise") << ", tick "
             << tick << ": ";
        // The first difference ends the run, since state carries over and later ticks would differ
        // as a consequence.
        for (int p = 0; p < 2; ++p) {
            for (int f = 0; f < blockFrames; ++f) {
                const StereoFrame& got = e.bus[p][f];
                const StereoFrame& want = m.bus[p][f];
                if (!Same(got.left, want.left) || !Same(got.right, want.right)) {
                    what << "part " << p << " bus frame " << f << ": expected (" << want.left
                         << ", " << want.right << "), got (" << got.left << ", " << got.right
                         << ")";
                    return what.str();
                }
            }
            const float want[3] = {m.peak[p].filter1, m.peak[p].filter2, m.peak[p].amp};
            const int slots[3] = {slotPeakFilter1, slotPeakFilter2, slotPeakAmp};
            for (int k = 0; k < 3; ++k)
                if (!Same(e.partSlots[p].F(slots[k]), want[k])) {
                    what << "part " << p << " peak slot " << slots[k] << ": expected " << want[k]
                         << ", got " << e.partSlots[p].F(slots[k]);
                    return what.str();
                }
        }
        for (int v = 0; v < voices; ++v) {
            // Words of skipped modules are compared too: the model leaves them at their last
            // value, so the engine must not clear or overwrite them.
            for (int k = 0; k < signalWords; ++k)
                if (!Same(e.voiceAudio[v].signal[k], m.voice[v].signal[k])) {
                    what << "voice " << v << " signal word " << k << ": expected "
                         << m.voice[v].signal[k] << ", got " << e.voiceAudio[v].signal[k];
                    return what.str();
                }
            if (e.voiceSilence[v] != m.voice[v].silence) {
                what << "voice " << v << " silence: expected " << m.voice[v].silence << ", got "
                     << e.voiceSilence[v];
                return what.str();
            }
        }
    }
    return "";
}

TEST(VoiceChainReference, EngineMatchesTheLiteralChainOnRandomPatches) {
    // A few long runs (a silent voice is dropped after 157 ticks at step 1),
    // many short ones.
    for (uint32_t seed = 1; seed <= 200; ++seed)
        for (bool perSample : {true, false}) {
            // Both paths get the same seed, hence the same patch and controls, so a difference in
            // just one of them points to that path.
            const std::string difference = CompareWithModel(seed, perSample, seed <= 6 ? 240 : 32);
            EXPECT_EQ(difference, "");
        }
}

}  // namespace
}  // namespace zendari
