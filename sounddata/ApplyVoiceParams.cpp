// Voice parameters: envelope times, levels and trigger modes, LFO waveforms,
// rates and sync, filter types and tracking, the module input routing, the
// portamento and key modes, punch switches, bit reducer, subsampling and the
// formant mode. Changes that reset voice state are posted to the control
// tick (EG restart, LFO phase reset, filter and formant clear).
#include "ControlRegistry.h"
#include "EngineSetup.h"
#include "FilterRouting.h"
#include "ParameterCatalogue.h"
#include "SlotIds.h"
#include "SoundParamApply.h"
#include "ValueTexts.h"
#include "VoiceRequests.h"

namespace zendari {

namespace {

constexpr int egCount = 4;
constexpr int lfoCount = 4;
constexpr int lfoWaveMax = 6;
constexpr int lfoSyncPart = 0;
constexpr int lfoSyncMidi = 1;
constexpr int filterTypeMax = 7;
constexpr int bitReducerMax = 15;
constexpr int subsamplingMax = 2;
constexpr int punchOn = 5;
constexpr int punchOff = 1;
constexpr double lfoLengthScale = 23.0;  // rate slider position -> note length index

// Member n of a group of parameters at base + stride * n, or -1.
int MemberOf(int index, int base, int stride, int count) {
    const int offset = index - base;
    if (offset < 0 || offset % stride != 0 || offset / stride >= count) return -1;
    return offset / stride;
}

bool IsRoutingIndex(int i) {
    return (i >= slotOsc2FmSource && i <= slotFilter1Source) ||
           (i >= slotWaveguideSource && i <= slotFilter2Source);
}

bool ApplyEnvelope(ParamChange& c) {
    const int i = c.index;
    for (int n = 0; n < egCount; ++n) {
        const int base = egSlotStride * n;
        if (i == slotEgDelay + base) {
            const int ticks =
                c.g == 128 ? 0 : int(1000.0 * SliderSeconds(c.V()) / c.engine.msPerTick);
            if (c.write) c.SetCurrentInt(i, ticks);
            return true;
        }
        if (i == slotEgAttack + base || i == slotEgDecay + base || i == slotEgRelease + base) {
            if (c.write) c.SetCurrent(i, c.X());
            return true;
        }
        if (i == slotEgSustain + base) {
            if (c.write) c.SetCurrent(i, c.X() + valueEpsilon);
            return true;
        }
        if (i == slotEgTrigger + base) {
            if (c.write && c.Current().I(i) != c.g) {
                c.SetCurrentInt(i, c.g);
                PostVoiceRequest(c.engine, c.part, requestEgRestart << n);
            }
            return true;
        }
    }
    return false;
}

// Rate word: a fraction of a note length per tick when synced to the MIDI
// clock, else the slider's x.
void ApplyLfoRate(ParamChange& c, int n) {
    if (!c.write) return;
    if (c.Current().I(slotLfoSync + lfoSlotStride * n) == lfoSyncMidi) {
        const NoteLength length = NoteLengthAt(NoteLengthIndex(lfoLengthScale * c.g / 128.0));
        c.SetCurrent(c.index, 1.0 / length.ticks);
    } else {
        c.SetCurrent(c.index, c.X() + valueEpsilon);
    }
}

void ApplyLfoSync(ParamChange& c, int n) {
    if (c.write && c.Current().I(c.index) != c.g) {
        c.SetCurrentInt(c.index, c.g);
        if (c.g == lfoSyncPart) PostVoiceRequest(c.engine, c.part, requestLfoReset << n);
    }
    if (c.wantText && c.ControlsFollow())
        RefreshControl(c.data, spaceSound, slotLfoRate + lfoSlotStride * n);
}

bool ApplyLfo(ParamChange& c) {
    const int i = c.index;
    if (const int n = MemberOf(i, slotLfoWaveform, lfoSlotStride, lfoCount); n >= 0) {
        if (c.write && c.g >= 0 && c.g <= lfoWaveMax) {
            c.SetCurrentInt(i, c.g);
            RecomputeModuleSet(c.engine, c.part);
        }
        return true;
    }
    if (const int n = MemberOf(i, slotLfoRate, lfoSlotStride, lfoCount); n >= 0) {
        ApplyLfoRate(c, n);
        return true;
    }
    if (const int n = MemberOf(i, slotLfoSync, lfoSlotStride, lfoCount); n >= 0) {
        ApplyLfoSync(c, n);
        return true;
    }
    return false;
}

// The type's fixed routing is written every time (it must follow the type
// even when the slot already held it, as after start-up); the voices' filter
// state is cleared only when the type changes.
void ApplyFilterType(ParamChange& c, int filter) {
    if (!c.write || c.g < 0 || c.g > filterTypeMax) return;
    const bool changed = c.Current().I(c.index) != c.g;
    c.SetCurrentInt(c.index, c.g);
    WriteFilterTypeRouting(c.Current(), filter, c.g);
    if (changed)
        PostVoiceRequest(c.engine, c.part, filter == 0 ? requestFilter1Clear : requestFilter2Clear);
}

void ApplyModeWord(ParamChange& c) {
    const int i = c.index;
    switch (i) {
        case slotBitMask:
            if (c.g >= 0 && c.g <= bitReducerMax)
                c.SetCurrentInt(i, c.g < 1 ? 0 : static_cast<int32_t>(~0u << c.g));
            return;
        case slotSubsamplingCode:
            if (c.g < 0 || c.g > subsamplingMax) return;
            c.SetCurrentInt(i, c.g);
            UpdateSubsamplingSlots(c.engine, c.part);
            return;
        case slotFormantMode:
            if (c.Current().I(i) == c.g) return;
            c.SetCurrentInt(i, c.g);
            PostVoiceRequest(c.engine, c.part, requestFormantClear);
            return;
        default:
            c.SetCurrentInt(i, c.g);
            return;
    }
}

bool IsModeWord(int i) {
    return i == slotPortamentoMode || i == slotPortamentoType || i == slotKeyPriority ||
           i == slotBitMask || i == slotSubsamplingCode || i == slotFormantMode;
}

}  // namespace

bool ApplyVoiceParam(ParamChange& c) {
    const int i = c.index;
    if (ApplyEnvelope(c) || ApplyLfo(c)) return true;
    if (i == slotFilter1Type || i == slotFilter2Type) {
        ApplyFilterType(c, i == slotFilter1Type ? 0 : 1);
        return true;
    }
    if (i == slotFilter1Tracking || i == slotFilter2Tracking) {
        if (c.write) c.SetCurrent(i, c.V() / 64.0 + valueEpsilon);
        return true;
    }
    if (IsRoutingIndex(i)) {
        if (c.write) {
            c.SetCurrentInt(i, SignalIndexForCode(c.g));
            RecomputeModuleSet(c.engine, c.part);
        }
        return true;
    }
    if (MemberOf(i, slotEgPunch, 1, egCount) >= 0) {
        if (c.write) c.SetCurrentInt(i, c.g != 0 ? punchOn : punchOff);
        return true;
    }
    if (IsModeWord(i)) {
        if (c.write) ApplyModeWord(c);
        return true;
    }
    return false;
}

}  // namespace zendari
