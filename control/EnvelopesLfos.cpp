// Envelopes and LFOs. Per voice: the four LFO steps in order (S & H samples
// the LFO before it, LFO 1 samples LFO 4's previous value), the output
// smoothing with the LFO level, the LFO-triggered envelopes, then the four
// envelope steps. Units: envelope outputs 0..1 (cut at 1.0), times in control
// ticks, segment factors from EnvTimeCoef at 128 × time value (fixed when the
// attack starts); LFO phases are the low 24 bits, raw values -1..+1. The
// LFOs of a resting voice that nothing reads only step their phases.
#include "EnvelopesLfos.h"

#include <algorithm>
#include <array>
#include <bit>

#include "SlotIds.h"

namespace zendari {

namespace {

constexpr int egCount = 4;
constexpr int lfoCount = 4;

constexpr int32_t lfoSyncMidi = 1;  // "Wave sync" "MIDI": rate in cycles per sequencer unit
constexpr int32_t lfoWaveSampleHold = 5;
constexpr int32_t lfoWaveRandom = 6;
constexpr float phaseCycleFloat = 16777216.0f;
// Free-running rate words 0..1 read PitchToIncrement over its 4096 segments.
constexpr float lfoRateScale = 4096.0f;
constexpr float lfoOutputSmoothing = 0.15f;

// Trigger modes 3..6 follow LFO 1..4 instead of the keyboard.
constexpr int32_t egTriggerLfo1 = 3;
constexpr float lfoRestartTarget = 1.6f;
constexpr float lfoReleaseTarget = 1e-13f;
// Envelope time values run over 128 segments of EnvTimeCoef.
constexpr float envTimeScale = 128.0f;
constexpr float envOutputLimit = 1.0f;

struct EgWords {
    int state, target, delayCounter, punchCounter, output, outputMinusSustain, factors;
};

EgWords EnvelopeWords(int n) {
    const int eg = vc::egWordStride * n;
    return {vc::egState + eg,
            vc::egTarget + eg,
            vc::egDelayCounter + eg,
            vc::egPunchCounter + n,
            vc::egOutput + 2 * n,
            vc::egOutputMinusSustain + 2 * n,
            vc::egFactors + vc::egFactorStride * n};
}

// A tempo-locked rate word modulated below 0 stands the LFO still, as a
// free-running one does below its lowest rate: a phase running backwards
// would count as a wrap in every tick (retriggering LFO-triggered envelopes
// and resampling "S & H" at the tick rate).
int32_t LfoIncrement(const Synth& s, const PartSlotArray& slots, float rate, int n) {
    if (slots.I(slotLfoSync + lfoSlotStride * n) == lfoSyncMidi)
        return std::max(
            0, RoundToInt(rate * s.control.tempoIncrement.load(std::memory_order_relaxed)));
    return RoundToInt(LookUp(s.engine.tables->pitchToIncrement, rate * lfoRateScale));
}

// Advances LFO n of one voice by `increment` and returns whether its phase
// wrapped.
bool StepLfo(const Synth& s, const PartSlotArray& slots, VoiceControl& w, float pink, int n,
             int32_t increment) {
    const int32_t wave = slots.I(slotLfoWaveform + lfoSlotStride * n);
    w.SetI(vc::lfoRate + n, increment);  // the rate word becomes the increment

    const uint32_t old = w.U(vc::lfoPhase + n);
    const uint32_t phase = (old + static_cast<uint32_t>(increment)) & phaseMask;
    const bool wrapped = phase < old;  // also after a reset to 2^24
    float raw = w[vc::lfoRaw + n];
    if (wrapped && wave == lfoWaveSampleHold) raw = w[vc::lfoRaw + (n + lfoCount - 1) % lfoCount];
    if (wrapped && wave == lfoWaveRandom)
        w[vc::lfoRandomSlope + n] = static_cast<float>(increment) * (pink - raw) / phaseCycleFloat;
    w.SetU(vc::lfoPhase + n, phase);

    if (wave == lfoWaveRandom) {
        raw += w[vc::lfoRandomSlope + n];
    } else if (wave != lfoWaveSampleHold) {
        const int32_t table = ClampIndex(wave, 0, lfoWaveCount - 1);
        raw = PhaseLookUp(s.engine.tables->lfoWaves[table], phase);
    }
    w[vc::lfoRaw + n] = raw;
    return wrapped;
}

// LFO n of a resting voice whose output nothing reads: only its phase goes
// on (and whether it wrapped), so that it is where it would be when the
// voice sounds again; its value is computed again from its next step on.
// `increment` is the LFO's increment, the same for every resting voice of the
// part (their rate words are the part's rate).
bool StepLfoPhase(VoiceControl& w, int n, int32_t increment) {
    w.SetI(vc::lfoRate + n, increment);
    const uint32_t old = w.U(vc::lfoPhase + n);
    const uint32_t phase = (old + static_cast<uint32_t>(increment)) & phaseMask;
    w.SetU(vc::lfoPhase + n, phase);
    return phase < old;
}

// An LFO-triggered envelope restarts from release at a wrap of its LFO and
// releases at the next one.
void TriggerFromLfo(const PartSlotArray& slots, VoiceControl& w, int n, const bool* wrapped) {
    const int32_t mode = slots.I(slotEgTrigger + egSlotStride * n);
    const int32_t lfo = mode - egTriggerLfo1;
    if (lfo < 0 || lfo >= lfoCount || !wrapped[lfo]) return;
    const EgWords eg = EnvelopeWords(n);
    if (w.I(eg.state) == egRelease) {
        w.SetI(eg.state, egDelay);
        w[eg.target] = lfoRestartTarget;
        w.SetI(eg.delayCounter, slots.I(slotEgDelay + egSlotStride * n));
    } else {
        w.SetI(eg.state, egRelease);
        w[eg.target] = lfoReleaseTarget;
    }
}

// Computes the attack, decay and release factors from the time slots and
// their modulation words; the all-times sum is kept in the envelope's own
// all-times word.
void StartAttack(const EngineTables& t, const PartSlotArray& slots, VoiceControl& w, int n) {
    static constexpr int timeSlots[3] = {slotEgAttack, slotEgDecay, slotEgRelease};
    static constexpr int factorWords[3] = {vc::factorAttack, vc::factorDecay, vc::factorRelease};
    const EgWords eg = EnvelopeWords(n);
    w.SetI(eg.state, egAttack);
    const float allTimes = w[vc::allTimesCommon] + w[vc::egAllTimes[n]];
    w[vc::egAllTimes[n]] = allTimes;
    for (int k = 0; k < 3; ++k) {
        const float time =
            allTimes + w[vc::egTimeOffsets[n] + k] + slots.F(timeSlots[k] + egSlotStride * n);
        w[eg.factors + factorWords[k]] = LookUp(t.envTimeCoef, time * envTimeScale);
    }
}

// Counts a hold counter down (never below 0) and returns whether the hold
// was already over, that is whether the value before was below 1.
bool CountDown(VoiceControl& w, int word) {
    const int32_t before = w.I(word);
    if (before < 1) return true;
    w.SetI(word, before - 1);
    return false;
}

// Factor word of the segment that a state runs, or -1 for a state that does
// not move the output.
int SegmentFactor(int32_t state) {
    switch (state) {
        case egAttack:
            return vc::factorAttack;
        case egDecay:
            return vc::factorDecay;
        case egRelease:
            return vc::factorRelease;
        case egOff:
            return vc::factorOff;
        default:
            return -1;
    }
}

void StepEnvelope(Synth& s, int voice, const PartSlotArray& slots, VoiceControl& w, int n) {
    const EgWords eg = EnvelopeWords(n);
    const float sustain = w[eg.factors + vc::factorSustain];
    int32_t state = w.I(eg.state);
    bool moves = true;
    if (state == egDelay) {
        s.engine.voiceSilence[voice] = 0;  // a waiting envelope keeps the voice rendered
        moves = CountDown(w, eg.delayCounter);
        if (moves) {
            StartAttack(*s.engine.tables, slots, w, n);
            state = egAttack;
        }
    } else if (state == egPunch) {
        moves = CountDown(w, eg.punchCounter);
        if (moves) {
            state = egDecay;
            w.SetI(eg.state, egDecay);
        }
    }
    const int factor = moves ? SegmentFactor(state) : -1;
    if (factor >= 0) {
        float out = w[eg.output];
        out = out + (w[eg.target] - out) * w[eg.factors + factor];
        // Above 1.0 in magnitude ends the attack (or a decay toward a sustain
        // level above 1): hold at 1.0, then punch or decay toward the sustain.
        if (RoundToInt(out * 0.5f) != 0) {
            out = envOutputLimit;
            const bool punch = slots.I(slotEgPunch + n) == egPunch;
            w.SetI(eg.state, punch ? egPunch : egDecay);
            w[eg.target] = sustain;
        }
        w[eg.output] = out;
    }
    w[eg.outputMinusSustain] = w[eg.output] - sustain;
}

// The LFO increments at the part's rates. They follow from the part's rate
// and sync slots and the tempo increment alone, so they are computed again
// only when a slot of the part changed or the tempo increment moved.
const ControlState::PartLfoIncrements& PartIncrements(Synth& s, int part) {
    ControlState::PartLfoIncrements& l = s.control.lfoIncrements[part];
    PartSlotArray& slots = s.engine.partSlots[part];
    const uint32_t tempo =
        std::bit_cast<uint32_t>(s.control.tempoIncrement.load(std::memory_order_relaxed));
    const bool changed = slots.TakeChanged(changedByLfoRates);
    if (changed || l.valid == 0 || l.tempo != tempo || !s.engine.skipResting) {
        for (int n = 0; n < lfoCount; ++n) {
            const float rate = slots.F(slotLfoRate + lfoSlotStride * n);
            l.rate[n] = std::bit_cast<uint32_t>(rate);
            l.increment[n] = LfoIncrement(s, slots, rate, n);
        }
        l.tempo = tempo;
        l.valid = 1;
    }
    return l;
}

// Per part, its increments once looked up this tick.
struct RestingIncrements {
    const ControlState::PartLfoIncrements* part[numParts] = {};
};

// The envelope words that the steps of a resting voice move.
constexpr int envelopeWordCount = 4 * egCount;
using EnvelopeState = std::array<uint32_t, envelopeWordCount>;

EnvelopeState EnvelopeStateOf(const VoiceControl& w) {
    EnvelopeState words{};
    for (int n = 0; n < egCount; ++n) {
        const EgWords eg = EnvelopeWords(n);
        for (int k = 0; k < 4; ++k) {
            const int word = k == 0 ? eg.state : k == 1 ? eg.target : k == 2 ? eg.output
                                                                         : eg.outputMinusSustain;
            words[static_cast<std::size_t>(4 * n + k)] = w.U(word);
        }
    }
    return words;
}

void UpdateVoice(Synth& s, int voice, int part, RestingIncrements& resting) {
    const PartSlotArray& slots = s.engine.partSlots[part];
    VoiceControl& w = s.engine.voiceControl[voice];
    const uint8_t pass = s.control.restingVoice[voice];

    // The tick's passes step only the phases of the LFOs that nothing reads
    // (their values are computed again from their next step on, once a
    // route reads them); a single voice's pass computes them all.
    const uint32_t all = (1u << lfoCount) - 1;
    const uint32_t full = pass != passFull ? s.control.lfosHeard[part] : all;
    if (pass != passFull && resting.part[part] == nullptr)
        resting.part[part] = &PartIncrements(s, part);
    // A resting voice's rate words are the part's rates; a sounding voice's
    // are too unless a route moves them.
    const bool partRates = IsRestingPass(pass);
    const ControlState::PartLfoIncrements* rates = resting.part[part];
    bool wrapped[lfoCount];
    for (int n = 0; n < lfoCount; ++n) {
        const float rate = w[vc::lfoRate + n];
        const int32_t increment =
            partRates || (pass == passSounding && std::bit_cast<uint32_t>(rate) == rates->rate[n])
                ? rates->increment[n]
                : LfoIncrement(s, slots, rate, n);
        wrapped[n] =
            (full >> n) & 1u
                ? StepLfo(s, slots, w, s.engine.voiceAudio[voice].signal[sigPink], n, increment)
                : StepLfoPhase(w, n, increment);
    }
    for (int n = 0; n < lfoCount; ++n) {
        if (!((full >> n) & 1u)) continue;
        const float out = w[vc::lfoOutput + n];
        w[vc::lfoOutput + n] =
            out + (w[vc::lfoRaw + n] * w[vc::lfoLevel + n] - out) * lfoOutputSmoothing;
    }
    // A dormant voice's envelopes stay where they are; a resting voice's
    // envelopes release or are off, and no LFO triggers them (the short pass
    // is taken only then).
    if (pass == passDormant) return;
    const EnvelopeState before = EnvelopeStateOf(w);
    for (int n = 0; n < egCount; ++n) TriggerFromLfo(slots, w, n, wrapped);
    for (int n = 0; n < egCount; ++n) StepEnvelope(s, voice, slots, w, n);
    // Glide, smoothed sources and envelopes all as they were: the next passes
    // would leave them so too, until something they read changes.
    if (pass == passRestingSettled && SameWords(EnvelopeStateOf(w), before)) {
        s.engine.voiceDormant[voice] = 1;
        s.control.dormantWords[voice] = DormantWordsOf(s.engine, voice);
    }
}

}  // namespace

void UpdateLfosAndEnvelopes(Synth& s) {
    Engine& e = s.engine;
    const int limit = e.voiceLimit.load(std::memory_order_relaxed);
    RestingIncrements resting;
    for (int v = 0; v < limit; ++v) {
        const int part = e.voicePart.I(v);
        if (part >= 0 && part < numParts) UpdateVoice(s, v, part, resting);
    }
}

}  // namespace zendari
