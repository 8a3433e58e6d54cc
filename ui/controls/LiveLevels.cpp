// Peak reading for the live displays and the meter image rule.
#include "LiveLevels.h"

#include <algorithm>
#include <cmath>

#include "SlotIds.h"

namespace zendari {

namespace {

// The filter inputs are measured before their input gain of 4,096.
constexpr float filterInputScale = 1.0f / 4096.0f;
constexpr float masterScale = 2.0f;
constexpr float silentLevel = 0.001f;
constexpr double meterFloorDb = 64.0;
constexpr double meterSpanDb = 76.0;

// The register holds a squared peak, so the root gives the amplitude; storing zero lets the next
// hold begin afresh. The max keeps a negative value out of the root.
float TakePeak(SharedWords<partSlotCount>& slots, int slot) {
    const float squared = slots.F(slot);
    slots.SetF(slot, 0.0f);
    return std::sqrt(std::max(squared, 0.0f));
}

float TakeGlobalPeak(GlobalSlotArray& globals, int slot) {
    const float squared = globals.F(slot);
    globals.SetF(slot, 0.0f);
    return std::sqrt(std::max(squared, 0.0f));
}

}  // namespace

LiveLevels TakeLiveLevels(Engine& engine) {
    LiveLevels levels;
    for (int p = 0; p < numParts; ++p) {
        PartSlotArray& slots = engine.partSlots[p];
        auto& part = levels.part[p];
        // A register of 16,777,216 has the root 4,096, which this scale brings to 1.0.
        part[levelFilter1] = TakePeak(slots, slotPeakFilter1) * filterInputScale;
        part[levelFilter2] = TakePeak(slots, slotPeakFilter2) * filterInputScale;
        part[levelAmp] = TakePeak(slots, slotPeakAmp);
        part[levelPart] = TakePeak(slots, slotPeakPart);
    }
    levels.masterLeft = TakeGlobalPeak(engine.globals, globalPeakLeft) * masterScale;
    levels.masterRight = TakeGlobalPeak(engine.globals, globalPeakRight) * masterScale;
    return levels;
}

int MeterImage(float level) {
    // Written as a negated test so that a NaN level also shows the empty image.
    if (!(level > silentLevel)) return meterImageCount - 1;
    const double d = (20.0 * std::log10(double(level)) + meterFloorDb) / meterSpanDb;
    // Level 1.0 gives d = 64 / 76 = 0.842, 24 d² = 17.02 and image 7; +12 dB gives d = 1 and image
    // 0. Just above silence the result is 24, and above +12 dB it is negative, hence the clamp.
    const int image = meterImageCount - static_cast<int>(std::trunc(meterImageCount * d * d));
    return std::clamp(image, 0, meterImageCount - 1);
}

}  // namespace zendari
