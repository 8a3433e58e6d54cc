// Voice reset operations.
#include "VoiceReset.h"

namespace zendari {

void ClearWaveguideLine(Engine& e, int voice) { e.waveguideLine[voice].fill(0.0f); }

void ClearVoiceStates(Engine& e, int voice) {
    VoiceAudio& va = e.voiceAudio[voice];
    for (auto& f : va.filterState) f = FilterState{};
    // The first-section outputs sit in the signal array, not in FilterState, so the loop above
    // does not reach them.
    va.signal[sigFilter1First] = 0.0f;
    va.signal[sigFilter2First] = 0.0f;
    for (auto& b : va.formantState) b = FormantBandState{};
    va.ampDc = 0.0f;
    va.shaperDc = 0.0f;
    // Only the allpass and damping history is cleared; write position, ramps and line contents
    // stay, so old samples can still be read back unless ClearWaveguideLine also runs.
    va.wgApIn = 0.0f;
    va.wgApOut = 0.0f;
    va.wgLast = 0.0f;
}

void RestartNoise(Engine& e, int voice) {
    e.noiseSeed[voice] = noiseRestartSeed;
    e.voiceAudio[voice].signal[sigPink] = 0.0f;
}

void ClearVoiceAudio(Engine& e, int voice) {
    VoiceAudio& va = e.voiceAudio[voice];
    // Saved first because assigning a fresh record would lose a pending request.
    const int32_t request = va.resetRequest;
    va = VoiceAudio{};
    va.resetRequest = request;
}

void TakePartVoices(Engine& e, int part) {
    constexpr int egCount = 4;
    for (int v = 0; v < numVoices; ++v) {
        if (e.voicePart.I(v) != part) continue;
        e.voicePart.SetI(v, -1);
        ClearVoiceAudio(e, v);
        ClearWaveguideLine(e, v);
        e.voiceControl[v] = VoiceControl{};
        // Must follow the record's replacement, which would overwrite these words; for n = 3 the
        // state word is egState + 3 * egWordStride.
        for (int n = 0; n < egCount; ++n)
            e.voiceControl[v].SetI(vc::egState + vc::egWordStride * n, egOff);
        e.voiceSilence[v] = silenceLimit;
    }
}

namespace {
constexpr float restartValue = 1e-12f;
}

void ResetFilterForTypeChange(VoiceAudio& va, int filter) {
    FilterState& st = va.filterState[filter];
    for (float& w : st.s) w = restartValue;
    st.feedback = restartValue;
    // Expects filter to be 0 or 1: it indexes filterState directly, while here any nonzero value
    // selects Filter 2's signals.
    va.signal[filter == 0 ? sigFilter1First : sigFilter2First] = restartValue;
    va.signal[filter == 0 ? sigFilter1 : sigFilter2] = restartValue;
    va.shaperDc = restartValue;
    va.filterSnap[filter] = 1;
    // Filter 2 only snaps its coefficients here; its state words and outputs carry on.
    if (filter == 0) va.filterSnap[1] = 1;
}

void ResetFormantForModeChange(VoiceAudio& va) {
    for (auto& b : va.formantState) b = FormantBandState{restartValue, restartValue, restartValue,
                                                         restartValue};
    va.formantSnap = 1;
}

}  // namespace zendari
