// What wakes a dormant voice: the words and part slots its short pass reads.
#include "DormantVoices.h"

#include "SlotIds.h"
#include "VoicePitch.h"

namespace zendari {

namespace {

constexpr int egCount = 4;

}  // namespace

DormantWords DormantWordsOf(const Engine& e, int voice) {
    const VoiceControl& c = e.voiceControl[voice];
    DormantWords d;
    d.part = e.voicePart.I(voice);
    int k = 0;
    for (int word : {vc::gate, vc::note, vc::keytrack, vc::velocity, vc::legato, vc::sequencerA,
                     vc::sequencerB, vc::aftertouch})
        d.w[static_cast<std::size_t>(k++)] = c.U(word);
    for (int n = 0; n < egCount; ++n) {
        d.w[static_cast<std::size_t>(k++)] = c.U(vc::egState + vc::egWordStride * n);
        d.w[static_cast<std::size_t>(k++)] = c.U(vc::egTarget + vc::egWordStride * n);
        d.w[static_cast<std::size_t>(k++)] = c.U(vc::egOutput + 2 * n);
    }
    return d;
}

RestInputs RestInputsOf(const Engine& e, int part, bool restingPass, uint32_t lfosHeard) {
    const PartSlotArray& s = e.partSlots[part];
    RestInputs r;
    int k = 0;
    for (int slot : {slotPitchBend, slotPitchBendRange, slotPortamentoMode, slotPortamentoCoef,
                     slotPortamentoType})
        r.w[static_cast<std::size_t>(k++)] = s.U(slot);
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
