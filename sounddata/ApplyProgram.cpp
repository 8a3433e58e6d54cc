// The whole-program apply of a part: after loading a program into a part and
// for every part after a project load. The part's voices are stopped and
// taken away while its parameters change, so no voice plays half-changed
// settings; then every byte of its current program is applied and the
// working slots start at their targets. User-interface thread.
#include "ApplyOperations.h"
#include "SettleParameters.h"
#include "SlotIds.h"
#include "VoiceAllotment.h"
#include "VoiceRequests.h"
#include "VoiceReset.h"

namespace zendari {

namespace {

constexpr int stopWaitMs = 10;
constexpr int takeWaitStepMs = 1;
constexpr int takeWaitSteps = 10;

// Applied again after the full pass: the ratio switches were applied after
// their coarse and fine sliders, whose values depend on the mode.
constexpr int ratioDependent[] = {slotOsc1Ratio, slotOsc1Coarse, slotOsc1Fine,
                                  slotOsc2Ratio, slotOsc2Coarse, slotOsc2Fine,
                                  slotOsc3Ratio, slotOsc3Coarse, slotOsc3Fine};

// Takes the part's voices away: the part inactive with no voices, and its
// voices without owner, cleared, not rendered until a note starts them
// (TakePartVoices); the part's morph positions restart. The voice records
// are the audio thread's, so it takes them at its next tick while this
// thread waits; when no audio thread served the kill before, none runs, and
// this thread takes them itself.
void TakeVoices(SoundData& data, int part) {
    Engine& e = data.synth->engine;
    const bool audioRuns = !VoiceRequestPending(e, part, requestKill);
    e.partMix[part].SetI(mixVoices, 0);
    e.activePart.SetI(part, -1);
    PostVoiceRequest(e, part, requestTake);
    for (int step = 0;
         audioRuns && step < takeWaitSteps && VoiceRequestPending(e, part, requestTake); ++step)
        WaitForAudio(data, takeWaitStepMs);
    if (WithdrawVoiceRequest(e, part, requestTake)) TakePartVoices(e, part);
    for (int axis = 0; axis < morphAxisCount; ++axis)
        e.partSlots[part].SetF(slotMorphCurrent + axis, 0.0f);
}

}  // namespace

void ApplyProgram(SoundData& data, int part) {
    if (part < 0 || part >= numParts) return;
    Engine& e = data.synth->engine;
    PostVoiceRequest(e, part, requestKill);
    WaitForAudio(data, stopWaitMs);

    const int voices = e.partMix[part].I(mixVoices);
    TakeVoices(data, part);

    // While the program is applied, the modulation pairs are read from the
    // program itself, not from controls that may still show the old one.
    data.programPart = part;
    const ProgramRecord& record = data.currentProgram[part];
    for (int i = partSlotCount - 1; i >= 0; --i) ApplySoundParam(data, part, i, record[i], false);
    for (int i : ratioDependent) ApplySoundParam(data, part, i, record[i], false);
    data.programPart = -1;

    SettlePartSlots(e, part);
    PostVoiceRequest(e, part, requestCoefficients);

    e.partMix[part].SetI(mixVoices, voices);
    RecomputeAllotment(e);
}

}  // namespace zendari
