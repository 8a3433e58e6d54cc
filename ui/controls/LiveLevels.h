// The level meters' data: the peaks a monitor pass takes from the engine's
// peak-hold registers (as amplitudes, full scale 1.0) and the meter image
// that shows a level, 0 (full) to 23 (empty), on a decibel scale.
#pragma once

#include <array>

#include "Engine.h"

namespace zendari {

constexpr int meterImageCount = 24;

// Per part: Filter 1 input, Filter 2 input, amplifier output, part output.
enum PartLevel { levelFilter1 = 0, levelFilter2 = 1, levelAmp = 2, levelPart = 3 };
constexpr int partLevelCount = 4;

struct LiveLevels {
    std::array<std::array<float, partLevelCount>, numParts> part{};
    float masterLeft = 0.0f;
    float masterRight = 0.0f;
};

// Monitor thread: reads every peak-hold register, reduces it to an amplitude
// (square root; the filter inputs also divided by 4,096, the master doubled)
// and clears it. The audio thread keeps raising the registers meanwhile; a
// peak that lands between the read and the clear is lost, which a meter
// tolerates.
LiveLevels TakeLiveLevels(Engine& engine);

// The image for a level: 23 up to 0.001; above, d = (20 log10 v + 64) / 76
// and the image 24 - trunc(24 d^2), kept to 0..23. Any thread.
int MeterImage(float level);

}  // namespace zendari
