// A synthesizer with its sound-data store and a plain control bound for every
// parameter (the editor shows part 0), as the sound-data tests need it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ApplyOperations.h"
#include "ParameterCatalogue.h"
#include "PlainControls.h"
#include "SoundData.h"
#include "TestSupport.h"

namespace zendari::test {

class SoundDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitSoundData(*data, *synth);
        BindPlainControls(*data, *controls);
    }

    Engine& E() { return synth->engine; }
    PartSlotArray& Slots(int part = 0) { return synth->engine.partSlots[part]; }
    PartSlotArray& Targets(int part = 0) { return synth->engine.partTargets[part]; }

    // Moves the edited part's control and returns the text it then shows.
    std::string Move(int space, int index, int position) {
        SetControlPosition(*data, space, index, position);
        return std::string(Shown(space, index));
    }
    std::string_view Shown(int space, int index) {
        return static_cast<PlainControl*>(ControlFor(*data, space, index))->ShownText();
    }
    int Position(int space, int index) { return *ControlPosition(*data, space, index); }

    std::unique_ptr<Synth> synth = MakeSynth();
    std::unique_ptr<SoundData> data = std::make_unique<SoundData>();
    std::unique_ptr<PlainControlSet> controls = std::make_unique<PlainControlSet>();
};

}  // namespace zendari::test
