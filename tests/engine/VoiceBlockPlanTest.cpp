// The block plan of a part's routing: modules that feed each other back run
// together sample by sample, and only they; a module reading a later module's
// output without a loop runs after it, reading one sample back. (That the
// plan renders the same samples as the sample-by-sample chain is the voice
// path test's claim.)
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FilterRouting.h"
#include "ModuleSkipMask.h"
#include "SlotIds.h"
#include "TestSupport.h"
#include "VoiceBlockPlan.h"
#include "VoiceRender.h"

namespace zendari {
namespace {

uint32_t Bit(int module) {
    return 1u << module;
}

struct PlanCase {
    std::string name;
    std::vector<std::pair<int, int32_t>> routes;  // routing slot, signal
    std::vector<uint32_t> loops;                  // modules of each loop step, in plan order
    std::vector<std::pair<int, int>> order;       // (earlier, later) modules
    std::vector<std::pair<int, int32_t>> late;    // module, signal read one sample back
};

VoiceBlockPlan PlanFor(const PlanCase& c) {
    auto synth = test::MakeSynth();
    PartSlotArray& slots = synth->engine.partSlots[0];
    for (int filter = 0; filter < 2; ++filter) WriteFilterTypeRouting(slots, filter, 0);
    for (const auto& [slot, signal] : c.routes) slots.SetI(slot, signal);
    slots.SetU(slotSkipMask, ComputeSkipMask(slots, synth->engine.partTargets[0]));
    return PlanVoiceBlock(ReadPartRenderParams(slots));
}

int PositionOf(const VoiceBlockPlan& plan, int module) {
    for (int i = 0; i < plan.stepCount; ++i)
        if (plan.steps[i].modules & Bit(module)) return i;
    return -1;
}

TEST(VoiceBlockPlan, OnlyModulesThatFeedEachOtherBackRunSampleBySample) {
    const PlanCase cases[] = {
        {"a plain chain",
         {{slotFilter1Source, sigOsc1}, {slotAmpSource, sigFilter1}},
         {},
         {{modOsc1, modFilter1}, {modFilter1, modAmplifier}},
         {}},
        {"the waveguide fed from Filter 2, no loop",
         {{slotFilter2Source, sigOsc1},
          {slotWaveguideSource, sigFilter2},
          {slotWaveguideFeedbackSource, sigWDelay},
          {slotAmpSource, sigWDelay}},
         {},
         {{modFilter2, modWaveguide}, {modWaveguide, modAmplifier}},
         {{modWaveguide, sigFilter2}}},
        {"Filter 1 through the mixer back into Filter 1",
         {{slotMixSource1, sigOsc1},
          {slotMixSource1 + 1, sigFilter1},
          {slotFilter1Source, sigMixer},
          {slotAmpSource, sigFilter1}},
         // The amplifier overwrites Filter 1's signal, which the mixer reads
         // back, so it joins the loop.
         {Bit(modMixer) | Bit(modFilter1) | Bit(modAmplifier)},
         {{modOsc1, modMixer}},
         {{modMixer, sigFilter1}}},
        {"Filter 2 fed from its own output",
         {{slotFilter1Source, sigOsc1},
          {slotFilter2Source, sigFilter2},
          {slotAmpSource, sigFilter1},
          {slotFormantSource, sigFilter2}},
         {Bit(modFilter2)},
         {{modOsc1, modFilter1}},
         {{modFilter2, sigFilter2}}},
        {"ring modulator on noise, made after it",
         {{slotRingSource1, sigWhite}, {slotRingSource2, sigOsc1}, {slotAmpSource, sigRingmod}},
         {},
         {{modNoise, modRingmod}, {modOsc1, modRingmod}, {modRingmod, modAmplifier}},
         {{modRingmod, sigWhite}}},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const VoiceBlockPlan plan = PlanFor(c);
        std::vector<uint32_t> loops;
        uint32_t planned = 0;
        for (int i = 0; i < plan.stepCount; ++i) {
            const PlanStep& step = plan.steps[i];
            EXPECT_FALSE(planned & step.modules) << "a module planned twice";
            planned |= step.modules;
            if (step.loop) loops.push_back(step.modules);
        }
        EXPECT_EQ(loops, c.loops);
        for (const auto& [earlier, later] : c.order) {
            ASSERT_GE(PositionOf(plan, earlier), 0) << "module " << earlier << " not planned";
            EXPECT_LT(PositionOf(plan, earlier), PositionOf(plan, later))
                << "module " << earlier << " before " << later;
        }
        for (const auto& [module, signal] : c.late)
            EXPECT_TRUE(plan.delayed[module] & (1u << signal))
                << "module " << module << " reads signal " << signal << " one sample back";
    }
}

}  // namespace
}  // namespace zendari
