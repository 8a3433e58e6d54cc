// A program that uses the rate adaptation library and nothing else, so that
// its dynamic dependencies show what a plug-in linking it pulls in.
#include <memory>
#include <string>

#include "RateAdapter.h"

int main() {
    auto tables = std::make_unique<zendari::EngineTables>();
    auto synth = zendari::CreateSynth(*tables);
    zendari::RateAdapter adapter;
    std::string error;
    if (!zendari::SetUpRateAdapter(adapter, 96000, 64, error)) return 1;
    float left[64] = {}, right[64] = {};
    zendari::RenderAdapted(adapter, *synth, left, right, 64);
    return 0;
}
