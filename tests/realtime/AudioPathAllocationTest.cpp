// Nothing on the audio path allocates: this program replaces the global
// allocation functions with counting ones and counts while a thread-local
// "in audio" flag is set around every render call of a scripted session.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "AllocationCounter.h"
#include "RenderCycle.h"
#include "TestSupport.h"

namespace zendari {
namespace {

using test::AudioScope;

uint32_t Message(int status, int d1, int d2) { return uint32_t(status | d1 << 8 | d2 << 16); }

// Guards the guard: an allocation inside the scope is seen.
TEST(AudioPath, TheCounterSeesAnAllocationInTheAudioScope) {
    const std::size_t before = test::CountedAllocations();
    {
        AudioScope scope;
        auto* p = new std::vector<int>(3);
        // The pointer escapes, so the compiler cannot elide the allocations.
        asm volatile("" : : "g"(p) : "memory");
        delete p;
    }
    EXPECT_EQ(test::CountedAllocations(), before + 2);  // the vector and its buffer
    test::ResetCountedAllocations();
}

TEST(AudioPath, AScriptedSessionAllocatesNothingWhileRendering) {
    test::ResetCountedAllocations();
    auto synth = test::MakeSynth();
    Synth& s = *synth;
    std::vector<int16_t> out(2 * 256);
    std::vector<float> left(256), right(256);
    uint32_t ms = 0;
    auto render = [&](bool asFloat) {
        AudioScope scope;
        if (asFloat)
            RenderFloat(s, left.data(), right.data(), 256);
        else
            RenderInterleaved16(s, out.data(), 256);
    };
    const int keys[] = {60, 64, 67, 72, 48, 55};
    for (int step = 0; step < 200; ++step) {
        ms += 6;
        const int key = keys[step % 6];
        PushEvent(s.control.queue, s.engine.tickCounter.load(), Message(0x90, key, 100), ms);
        PushEvent(s.control.queue, s.engine.tickCounter.load(), Message(0xB0, 1, step % 128), ms);
        PushEvent(s.control.queue, s.engine.tickCounter.load(), Message(0xE0, 0, step % 128), ms);
        if (step % 3 == 2)
            PushEvent(s.control.queue, s.engine.tickCounter.load(), Message(0x80, key, 64), ms);
        if (step % 50 == 49)
            PushEvent(s.control.queue, s.engine.tickCounter.load(), Message(0xC0, step % 128, 0), ms);
        render(step % 2 == 1);
    }
    EXPECT_EQ(test::CountedAllocations(), 0u);
}

}  // namespace
}  // namespace zendari
