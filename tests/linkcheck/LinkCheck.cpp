// A program that uses the engine libraries and nothing else, so that its
// dynamic dependencies show what those libraries pull in.
#include <cstdint>
#include <memory>

#include "RenderCycle.h"

int main() {
    auto tables = std::make_unique<zendari::EngineTables>();
    auto synth = zendari::CreateSynth(*tables);
    int16_t out[64] = {};
    zendari::RenderInterleaved16(*synth, out, 32);
    return out[0] == 0 ? 0 : 1;
}
