// The per-voice records. VoiceAudio is the audio-rate state that the block
// render reads and writes: (value, increment) ramps set once per tick by the
// audio handoff, oscillator phases, filter and formant histories and the
// routable output signals. VoiceControl is the control-rate state; its word
// numbers are the addresses of the modulation bus (named below), so it is a
// plain array of 32-bit words, floats unless a field says otherwise.
#pragma once

#include "LaneIsa.h"

#include <array>
#include <bit>
#include <cstdint>

#include "EngineDimensions.h"
#include "VoiceSignals.h"

namespace zendari {

// Integer ramp: phase increments and pulse offsets. The increment is an
// unsigned difference shifted right, exact modulo 2^24 in both directions.
struct IntRamp {
    uint32_t value = 0;
    uint32_t inc = 0;
};

struct FloatRamp {
    float value = 0.0f;
    float inc = 0.0f;
};

// Coefficient ramps of one multimode filter, in the order the per-sample loop
// advances them.
struct FilterRamps {
    FloatRamp feedback;
    FloatRamp input;
    FloatRamp g1, c1, c2;   // section 1
    FloatRamp g2, c1b, c2b; // section 2 (types 6, 7: g2 is the fourth pole)
    FloatRamp output;
};

// Coefficient, output-gain and feedback-gain targets of one filter.
struct FilterTargets {
    float g1 = 0.0f, c1 = 0.0f, c2 = 0.0f;
    float g2 = 0.0f, c1b = 0.0f, c2b = 0.0f;
    float output = 1.0f;
    float feedback = 0.0f;
};

// The targets a voice's filter was last given and the values they came from
// (type, cutoff, resonance, shift, cutoff correction, compared bit for bit):
// the tables are looked up again only when one of them moved.
struct FilterTargetMemo {
    bool valid = false;
    int32_t type = 0;
    uint32_t inputs[4] = {};
    FilterTargets targets;
};

struct FilterState {
    float s[4] = {};      // y1, y2, z1, z2 (types 0..5) or t1..t4 (types 6, 7)
    float feedback = 0.0f;
};

struct FormantBandRamps {
    FloatRamp b, p, q;
};

struct FormantBandState {
    float out1 = 0.0f, out2 = 0.0f;  // v one and two samples ago
    float in1 = 0.0f, in2 = 0.0f;    // stored input products one and two samples ago
};

struct MultiOscVoice {
    IntRamp inc;
    uint32_t phase = 0;
    uint32_t band = 0;
};

// Voice-reset request flag values (note handling).
enum ResetRequest : int32_t { resetIdle = 0, resetRequested = 1, resetRestarted = 2 };

struct VoiceAudio {
    // Oscillator ramps.
    IntRamp osc1Inc, osc1Pulse;
    IntRamp osc2Inc, osc2Pulse;
    FloatRamp osc2Fm;
    IntRamp osc3Inc;
    FloatRamp osc3Fm;
    // Mixer, waveguide and shaper ramps.
    FloatRamp mixGain[5];
    FloatRamp wgInput;
    int32_t wgDelay = 0;
    float wgAllpass = 0.0f;
    FloatRamp wgDamping, wgFeedback;
    FloatRamp shaperGain;
    // Filters and formant filter.
    FilterRamps filter[2];
    FormantBandRamps formant[3];
    FloatRamp formantDepth;
    // Amplifier.
    FloatRamp overdriveGain, volume, pan;
    // Table oscillators: band reference (wave set * 8 + band) and phase.
    uint32_t oscBand[3] = {};
    uint32_t oscPhase[3] = {};
    FilterState filterState[2];
    FormantBandState formantState[3];
    // Waveguide state.
    float wgApIn = 0.0f, wgApOut = 0.0f, wgLast = 0.0f;
    int32_t wgWritePos = 0;
    float ampDc = 0.0f, shaperDc = 0.0f;
    // Routable outputs and internal signals, indexed by VoiceSignal.
    float signal[signalWords] = {};
    int32_t tableIndexScratch = 0;
    // Sub-harmonic generator ("Osc1 sh"); its output is signal[sigOsc1Sub].
    int32_t subCounter[6] = {};
    int32_t subPeriod[6] = {};
    int32_t subThreshold[6] = {};
    float subOffset = 0.0f;
    int32_t resetRequest = resetIdle;
    // MultiOsc; its output is signal[sigMultiOsc].
    IntRamp multiPulse;
    MultiOscVoice multi[6];
    uint32_t nullSink = 0;  // written by disabled sync routes, never read
    // Snap flags: set coefficients directly at the next handoff.
    int32_t filterSnap[2] = {};
    int32_t formantSnap = 0;
};
static_assert(sizeof(VoiceAudio) <= voiceAudioWords * 4, "VoiceAudio exceeds its 228 words");

ZENDARI_LANES_BEGIN

// Where each signal of a voice is read and written while its modules run:
// the signal words of its record (sample by sample) or block buffers.
using SignalPointers = std::array<float*, signalWords>;

inline SignalPointers SignalWordsOf(VoiceAudio& va) {
    SignalPointers s;
    for (int k = 0; k < signalWords; ++k) s[k] = &va.signal[k];
    return s;
}

// Where a voice's modules find its signals over n voice samples: sample i of
// signal s at at[s][i * stride] (the voice's signal words with n = 1, or a
// voice group's lane-interleaved signals), and OSC1's wrapped phases for the
// synced followers.
struct VoiceSignals {
    SignalPointers at;
    uint32_t* sync;
    int stride = 1;
};

// The signals of one module: `delayed` marks the signals it reads one sample
// late (block buffers hold the sample before the block in front of sample 0).
struct ModuleSignals {
    const VoiceSignals& v;
    uint32_t delayed = 0;

    float* In(int32_t s) const { return (delayed >> s) & 1u ? v.at[s] - v.stride : v.at[s]; }
    float* Out(int32_t s) const { return v.at[s]; }
};

ZENDARI_LANES_END

// VoiceControl word addresses (the modulation bus).
namespace vc {
constexpr int unused = 0;
constexpr int partCopyFirst = 1;    // 1..64: per-voice copies of PartSlots 1..64
constexpr int partCopyLast = 64;
constexpr int osc1Pitch = 65;       // 65..67: OSC1..3 pitch
constexpr int waveguidePitch = 68;
constexpr int lfoRate = 69;         // 69..72 (becomes the LFO increment)
constexpr int note = 73;            // int
constexpr int keytrack = 74;
constexpr int glidedPitch = 75;
constexpr int velocity = 76;
constexpr int aftertouch = 77;
constexpr int gate = 78;            // int
constexpr int filterTrackPitch = 79;
constexpr int legato = 80;          // int
constexpr int egOutput = 81;        // EG n output at 81 + 2n, output minus sustain at 82 + 2n
constexpr int egOutputMinusSustain = 82;
constexpr int lfoOutput = 89;       // 89..92
constexpr int sequencerA = 93;
constexpr int sequencerB = 94;
constexpr int egState = 95;         // EG n: 95 + 4n state (int), 96 + 4n target,
constexpr int egTarget = 96;        //        97 + 4n delay counter (int), 98 + 4n spare
constexpr int egDelayCounter = 97;
constexpr int egWordStride = 4;
constexpr int lfoPhase = 111;       // 111..114 (unsigned)
constexpr int lfoRandomSlope = 115; // 115..118
constexpr int handoffFirst = 119;   // 119..143: working values of the audio handoff
constexpr int pitchOffset = 144;    // "Pitch" destination
constexpr int allTimesCommon = 146; // "EG 1..4 all times"
// Per-envelope all-times word (offset and accumulator in one word).
constexpr int egAllTimes[4] = {147, 148, 199, 203};
// Per-envelope factors: attack, decay, sustain level, release, off.
constexpr int egFactors = 149;      // EG n at 149 + 5n
constexpr int egFactorStride = 5;
constexpr int factorAttack = 0, factorDecay = 1, factorSustain = 2, factorRelease = 3,
              factorOff = 4;
constexpr int lfoRaw = 169;         // 169..172
constexpr int smoothKeytrack = 173;
constexpr int smoothPitch = 174;
constexpr int smoothVelocity = 175;
constexpr int smoothSequencerA = 180;
constexpr int smoothSequencerB = 181;
constexpr int egPunchCounter = 182; // 182..185 (int)
constexpr int multiOscPitch = 186;
constexpr int handoffSecond = 187;  // 187..192: working values of the audio handoff
// Per-envelope attack, decay, release time offsets.
constexpr int egTimeOffsets[4] = {193, 196, 200, 204};
constexpr int sequencerTempoOffset = 207;
constexpr int levelAccumulators = 208;  // 208..225, in the order of levelFields
constexpr int levelAccumulatorCount = 18;
constexpr int lfoLevel = 226;       // 226..229
constexpr int handoffThird = 230;
constexpr int sink = 231;           // routes that must not act write here; never read

// The level field each accumulator 208 + i scales after the matrix.
constexpr int levelFields[levelAccumulatorCount] = {
    7, 8, 9, 10, 11,   // mixer levels 1..5
    12,                // waveguide input level
    15,                // shaper level
    20,                // amp volume
    62,                // amp overdrive
    24, 27, 30,        // formant levels 1..3
    18,                // Filter 1 input level (drive)
    34,                // Filter 2 input level (drive)
    226, 227, 228, 229 // LFO 1..4 level
};
}  // namespace vc

// Envelope states.
enum EgState : int32_t {
    egDelay = -1,
    egAttack = 0,
    egDecay = 1,
    egRelease = 3,
    egOff = 4,
    egPunch = 5
};

struct VoiceControl {
    std::array<float, voiceControlWords> w{};

    float& operator[](int i) { return w[static_cast<std::size_t>(i)]; }
    float operator[](int i) const { return w[static_cast<std::size_t>(i)]; }
    int32_t I(int i) const { return std::bit_cast<int32_t>(w[static_cast<std::size_t>(i)]); }
    void SetI(int i, int32_t v) { w[static_cast<std::size_t>(i)] = std::bit_cast<float>(v); }
    uint32_t U(int i) const { return std::bit_cast<uint32_t>(w[static_cast<std::size_t>(i)]); }
    void SetU(int i, uint32_t v) { w[static_cast<std::size_t>(i)] = std::bit_cast<float>(v); }
};
static_assert(sizeof(VoiceControl) == voiceControlWords * 4);

}  // namespace zendari
