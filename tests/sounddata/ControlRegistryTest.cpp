// The control registry: binding, lookup, labels, refresh, and values from
// outside for the edited part (through its control) and for other parts
// (applied at once).
#include <gtest/gtest.h>

#include <cmath>

#include "SlotIds.h"
#include "SoundDataFixture.h"

namespace zendari::test {
namespace {

// A control that records what reaches it, standing in for a windowed one
// whose outside changes arrive later.
class RecordingControl final : public ParameterControl {
public:
    int Position() const override { return position; }
    void SetPosition(int p) override { position = p; }
    void PostPosition(int p) override { posted = p; }
    int position = 0;
    int posted = -1;
};

class ControlRegistryTest : public SoundDataTest {};

TEST_F(ControlRegistryTest, LaterBindingReplacesTheEarlierOne) {
    RecordingControl volume8d, volumeAmp;
    BindControl(*data, spaceSound, 20, &volume8d, nullptr);
    BindControl(*data, spaceSound, 20, &volumeAmp, nullptr);
    EXPECT_EQ(ControlFor(*data, spaceSound, 20), &volumeAmp);
    EXPECT_FALSE(FindControl(*data, &volume8d));
    const auto found = FindControl(*data, &volumeAmp);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->space, spaceSound);
    EXPECT_EQ(found->index, 20);

    RecordingControl stray;
    BindControl(*data, 12, 0, &stray, nullptr);  // no such space
    BindControl(*data, spaceMixer, 32, &stray, nullptr);
    EXPECT_FALSE(FindControl(*data, &stray));
    EXPECT_EQ(ControlFor(*data, spaceSound, 2), nullptr);  // no control for this index
}

TEST_F(ControlRegistryTest, LabelsAndAxisFields) {
    data->editedPart = 2;
    EXPECT_EQ(LabelOf(*data, spaceMixer, 2), "Part Level 3");
    EXPECT_EQ(LabelOf(*data, spaceSound, 213), "LFO 1 Waveform");
    const auto axis = FindControl(*data, ControlFor(*data, spaceMorphAxis, 303));
    ASSERT_TRUE(axis);
    EXPECT_EQ(axis->space, spaceMorphAxis);
    EXPECT_EQ(ControlFor(*data, spaceMorphAxis, 298), nullptr);
}

TEST_F(ControlRegistryTest, OutsideValuesForTheEditedPartGoThroughTheControl) {
    ApplyProgram(*data, 0);
    SetFromOutside(*data, 0, spaceSound, 20, 128);  // slider: position max - v
    EXPECT_EQ(Position(spaceSound, 20), 0);
    EXPECT_EQ(Shown(spaceSound, 20), " +40 dB");
    EXPECT_NEAR(Targets().F(20), std::pow(10.0, (-40.0 + 128.0 * 80.0 / 127.0) / 20.0), 1e-4);

    struct OutsideCase {
        int index, value, position;
    };
    const OutsideCase cases[] = {
        {62, 64, 0},                  // slider of max 64
        {156, 63, 0},  {156, 64, 1},  // switch: on from 64
        {155, 20, 20},                // selector: the entry itself
        {85, 127, 54},                // destinations reach 0..54 only
        {85, 64, 27},  {65, 127, 20}, {242, 127, 15},
    };
    for (const OutsideCase& c : cases) {
        SetFromOutside(*data, 0, spaceSound, c.index, c.value);
        EXPECT_EQ(Position(spaceSound, c.index), c.position)
            << "index " << c.index << " value " << c.value;
    }
    EXPECT_EQ(Shown(spaceSound, 85), "EG 2 all times");

    RecordingControl windowed;
    BindControl(*data, spaceSound, 16, &windowed, nullptr);
    SetFromOutside(*data, 0, spaceSound, 16, 100);
    EXPECT_EQ(windowed.posted, 28);  // posted, applied later by the control
}

TEST_F(ControlRegistryTest, OutsideValuesForAnotherPartApplyAtOnce) {
    SetFromOutside(*data, 3, spaceSound, 20, 0);  // part 3's volume to the bottom
    EXPECT_EQ(E().partTargets[3].F(20), 1e-12f);
    EXPECT_EQ(Position(spaceSound, 20), 64);  // the edited part's control stays
    SetFromOutside(*data, 3, spaceMixer, mixVolume, 0);
    EXPECT_EQ(E().mixTargets[3].F(mixTargetVolume), 1e-12f);
    SetFromOutside(*data, 3, spaceMorphAxis, 301, 127);
    EXPECT_EQ(E().partSlots[3].F(301), 1.0f);
    SetFromOutside(*data, 3, spaceSound, 2, 10);  // nothing bound: nothing happens
    EXPECT_EQ(E().partTargets[3].F(2), 0.0f);
}

TEST_F(ControlRegistryTest, RefreshReappliesTheControlsPosition) {
    ApplyProgram(*data, 0);
    controls->sound[20].SetPosition(0);
    RefreshControl(*data, spaceSound, 20);
    EXPECT_EQ(Shown(spaceSound, 20), " +40 dB");
    EXPECT_GT(Targets().F(20), 90.0f);
}

}  // namespace
}  // namespace zendari::test
