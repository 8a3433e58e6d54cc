// Sequencer tempo. A linked part sets the common tempo, 295 - position beats
// per minute, for every linked part; an unlinked part runs at 50..150 % of
// part 1's tempo. Part 1 unlinked is taken relative to the common tempo, so
// repeated changes of its own position do not compound. User-interface thread.
#include <algorithm>

#include "ClockSync.h"
#include "SequencerRuntime.h"
#include "Synth.h"

namespace zendari {

namespace {

constexpr int tempoPositionMax = 255;
constexpr int tempoOffsetBpm = 295;  // 255 - position + 40
constexpr int unitsPerBeat = 96;

int LinkedSamplesPerUnit(const Synth& s, int bpm) {
    return s.engine.sampleRate * 60 / (bpm * unitsPerBeat);
}

int TempoPosition(const PartSequence& ps) {
    return std::clamp(SharedLoad(ps.tempoPosition), 0, tempoPositionMax);
}

void SetRelativeTempo(Synth& s, int part) {
    SequencerRuntime& q = s.sequencer;
    const int reference = part == 0 ? LinkedSamplesPerUnit(s, SharedLoad(q.masterTempo))
                                    : SharedLoad(q.parts[0].samplesPerUnit);
    const double factor = RelativeTempoFactor(TempoPosition(s.sequencerData.parts[part]));
    SharedStore(q.parts[part].samplesPerUnit,
                std::max(1, static_cast<int>(static_cast<double>(reference) / factor)));
}

}  // namespace

double RelativeTempoFactor(int tempoPosition) {
    return static_cast<double>(tempoPositionMax - tempoPosition) / tempoPositionMax + 0.5;
}

void SetPartTempo(Synth& s, int part) {
    SequencerData& d = s.sequencerData;
    SequencerRuntime& q = s.sequencer;
    if (SharedLoad(d.parts[part].tempoLink) == 0) {
        SetRelativeTempo(s, part);
        return;
    }
    const int position = TempoPosition(d.parts[part]);
    SharedStore(q.masterTempo, tempoOffsetBpm - position);
    const int linked = LinkedSamplesPerUnit(s, tempoOffsetBpm - position);
    for (int p = 0; p < numParts; ++p) {
        if (SharedLoad(d.parts[p].tempoLink) == 0) {
            SetRelativeTempo(s, p);
            continue;
        }
        SharedStore(q.parts[p].samplesPerUnit, linked);
        SharedStore(d.parts[p].tempoPosition, position);
    }
    if (s.sync.external.load(std::memory_order_relaxed) == 0) SetInternalUnitLength(s, linked);
}

void SetAllPartTempos(Synth& s) {
    for (int p = 0; p < numParts; ++p) SetPartTempo(s, p);
}

}  // namespace zendari
