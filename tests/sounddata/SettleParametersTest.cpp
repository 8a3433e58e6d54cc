// Settling: after it, a control tick's smoothing has nothing left to move.
#include "SettleParameters.h"

#include <gtest/gtest.h>

#include "ApplyOperations.h"
#include "ParameterSmoothing.h"
#include "SlotIds.h"
#include "SoundDataFixture.h"
#include "StoredInstrument.h"

namespace zendari::test {
namespace {

struct Snapshot {
    std::array<PartSlotArray, numParts> slots;
    std::array<PartMix, numParts> mix;
    GlobalSlotArray globals;
};

Snapshot Take(Engine& e) {
    for (PartSlotArray& slots : e.partSlots) UpdateDerivedSlots(slots);
    Snapshot s;
    for (int p = 0; p < numParts; ++p) {
        for (int i = 0; i < partSlotCount; ++i) s.slots[p].SetU(i, e.partSlots[p].U(i));
        for (int i = 0; i < partMixWords; ++i) s.mix[p].SetU(i, e.partMix[p].U(i));
    }
    for (int i = 0; i < globalSlotCount; ++i) s.globals.SetU(i, e.globals.U(i));
    return s;
}

// Words that differ between a snapshot and the engine now.
int Moved(const Snapshot& s, const Engine& e) {
    int moved = 0;
    for (int p = 0; p < numParts; ++p) {
        for (int i = 0; i < partSlotCount; ++i) moved += s.slots[p].U(i) != e.partSlots[p].U(i);
        for (int i = 0; i < partMixWords; ++i) moved += s.mix[p].U(i) != e.partMix[p].U(i);
    }
    for (int i = 0; i < globalSlotCount; ++i) moved += s.globals.U(i) != e.globals.U(i);
    return moved;
}

class SettleTest : public SoundDataTest {};

TEST_F(SettleTest, NothingIsLeftToGlideAfterSettling) {
    for (int p = 0; p < 4; ++p) data->mixerSettings[p][mixVoices] = 2;
    ApplyStoredInstrument(*data);
    // Edits after the whole-program apply: a sound slot, an effect level,
    // the 8D axes, the mixer (part 2 muted) and the master.
    ApplySoundParam(*data, 0, slotFilter1Cutoff, 120, false);
    ApplySoundParam(*data, 1, slotEchoLevel, 0, false);
    Slots(3).SetF(slotMorphTarget + 2, 0.75f);
    ApplyMixerParam(*data, mixPan, 0, 0);
    ApplyMixerParam(*data, mixMute, 2, 1);
    ApplyGlobalParam(*data, globalMasterPanning, 10);
    ApplyGlobalParam(*data, globalChorusDepth, 0);

    Engine& e = E();
    const Snapshot unsettled = Take(e);
    SmoothParameters(e);
    SmoothMorph(e);
    EXPECT_GT(Moved(unsettled, e), 7) << "the edits glide without settling";

    SettleParameters(e);
    const Snapshot settled = Take(e);
    SmoothParameters(e);
    SmoothMorph(e);
    EXPECT_EQ(Moved(settled, e), 0);
    EXPECT_EQ(e.partMix[2].F(mixVolume), silencedVolume);
    EXPECT_EQ(Slots(3).F(slotMorphCurrent + 2), 0.75f);
}

}  // namespace
}  // namespace zendari::test
