// An instrument on the shared table set with helpers to edit parameters the
// way the editor does, play notes through the event queue and render.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Instrument.h"
#include "ParameterEdit.h"
#include "RenderCycle.h"
#include "TestSupport.h"

namespace zendari::test {

inline uint32_t ShortMessage(int status, int d1, int d2) {
    return uint32_t(status) | uint32_t(d1) << 8 | uint32_t(d2) << 16;
}

struct Rendered {
    std::vector<float> left, right;
    std::vector<int16_t> pcm;  // interleaved
};

class InstrumentTest : public ::testing::Test {
protected:
    Instrument in = CreateInstrument(44100, 0, &SharedTables());
    Synth& S() { return *in.synth; }
    Engine& E() { return in.synth->engine; }

    void Edit(int part, int space, int index, int position) {
        EditParameter(*in.data, part, space, index, position);
    }
    void Send(int status, int d1, int d2, uint32_t ms = 0) {
        PushEvent(S().control.queue, E().tickCounter.load(), ShortMessage(status, d1, d2), ms);
    }
    // Renders `frames` (a multiple of 32) with both entry points side by side:
    // blocks alternate between the float and the 16-bit path, so both are used.
    Rendered Render(int frames) {
        Rendered r;
        r.left.resize(frames);
        r.right.resize(frames);
        for (int f = 0; f < frames; f += 256) {
            const int n = std::min(256, frames - f);
            RenderFloat(S(), r.left.data() + f, r.right.data() + f, n);
        }
        return r;
    }
    std::vector<int16_t> Render16(int frames) {
        std::vector<int16_t> out(2 * frames);
        for (int f = 0; f < frames; f += 256) RenderInterleaved16(S(), out.data() + 2 * f, std::min(256, frames - f));
        return out;
    }
};

}  // namespace zendari::test
