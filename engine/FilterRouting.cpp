// Filter type routing table.
#include "FilterRouting.h"

#include "SlotIds.h"

namespace zendari {

namespace {

struct TypeRouting {
    float k1, k2;
    bool secondFromFirst;     // second section reads the first-section output
    bool secondFromSaturated; // ... or the saturated input
    bool addFirst;            // the first-section output is added to the output
};

// Types 6 and 7 (the one-pole chain) use neither sections nor routes.
constexpr TypeRouting routing[8] = {
    {2.0f, 2.0f, true, false, false},     // 24dB Lowpass
    {-2.0f, -2.0f, true, false, false},   // 24dB Highpass
    {2.0f, -2.0f, true, false, false},    // 12dB Bandpass
    {2.0f, -2.0f, false, true, true},     // 12dB Bandreject
    {2.0f, 1e-13f, false, false, true},   // 12dB Lowpass
    {-2.0f, 1e-13f, false, false, true},  // 12dB Highpass
    {0.0f, 0.0f, false, false, false},    // 24dB Lowpass cc
    {0.0f, 0.0f, false, false, false},    // 18dB Lowpass cc
};

}  // namespace

void WriteFilterTypeRouting(PartSlotArray& slots, int filter, int type) {
    if (type < 0 || type > 7) return;
    const TypeRouting& r = routing[type];
    const int k1 = filter == 0 ? slotFilter1K1 : slotFilter2K1;
    const int k2 = filter == 0 ? slotFilter1K2 : slotFilter2K2;
    const int second = filter == 0 ? slotFilter1SecondInput : slotFilter2SecondInput;
    const int added = filter == 0 ? slotFilter1AddedSignal : slotFilter2AddedSignal;
    const int32_t first = filter == 0 ? sigFilter1First : sigFilter2First;
    slots.SetF(k1, r.k1);
    slots.SetF(k2, r.k2);
    slots.SetI(second, r.secondFromFirst ? first : (r.secondFromSaturated ? sigFilterScratch : sigNull));
    slots.SetI(added, r.addFirst ? first : sigNull);
}

}  // namespace zendari
