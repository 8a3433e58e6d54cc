// Nothing on the audio path allocates: this program replaces the global
// allocation functions with counting ones and counts while a thread-local
// "in audio" flag is set around every render call of a scripted session.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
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
    if (test::CountsCAllocations()) {
        {
            AudioScope scope;
            void* p = std::malloc(16);
            asm volatile("" : : "g"(p) : "memory");
            std::free(p);
        }
        EXPECT_EQ(test::CountedAllocations(), before + 3) << "a C library's malloc";
    }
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

// The sequencer and the clock sync on the audio path: a song of chord steps
// started by MIDI start and driven by MIDI clock, an arpeggiating part fed
// with keys, and a stop.
TEST(AudioPath, ASequencedSessionAllocatesNothingWhileRendering) {
    test::ResetCountedAllocations();
    auto synth = test::MakeSynth();
    Synth& s = *synth;
    SequencerData& d = s.sequencerData;
    for (int p : {0, 1}) d.parts[p].sequencerOn = 1;
    d.parts[1].keyFunction = 2;
    for (int i = 0; i < 16; ++i) d.parts[0].rows[0].steps[i][stepChord] = i;
    d.song.entries[0] = {0, 0x0FFF, 2};
    d.song.entries[1] = {4, 0x0001, 1};
    d.song.length = 2;
    s.sync.external = 1;
    s.sync.song = 1;
    std::vector<float> left(256), right(256);
    uint32_t ms = 0;
    auto push = [&](int status, int d1, int d2) {
        PushEvent(s.control.queue, s.engine.tickCounter.load(), Message(status, d1, d2), ms);
    };
    push(0xFA, 0, 0);
    bool ran = false;
    for (int segment = 0; segment < 400; ++segment) {
        ms += 6;
        if (segment % 3 == 0) push(0xF8, 0, 0);
        if (segment % 40 == 5) push(0x91, 60 + segment % 12, 100);
        if (segment % 40 == 25) push(0x81, 60 + (segment - 20) % 12, 0);
        if (segment == 300) push(0xFC, 0, 0);
        {
            AudioScope scope;
            RenderFloat(s, left.data(), right.data(), 256);
        }
        ran = ran || SequencerRunning(s);
    }
    EXPECT_TRUE(ran);
    EXPECT_FALSE(SequencerRunning(s)) << "stopped by the song's end or the MIDI stop";
    EXPECT_EQ(test::CountedAllocations(), 0u);
}

}  // namespace
}  // namespace zendari
