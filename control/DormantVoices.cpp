// What wakes a dormant voice: the words and part slots its short pass reads.
#include "DormantVoices.h"

#include "SlotIds.h"
#include "VoicePitch.h"

namespace zendari {

namespace {

// Records and compares, bit for bit, the inputs a dormant voice's skipped pass depends on. The
// per-voice words are gathered when the envelope step finds a voice settled and are later compared
// in place; the per-part inputs are packed into a flat run that can be compared as a whole.
// Nothing here writes to the engine.
constexpr int egCount = 4;

}  // namespace

// The record words that DormantWords keeps, in its order.
constexpr std::array<int, DormantWords::count> dormantWordList = [] {
    // Eight single words plus three for each of the four envelopes fill the 20 entries exactly.
    // One word more without raising the count fails to compile; one fewer leaves a trailing entry
    // naming word 0.
    std::array<int, DormantWords::count> list{};
    int k = 0;
    for (int word : {vc::gate, vc::note, vc::keytrack, vc::velocity, vc::legato, vc::sequencerA,
                     vc::sequencerB, vc::aftertouch})
        list[static_cast<std::size_t>(k++)] = word;
    for (int n = 0; n < egCount; ++n) {
        list[static_cast<std::size_t>(k++)] = vc::egState + vc::egWordStride * n;
        list[static_cast<std::size_t>(k++)] = vc::egTarget + vc::egWordStride * n;
        list[static_cast<std::size_t>(k++)] = vc::egOutput + 2 * n;
    }
    return list;
}();

DormantWords DormantWordsOf(const Engine& e, int voice) {
    const VoiceControl& c = e.voiceControl[voice];
    DormantWords d;
    d.part = e.voicePart.I(voice);
    for (std::size_t k = 0; k < dormantWordList.size(); ++k) d.w[k] = c.U(dormantWordList[k]);
    return d;
}

bool StillAsDormant(const Engine& e, int voice, const DormantWords& d) {
    const VoiceControl& c = e.voiceControl[voice];
    // Differences are gathered as raw bits, so floats need no tolerance: 0.0 and -0.0 count as a
    // change.
    uint32_t differ = static_cast<uint32_t>(e.voicePart.I(voice) ^ d.part);
    for (std::size_t k = 0; k < dormantWordList.size(); ++k) differ |= c.U(dormantWordList[k]) ^ d.w[k];
    return differ == 0;
}

RestInputs RestInputsOf(const Engine& e, int part, bool restingPass, uint32_t lfosHeard) {
    const PartSlotArray& s = e.partSlots[part];
    RestInputs r;
    int k = 0;
    for (int slot : {slotPitchBend, slotPitchBendRange, slotPortamentoMode, slotPortamentoCoef,
                     slotPortamentoType})
        r.w[static_cast<std::size_t>(k++)] = s.U(slot);
    // Entries 5 to 12, after the five pitch slots; the last three settings take 13 to 15.
    for (int n = 0; n < egCount; ++n) {
        r.w[static_cast<std::size_t>(k++)] = s.U(slotEgSustain + egSlotStride * n);
        r.w[static_cast<std::size_t>(k++)] = s.U(slotEgOffCoef + egSlotStride * n);
    }
    r.w[static_cast<std::size_t>(k++)] = IsMonophonicPart(e, part) ? 1u : 0u;
    r.w[static_cast<std::size_t>(k++)] = restingPass ? 1u : 0u;
    r.w[static_cast<std::size_t>(k++)] = lfosHeard;
    return r;
}

}  // namespace zendari
