// Voice allotment recomputations.
#include "VoiceAllotment.h"

#include <algorithm>

#include "SlotIds.h"

namespace zendari {

namespace {

// Hands out voices to the parts in order, each taking min(wanted, left), and
// returns the number given out. Parts that get nothing become inactive; a part
// that had voices and now has none gets its effect state cleared by the next
// tick, so that a later allotment starts it from silence.
int HandOut(Engine& e, int limit, bool cutVoiceNumbers) {
    int given = 0;
    for (int p = 0; p < numParts; ++p) {
        const int wanted = std::max(0, e.partMix[p].I(mixVoices));
        const int take = std::min(wanted, limit - given);
        if (cutVoiceNumbers && take != wanted) e.partMix[p].SetI(mixVoices, take);
        for (int v = given; v < given + take; ++v) e.voicePart.SetI(v, p);
        if (take == 0 && e.activePart.I(p) >= 0)
            e.voiceRequests[p].fetch_or(requestClearEffects, std::memory_order_release);
        e.activePart.SetI(p, take > 0 ? p : -1);
        given += take;
    }
    for (int v = given; v < numVoices; ++v) e.voicePart.SetI(v, -1);
    return given;
}

}  // namespace

void RecomputeAllotment(Engine& e) {
    const int given = HandOut(e, numVoices, false);
    e.voiceLimit.store(given, std::memory_order_relaxed);
}

void RecomputeAllotmentKeepLimit(Engine& e) {
    HandOut(e, e.voiceLimit.load(std::memory_order_relaxed), true);
}

int VoicesOfPart(const Engine& e, int part) {
    int n = 0;
    const int limit = e.voiceLimit.load(std::memory_order_relaxed);
    for (int v = 0; v < limit; ++v)
        if (e.voicePart.I(v) == part) ++n;
    return n;
}

}  // namespace zendari
