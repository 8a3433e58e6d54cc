// Start-up values of the sequencer data: every step at its defaults, every
// row 16 steps long, the default selection and switches, an empty song.
#include "SequencerData.h"

namespace zendari {

void InitSequencerData(SequencerData& data) {
    for (PartSequence& part : data.parts) {
        for (PatternRow& row : part.rows) {
            row.noteLength = defaultStepCount;
            row.controlLength = defaultStepCount;
            row.steps.fill(defaultStep);
        }
        part.group = part.bank = part.number = part.measure = 0;
        part.keyFunction = part.keyMode = 0;
        part.restartWithPart1 = 1;
        part.tempoLink = 1;
        part.sequencerOn = 0;
        part.tempoPosition = 194;
    }
    data.song = Song{};
}

}  // namespace zendari
