// Shift and random over the first C steps of the edited part's pattern, C
// being its note length; steps run across the measures. Random draws one
// value 0..32767 of the store's generator per field changed, step by step in
// the order of the flags.
#include <algorithm>
#include <cstdlib>

#include "SequencerEdit.h"
#include "SoundData.h"

namespace zendari {

namespace {

struct EditedSteps {
    SequencerData& data;
    int part;
    int32_t pattern;
    int count;

    int32_t& At(int step, int field) {
        return data.parts[part].rows[pattern + step / stepsPerRow].steps[step % stepsPerRow][field];
    }
    SequencerStep Load(int step) {
        SequencerStep s;
        for (int f = 0; f < stepFieldCount; ++f) s[f] = SharedLoad(At(step, f));
        return s;
    }
    void Store(int step, const SequencerStep& s) {
        for (int f = 0; f < stepFieldCount; ++f) SharedStore(At(step, f), s[f]);
    }
};

EditedSteps Edited(SoundData& d) {
    SequencerData& data = d.synth->sequencerData;
    const int part = d.editedPart;
    const int32_t pattern = EditedPattern(d, part);
    const int count =
        std::clamp(SharedLoad(data.parts[part].rows[pattern].noteLength), 0, stepsPerPattern);
    return {data, part, pattern, count};
}

// A step from R: trunc(R x / 32767 - x / 2), from -x/2 to +x/2.
int Offset(int r, int x) {
    return static_cast<int>(static_cast<double>(r) * x / classicRandomMax - x / 2.0);
}

// "%" keeps the sign of the dividend, as the stored formula means.
int Wrapped(int value, int offset, int modulus) {
    return std::abs((value + offset) % modulus);
}

struct RandomField {
    int flag;
    StepField field;
};

constexpr RandomField randomFields[] = {
    {randomNote, stepNote},         {randomControlA, stepControlA}, {randomControlB, stepControlB},
    {randomNoteTime, stepNoteTime}, {randomGate, stepGate},         {randomSkip, stepSkip},
    {randomMute, stepMute},         {randomArpKey, stepArpKey},
};

int RandomValue(StepField field, int value, int r) {
    constexpr int halfRange = 16383;
    switch (field) {
        case stepNote:
            return Wrapped(value, Offset(r, 12), 96);
        case stepControlA:
        case stepControlB:
            return Wrapped(value, Offset(r, 64), 128);
        case stepNoteTime:
            return Wrapped(value, Offset(r, 6), 15);
        case stepGate:
            return r % 4 * 25 + 25;
        case stepSkip:
        case stepMute:
            return r > halfRange ? 1 : 0;
        default:
            return r % 7 + 1;  // arpeggio key
    }
}

}  // namespace

void ShiftLeft(SoundData& d) {
    EditedSteps steps = Edited(d);
    if (steps.count == 0) return;
    const SequencerStep first = steps.Load(0);
    for (int i = 0; i + 1 < steps.count; ++i) steps.Store(i, steps.Load(i + 1));
    steps.Store(steps.count - 1, first);
}

void ShiftRight(SoundData& d) {
    EditedSteps steps = Edited(d);
    if (steps.count == 0) return;
    const SequencerStep last = steps.Load(steps.count - 1);
    for (int i = steps.count - 1; i > 0; --i) steps.Store(i, steps.Load(i - 1));
    steps.Store(0, last);
}

void Randomize(SoundData& d, int flags) {
    EditedSteps steps = Edited(d);
    ClassicRandom& random = d.sequencerEdit.random;
    for (int i = 0; i < steps.count; ++i) {
        for (const RandomField& rf : randomFields) {
            if ((flags & rf.flag) == 0) continue;
            int32_t& word = steps.At(i, rf.field);
            SharedStore(word, RandomValue(rf.field, SharedLoad(word), random.Next()));
        }
    }
}

}  // namespace zendari
