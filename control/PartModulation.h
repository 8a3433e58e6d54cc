// What the modulation pass takes from a part's slots for all its voices: the
// routes of the twenty modulation slots, the LFO rates and envelope factors,
// and the base values of the full pass. The control state keeps one per part
// and reads the routing again only when the part's slots or mixer words have
// changed (SharedWords::TakeChanged). Audio thread.
#pragma once

#include <array>
#include <cstdint>

#include "EngineDimensions.h"
#include "SlotIds.h"
#include "VoiceRecords.h"

namespace zendari {

constexpr int partModulationPitchCopies = 5;

// A modulation slot whose source is a field of the record.
struct ModulationRoute {
    int source, amount;  // amount: the voice's copy of the slot's amount
    float offset;
    int add, mul;  // destination fields (the sink for none)
};

struct PartModulation {
    float copies[vc::partCopyLast - vc::partCopyFirst + 1];
    float pitch[partModulationPitchCopies];
    float lfoRate[4];
    float egSustain[4], egOff[4];
    ModulationRoute routes[modSlotCount];
    int routeCount = 0;
    bool monophonic = false;
    // The part's voices may take the short pass while they rest (RestsQuietly).
    bool restingPass = false;
    uint8_t lfosHeard = 0;    // bit n: a route or a sample-and-hold LFO reads LFO n
    bool copiesRead = false;  // copies and pitch read this tick
};

// The parts' routing as last read; `read` is cleared by InitControlState so
// that a fresh control state reads every part again.
struct PartModulationCache {
    std::array<PartModulation, numParts> part{};
    std::array<uint8_t, numParts> read{};
};

}  // namespace zendari
