// The pattern-selector rows that the sequencer and the song page both show,
// from one builder: per selector a caption and a row of group buttons
// (pattern group 1..4, pattern bank A..H, pattern 1..8, measure 1..4), each
// button named by its control id. A press stores the choice for all twelve
// parts (SelectPattern) before the page's handler runs; the buttons then post
// the row to the main window. User-interface thread.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "ControlContext.h"
#include "SequencerEdit.h"

class QGridLayout;

namespace zendari {

class CZendariGroupButtons;

struct PatternRowSpec {
    PatternSelector what;
    const char* caption;
    std::span<const int> ids;  // the buttons' control ids, one per value
};

// The page's part of a press: `changed` tells whether the part being edited
// now edits another pattern or measure.
using PatternChosen = std::function<void(PatternSelector what, int value, bool changed)>;

// Where a row's caption goes: in column 0 beside its buttons (column 1), or
// on a grid row of its own above them, where width is short.
enum class CaptionPlace { beside, above };

struct PatternRows {
    std::vector<CZendariGroupButtons*> rows;  // in the order of the specs
    int nextRow = 0;                          // the first grid row after them
};

// Adds the rows of the specs to `grid` from grid row `firstRow`.
PatternRows AddPatternRows(QGridLayout& grid, int firstRow, std::span<const PatternRowSpec> specs,
                           CaptionPlace captions, const ControlContext& context,
                           PatternChosen chosen);

// The stored selection of the part being edited for a selector.
int SelectedValue(const SoundData& data, PatternSelector what);
// The value a pattern code holds for a selector (the measure: code mod 4).
int PatternValue(int32_t patternCode, PatternSelector what);

}  // namespace zendari
