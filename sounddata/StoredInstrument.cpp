// Whole-instrument apply.
#include "StoredInstrument.h"

#include "ApplyOperations.h"
#include "MorphProgram.h"
#include "SlotIds.h"

namespace zendari {

namespace {
constexpr int firstGlobalSetting = globalMasterLevel;
constexpr int lastGlobalSetting = globalChorusOn;
}  // namespace

// A part outside 0..numParts - 1 is ignored, before any array is indexed.
void ApplyStoredProgram(SoundData& data, int part) {
    if (part < 0 || part >= numParts) return;
    ApplyProgram(data, part);
    LoadMorph(data, part, data.currentProgram[part], data.currentLabels[part]);
}

// All programs go in first, then the mixer and global settings, which are not part of a program
// record.
void ApplyStoredInstrument(SoundData& data) {
    for (int p = 0; p < numParts; ++p) ApplyStoredProgram(data, p);
    ApplyStoredSettings(data);
}

void ApplyStoredSettings(SoundData& data) {
    for (int p = 0; p < numParts; ++p)
        for (int c = 0; c < partMixWords; ++c)
            ApplyMixerParam(data, c, p, data.mixerSettings[p][c]);
    // Both ends are included, so globalChorusOn is applied too; stored bytes outside this range
    // are not.
    for (int i = firstGlobalSetting; i <= lastGlobalSetting; ++i)
        ApplyGlobalParam(data, i, data.globalSettings[i]);
}

}  // namespace zendari
