// The sound-parameter apply: dispatches a change to the group that owns the
// index, then formats the value text. Also the smoothed level values (targets
// of ids 1..35 and 62..64) and the module-set recomputation.
#include "ApplyOperations.h"
#include "ModuleSkipMask.h"
#include "SlotIds.h"
#include "SoundParamApply.h"

namespace zendari {

namespace {

// Turns one sound-parameter position into engine state for a part. The entry point checks its
// arguments, packs them into a change record and offers it to the parameter groups in turn until
// one claims the index. The group defined here converts slider positions to targets, and an
// overdrive change also updates the part's skip mask.
constexpr int firstSoundIndex = 1;
constexpr int lastSoundIndex = 327;
constexpr double largestPosition = 255.0;  // positions are stored as bytes

constexpr int overdriveOffPosition = 64;
constexpr double overdriveOffValue = 0.7;  // the module-set rule's threshold
constexpr int formantBandStride = 3;

double LevelValue(const ParamChange& c) {
    const int i = c.index;
    const double v = c.V();
    switch (i) {
        case slotOsc1Wm:
        case slotOsc2Wm:
        case slotMultiOscWm:
            // Bipolar around position 64: position 0 gives 0.99 and position 128 gives -0.99, each
            // plus the epsilon.
            return (64 - c.g) * 1.98 / 128.0 + valueEpsilon;
        case slotWaveDelayFeedback:
            return (64 - c.g) / 64.0 + valueEpsilon;
        case slotFilter1Drive:
        case slotFilter2Drive:
            return DbGain(-10.0, 30.0, v) + valueEpsilon;
        case slotAmpVolume:
            return c.g == 128 ? valueEpsilon : DbGain(-40.0, 40.0, v) + valueEpsilon;
        case slotFormant1Resonance:
        case slotFormant1Resonance + formantBandStride:
        case slotFormant1Resonance + 2 * formantBandStride:
            // Runs from -0.1 at v = 0 to 0.9 at v = 128, crossing zero near v = 40.5.
            return (v * v / 128.0 - 12.8) / 128.0 + valueEpsilon;
        case slotFormant1Level:
        case slotFormant1Level + formantBandStride:
        case slotFormant1Level + 2 * formantBandStride:
            return DbGain(-50.0, 20.0, v) + valueEpsilon;
        case slotAmpOverdrive:
            // The off position yields the bare threshold, without the epsilon that the other
            // positions add.
            return c.g == overdriveOffPosition
                       ? overdriveOffValue
                       : overdriveOffValue * DbGain(0.0, 64.0, 64 - c.g) + valueEpsilon;
        case slotMultiOscDetune: {
            const double d = c.X() + valueEpsilon;
            return 2.0 * d * d;
        }
        default:  // every other smoothed value is the slider's x
            return c.X() + valueEpsilon;
    }
}

}  // namespace

bool ApplyLevelParam(ParamChange& c) {
    const int i = c.index;
    // Indices 2 and 5 lie inside the range but are refused, so the later groups are still offered
    // them.
    const bool owned = (i >= slotOsc1Wm && i <= slotFilter2Shift && i != 2 && i != 5) ||
                       (i >= slotAmpOverdrive && i <= slotMultiOscDetune);
    if (!owned) return false;
    if (!c.write) return true;
    c.SetTarget(i, LevelValue(c));
    // Must follow SetTarget, because the mask is computed from the stored targets.
    if (i == slotAmpOverdrive) RecomputeModuleSet(c.engine, c.part);
    return true;
}

void RecomputeModuleSet(Engine& e, int part) {
    e.partSlots[part].SetU(slotSkipMask, ComputeSkipMask(e.partSlots[part], e.partTargets[part]));
}

std::string_view ApplySoundParam(SoundData& data, int part, int index, double position,
                                 bool wantText) {
    // The negated range test also rejects NaN. ApplyProgram relies on the index test, since it
    // passes every slot number including 0.
    if (part < 0 || part >= numParts || index < firstSoundIndex || index > lastSoundIndex ||
        !(position >= 0.0 && position <= largestPosition))
        return data.text.View();
    ParamChange c{data,     data.synth->engine,         part,     index,
                  position, static_cast<int>(position), wantText, !data.suppressed};
    const bool handled = ApplyLevelParam(c) || ApplyPitchParam(c) || ApplyVoiceParam(c) ||
                         ApplyEffectParam(c) || ApplyModulationParam(c);
    // Formatted after the handlers because they may refresh other controls, which overwrites the
    // same text buffer.
    if (handled && wantText) SoundParamText(data, part, index, position, data.text);
    return data.text.View();
}

std::string_view ApplySoundParamCurrent(SoundData& data, int index, double position) {
    return ApplySoundParam(data, data.editedPart, index, position, true);
}

}  // namespace zendari
