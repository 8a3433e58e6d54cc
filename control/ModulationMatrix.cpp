// Modulation pass. The routing slots of the part (65 + j source field,
// 85 + j multiplicative field, 105 + j additive field, 125 + j offset) were
// resolved when the slot was edited, so each slot costs one multiply-add, one
// add and one multiply here. Levels go through accumulators (1.0 = unchanged,
// 60 dB per unit) and the level curve. A resting voice (not rendered, key up,
// envelopes releasing) takes a short pass that keeps only what lasts.
#include "ModulationMatrix.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "AudioHandoff.h"
#include "PartModulation.h"
#include "SlotIds.h"
#include "VoicePitch.h"

namespace zendari {

namespace {

constexpr int egCount = 4;
constexpr int lfoCount = 4;
constexpr float sourceSmoothing = 0.15f;
// Level curve abscissa per accumulator unit: accumulator 1.0 reads the middle.
constexpr float levelCurveScale = 512.0f;

struct SlotCopy {
    int word;
    int slot;
};

constexpr SlotCopy pitchCopies[] = {
    {vc::osc1Pitch, slotOsc1PitchSum},           {vc::osc1Pitch + 1, slotOsc2PitchSum},
    {vc::osc1Pitch + 2, slotOsc3PitchSum},       {vc::multiOscPitch, slotMultiOscPitchSum},
    {vc::waveguidePitch, slotWaveDelayPitchSum},
};
constexpr int pitchCopyCount = sizeof(pitchCopies) / sizeof(pitchCopies[0]);

using Route = ModulationRoute;
static_assert(pitchCopyCount == partModulationPitchCopies);

constexpr int32_t lfoWaveSampleHold = 5;

// Trigger modes 3..6 follow an LFO: a wrap restarts the envelope.
constexpr int32_t triggerLfo1 = 3, triggerLfo4 = 6;

// Whether a route destination is a word that the full pass rebuilds from
// scratch every tick and that the short pass of a resting voice, its LFO
// and envelope steps never read: such routes act on nothing that lasts
// beyond the tick or reaches the steps, so skipping them loses nothing.
constexpr bool RebuiltAndUnreadAtRest(int field) {
    if (field == vc::sink) return true;
    if (field >= vc::partCopyFirst && field <= vc::partCopyLast) return field != slotPitchBend;
    if (field >= vc::osc1Pitch && field <= vc::waveguidePitch) return true;
    if (field == vc::multiOscPitch || field == vc::pitchOffset || field == vc::allTimesCommon)
        return true;
    if (field == vc::egAllTimes[0] || field == vc::egAllTimes[1]) return true;
    if (field >= vc::egTimeOffsets[0] && field <= vc::sequencerTempoOffset) return true;
    // The level accumulators, except those of the LFO levels (the last four).
    return field >= vc::levelAccumulators &&
           field < vc::levelAccumulators + vc::levelAccumulatorCount - lfoCount;
}

// RebuiltAndUnreadAtRest for every word of the record, looked up per route.
constexpr auto rebuiltAndUnreadAtRest = [] {
    std::array<bool, voiceControlWords> t{};
    for (int i = 0; i < voiceControlWords; ++i) t[static_cast<std::size_t>(i)] = RebuiltAndUnreadAtRest(i);
    return t;
}();

// A routing word outside the record writes to the sink instead.
int FieldOrSink(int32_t field) {
    return (field >= 0 && field < voiceControlWords) ? field : vc::sink;
}

// The routes and what the short pass of a resting voice needs.
void ReadPartRouting(const Engine& e, int part, PartModulation& m) {
    const PartSlotArray& slots = e.partSlots[part];
    for (int n = 0; n < lfoCount; ++n) m.lfoRate[n] = slots.F(slotLfoRate + lfoSlotStride * n);
    for (int n = 0; n < egCount; ++n) {
        m.egSustain[n] = slots.F(slotEgSustain + egSlotStride * n);
        m.egOff[n] = slots.F(slotEgOffCoef + egSlotStride * n);
    }
    m.routeCount = 0;
    for (int j = 0; j < modSlotCount; ++j) {
        const int32_t source = slots.I(slotModSourceField1 + j);
        if (source <= 0 || source >= voiceControlWords) continue;
        m.routes[m.routeCount++] = {source, slotModAmount1 + j, slots.F(slotModOffset1 + j),
                                    FieldOrSink(slots.I(slotModAddField1 + j)),
                                    FieldOrSink(slots.I(slotModMulField1 + j))};
    }
    m.monophonic = IsMonophonicPart(e, part);
    m.restingPass = true;
    m.lfosHeard = 0;
    for (int k = 0; k < m.routeCount; ++k) {
        const Route& r = m.routes[k];
        if (!rebuiltAndUnreadAtRest[static_cast<std::size_t>(r.add)] ||
            !rebuiltAndUnreadAtRest[static_cast<std::size_t>(r.mul)])
            m.restingPass = false;
        const auto output = static_cast<uint32_t>(r.source - vc::lfoOutput);
        const auto raw = static_cast<uint32_t>(r.source - vc::lfoRaw);
        if (output < lfoCount) m.lfosHeard |= 1u << output;
        if (raw < lfoCount) m.lfosHeard |= 1u << raw;
    }
    for (int n = 0; n < egCount; ++n) {
        const int32_t mode = slots.I(slotEgTrigger + egSlotStride * n);
        if (mode >= triggerLfo1 && mode <= triggerLfo4) m.restingPass = false;
    }
    // A sample-and-hold LFO takes the value of the LFO before it at its wraps
    // (which may itself hold the one before it).
    bool holds[lfoCount];
    for (int n = 0; n < lfoCount; ++n)
        holds[n] = slots.I(slotLfoWaveform + lfoSlotStride * n) == lfoWaveSampleHold;
    for (int pass = 0; pass < lfoCount; ++pass)
        for (int n = 0; n < lfoCount; ++n)
            if (holds[n] && (m.lfosHeard & (1u << n)))
                m.lfosHeard |= 1u << ((n + lfoCount - 1) % lfoCount);
    m.copiesRead = false;
}

// The base values of the full pass.
void ReadPartCopies(const Engine& e, int part, PartModulation& m) {
    const PartSlotArray& slots = e.partSlots[part];
    for (int i = vc::partCopyFirst; i <= vc::partCopyLast; ++i)
        m.copies[i - vc::partCopyFirst] = slots.F(i);
    for (int k = 0; k < pitchCopyCount; ++k) m.pitch[k] = slots.F(pitchCopies[k].slot);
    m.copiesRead = true;
}

void ReadPartModulation(const Engine& e, int part, PartModulation& m) {
    ReadPartRouting(e, part, m);
    ReadPartCopies(e, part, m);
}

// A voice that is not rendered, whose key is up and whose envelopes all
// release or are off: nothing it computes this tick is heard before a note
// starts it again, which rebuilds its whole modulation bus first. Only what
// lasts (glide, smoothed sources, LFOs, envelopes) must go on as before.
bool RestsQuietly(const Engine& e, int voice) {
    if (e.voiceSilence[voice] < silenceLimit) return false;
    const VoiceControl& w = e.voiceControl[voice];
    if (w.I(vc::gate) != 0) return false;
    for (int n = 0; n < egCount; ++n) {
        const int32_t state = w.I(vc::egState + vc::egWordStride * n);
        if (state != egRelease && state != egOff) return false;
    }
    return true;
}

void CopyBaseValues(const PartModulation& m, VoiceControl& w) {
    std::copy(std::begin(m.copies), std::end(m.copies), &w[vc::partCopyFirst]);
    for (int k = 0; k < pitchCopyCount; ++k) w[pitchCopies[k].word] = m.pitch[k];
    for (int n = 0; n < lfoCount; ++n) w[vc::lfoRate + n] = m.lfoRate[n];
    for (int n = 0; n < egCount; ++n) {
        const int factors = vc::egFactors + vc::egFactorStride * n;
        w[factors + vc::factorSustain] = m.egSustain[n];
        w[factors + vc::factorOff] = m.egOff[n];
    }
}

// Additive destinations start at 0, multiplicative ones (the level
// accumulators and the LFO levels) at 1.
void ResetModulationFields(VoiceControl& w) {
    w[vc::pitchOffset] = 0.0f;
    w[vc::allTimesCommon] = 0.0f;
    for (int i : {vc::egAllTimes[0], vc::egAllTimes[1]}) w[i] = 0.0f;
    for (int i = vc::egTimeOffsets[0]; i <= vc::sequencerTempoOffset; ++i) w[i] = 0.0f;
    for (int i = vc::levelAccumulators; i < vc::lfoLevel + lfoCount; ++i) w[i] = 1.0f;
    // The sink is never read; clearing it keeps it from drifting into
    // denormals or infinities.
    w[vc::sink] = 0.0f;
}

// Keytrack, pitch and velocity glide in a monophonic part (legato notes do
// not jump); the sequencer lanes always glide.
void UpdateSmoothedSources(bool monophonic, VoiceControl& w) {
    auto follow = [&w](int smoothed, int source) {
        w[smoothed] = w[smoothed] + (w[source] - w[smoothed]) * sourceSmoothing;
    };
    static constexpr int smoothed[][2] = {{vc::smoothKeytrack, vc::keytrack},
                                          {vc::smoothPitch, vc::glidedPitch},
                                          {vc::smoothVelocity, vc::velocity}};
    for (const auto& [word, source] : smoothed) {
        if (monophonic)
            follow(word, source);
        else
            w[word] = w[source];
    }
    follow(vc::smoothSequencerA, vc::sequencerA);
    follow(vc::smoothSequencerB, vc::sequencerB);
}

// The slots in order; an earlier slot may modulate a later one's amount.
void RunMatrix(const PartModulation& m, VoiceControl& w) {
    for (int k = 0; k < m.routeCount; ++k) {
        const Route& r = m.routes[k];
        const float v = w[r.source] * w[r.amount] + r.offset;
        w[r.add] += v;
        w[r.mul] *= v;
    }
}

// `unity`: the curve at an accumulator of exactly 1 (no level modulation),
// looked up once per tick.
void ApplyLevelCurves(const EngineTables& t, float unity, VoiceControl& w) {
    for (int i = 0; i < vc::levelAccumulatorCount; ++i) {
        const float a = w[vc::levelAccumulators + i];
        w[vc::levelFields[i]] *= a == 1.0f ? unity : LookUp(t.levelCurve, levelCurveScale * a);
    }
}

float UnityLevel(const EngineTables& t) {
    return LookUp(t.levelCurve, levelCurveScale * 1.0f);
}

void ModulateVoice(Synth& s, int voice, const PartModulation& m, float unity) {
    VoiceControl& w = s.engine.voiceControl[voice];
    CopyBaseValues(m, w);
    ResetModulationFields(w);
    UpdateVoicePitch(s, voice);
    UpdateSmoothedSources(m.monophonic, w);
    RunMatrix(m, w);
    ApplyLevelCurves(*s.engine.tables, unity, w);
}

// The pass of a resting voice: the words that its glide, its smoothed
// sources, its LFO and its envelope steps read, exactly as the full pass
// leaves them when no route acts on them, and those steps' own state.
// Returns whether the glide and the smoothed sources stayed as they were (to
// the bit): with the same inputs, the pass would leave them so again.
bool ModulateRestingVoice(Synth& s, int voice, const PartModulation& m, float unity) {
    VoiceControl& w = s.engine.voiceControl[voice];
    static constexpr int moving[] = {vc::glidedPitch,      vc::filterTrackPitch, vc::smoothKeytrack,
                                     vc::smoothPitch,      vc::smoothVelocity,   vc::smoothSequencerA,
                                     vc::smoothSequencerB};
    uint32_t before[std::size(moving)];
    for (std::size_t k = 0; k < std::size(moving); ++k) before[k] = w.U(moving[k]);
    w[slotPitchBend] = s.engine.partSlots[s.engine.voicePart.I(voice)].F(slotPitchBend);
    for (int n = 0; n < lfoCount; ++n) {
        w[vc::lfoRate + n] = m.lfoRate[n];
        w[vc::lfoLevel + n] = unity;  // 1 through the level curve
    }
    for (int n = 0; n < egCount; ++n) {
        const int factors = vc::egFactors + vc::egFactorStride * n;
        w[factors + vc::factorSustain] = m.egSustain[n];
        w[factors + vc::factorOff] = m.egOff[n];
    }
    UpdateRestingVoicePitch(s, voice);
    UpdateSmoothedSources(m.monophonic, w);
    bool settled = true;
    for (std::size_t k = 0; k < std::size(moving); ++k) settled &= before[k] == w.U(moving[k]);
    return settled;
}

}  // namespace

void UpdateVoiceModulation(Synth& s, int voice) {
    const int part = s.engine.voicePart.I(voice);
    if (part < 0) return;
    PartModulation m;
    ReadPartModulation(s.engine, part, m);
    s.control.restingVoice[voice] = passFull;
    s.engine.voiceDormant[voice] = 0;
    ModulateVoice(s, voice, m, UnityLevel(*s.engine.tables));
}

// A part whose voices all took the dormant pass at the last tick sleeps
// through this one when nothing that pass reads can have changed: no voice
// record written but by the tick's own passes, the allotment, the voice limit
// and the part's slots and mixer words as they were. Its voices keep the
// dormant pass without being looked at.
void UpdateModulation(Synth& s) {
    Engine& e = s.engine;
    ControlState& c = s.control;
    PartModulationCache& cache = c.partModulation;
    bool read[numParts] = {};
    bool inputsMoved[numParts] = {};
    bool asleep[numParts] = {};
    bool allDormant[numParts];
    std::fill(std::begin(allDormant), std::end(allDormant), true);
    const float unity = UnityLevel(*e.tables);
    const int limit = e.voiceLimit.load(std::memory_order_relaxed);
    const bool allotmentMoved = (e.voicePart.TakeChanged(changedByRouting) |
                                 e.activePart.TakeChanged(changedByRouting)) != 0;
    const bool mayRest =
        e.skipResting && c.voicesUntouched && !allotmentMoved && limit == c.restLimit;
    c.restLimit = limit;
    for (int v = 0; v < limit; ++v) {
        const int part = e.voicePart.I(v);
        if (part < 0 || part >= numParts) continue;
        PartModulation& m = cache.part[part];
        if (!read[part]) {
            // The routing, the short pass's inputs and the LFOs heard follow
            // from the part's slots and mixer words alone: while none of them
            // changed, they are what they were when last read.
            const bool changed = (e.partSlots[part].TakeChanged(changedByRouting) |
                                  e.partMix[part].TakeChanged(changedByRouting)) != 0;
            if (changed || cache.read[part] == 0 || !e.skipResting) {
                ReadPartRouting(e, part, m);
                c.lfosHeard[part] = m.lfosHeard;
                const RestInputs inputs = RestInputsOf(e, part, m.restingPass, m.lfosHeard);
                inputsMoved[part] = !SameWords(inputs.w, c.restInputs[part].w);
                c.restInputs[part] = inputs;
                cache.read[part] = 1;
            }
            asleep[part] = mayRest && !changed && c.partAsleep[part] != 0;
            m.copiesRead = false;
            read[part] = true;
        }
        if (asleep[part]) continue;
        // A dormant voice's gate and envelope states are those it fell
        // dormant with (a resting voice's) while its words stay the same.
        if (e.skipResting && e.voiceDormant[v] != 0 && !inputsMoved[part] && m.restingPass &&
            e.voiceSilence[v] >= silenceLimit && StillAsDormant(e, v, c.dormantWords[v]) &&
            !HandoffMatters(e, v)) {
            c.restingVoice[v] = passDormant;
            continue;
        }
        allDormant[part] = false;
        e.voiceDormant[v] = 0;
        const bool resting =
            e.skipResting && m.restingPass && RestsQuietly(e, v) && !HandoffMatters(e, v);
        if (resting) {
            c.restingVoice[v] =
                ModulateRestingVoice(s, v, m, unity) ? passRestingSettled : passResting;
            continue;
        }
        c.restingVoice[v] = passSounding;
        if (!m.copiesRead) ReadPartCopies(e, part, m);
        ModulateVoice(s, v, m, unity);
    }
    for (int p = 0; p < numParts; ++p) c.partAsleep[p] = read[p] && allDormant[p] ? 1 : 0;
}

}  // namespace zendari
