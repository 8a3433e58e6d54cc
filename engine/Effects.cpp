// Effect memories and the effect entry points. The insert effects and the
// global reverb and chorus are not rendered yet: the chain passes its input
// through unchanged.
#include "Effects.h"

namespace zendari {

void ProcessPartEffects(Engine&, int, float&, float&) {}
void ProcessReverb(Engine&, float, float, float&, float&) {}
void ProcessChorus(Engine&, float, float, float&, float&) {}
void ChorusTick(Engine&) {}
void PartEffectsTick(Engine&) {}
void SetupReverb(Engine&) {}

void ClearPartEffects(Engine& e, int part) {
    e.partEffects[part] = PartEffectState{};
    for (auto& line : e.partEffectLines[part].echo) line.fill(0.0f);
    for (auto& line : e.partEffectLines[part].mod) line.fill(0.0f);
    e.bus[part].fill(StereoFrame{});
}

void ClearEffectMemories(Engine& e) {
    for (int p = 0; p < numParts; ++p) ClearPartEffects(e, p);
    ReverbState& r = e.reverb;
    r.predelay.fill(0.0f);
    for (auto& line : r.lines) line.fill(0.0f);
    for (auto& line : r.allpass) line.fill(0.0f);
    for (auto& d : r.dampPrev)
        for (float& x : d) x = 0.0f;
    r.readPos = 0;
    r.allpassPos = 0;
    ChorusState& c = e.chorus;
    for (auto& line : c.lines) line.fill(0.0f);
    c.writePos = 0;
    for (auto& d : c.delay) d = FloatRamp{};
    for (auto& ph : c.phase) ph = 0;
}

}  // namespace zendari
