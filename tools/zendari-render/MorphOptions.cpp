// Parsers and the render-time side of the morph options. Axes are numbered
// 0..7 for "1 X", "1 Y" .. "4 X", "4 Y"; positions run 0..1.
#include "MorphOptions.h"

#include <algorithm>

#include "MorphAssign.h"
#include "MorphProgram.h"
#include "ParamOptions.h"
#include "ParameterCatalogue.h"
#include "RenderOptions.h"

namespace zendari::render {

namespace {

// Highest axis number accepted on the command line. ParseInt takes inclusive limits, so this is
// the count of axes less one.
constexpr int lastAxis = morphAxisCount - 1;
constexpr int refreshMs = 20;  // the window's monitor pass

}  // namespace

// The checks run left to right and depend on that order: HasControl reads the space and index that
// ParseAddress has just filled in. UPPER goes through ParseAddress as the position belonging to
// that address, while LOWER is only held to 0..largestPosition. The assignment is stored only
// after every field has passed.
bool ParseMorphAssign(RenderOptions& o, std::string_view value) {
    std::string_view f[5];
    MorphAssignment a;
    int upper = 0;
    if (!SplitFields(value, f, 5) || !ParseInt(f[0], 0, lastAxis, a.axis) ||
        !ParseAddress(f[1], f[2], f[3], a.space, a.index, upper) ||
        !ParseInt(f[4], 0, largestPosition, a.lower) || !HasControl(a.space, a.index))
        return false;
    a.upper = upper;
    o.morph.assignments.push_back(a);
    return true;
}

bool ParseMorphStart(RenderOptions& o, std::string_view value) {
    std::string_view f[2];
    MorphSetting s;
    if (!SplitFields(value, f, 2) || !ParseInt(f[0], 0, lastAxis, s.axis) ||
        !ParseReal(f[1], 0.0, 1.0, s.position))
        return false;
    o.morph.starts.push_back(s);
    return true;
}

bool ParseMorphMove(RenderOptions& o, std::string_view value) {
    std::string_view f[3];
    MorphSetting s;
    if (!SplitFields(value, f, 3) || !ParseSeconds(f[0], s.seconds) ||
        !ParseInt(f[1], 0, lastAxis, s.axis) || !ParseReal(f[2], 0.0, 1.0, s.position))
        return false;
    o.morph.moves.push_back(s);
    return true;
}

// Runs after ApplyCommandLineEdits, so the values taken from the axes replace what --set gave an
// assigned parameter, and before the project is written, so a saved project includes them.
std::string PrepareMorph(SoundData& data, const RenderOptions& o) {
    for (const MorphAssignment& a : o.morph.assignments) {
        const int max = MaxPosition(a.space, a.index);
        Assign(data, MorphOperation::upper, a.axis, {a.space, a.index, a.upper, max});
        Assign(data, MorphOperation::lower, a.axis, {a.space, a.index, a.lower, max});
        // Whether the assignment took hold is read back from the axis here; the loop stops at the
        // first one that did not.
        if (!AxisCarries(data, a.axis, a.space, a.index))
            return "--morph-assign: axis " + std::to_string(a.axis) +
                   " already carries eight parameters";
    }
    // All positions are placed before the single refresh, so the assigned parameters are computed
    // from the complete set of axes.
    for (const MorphSetting& s : o.morph.starts) SetMorphPosition(data, s.axis, s.position);
    MorphRefresh(data);
    return {};
}

// At 44100 Hz a refresh falls every 44100 * 20 / 1000 = 882 frames. nextRefresh_ is initialised
// from refreshFrames_, so that member must stay declared before it. The first refresh is due one
// interval in, because PrepareMorph has already done the one for time 0.
MorphPlayback::MorphPlayback(SoundData& data, const RenderOptions& o, int sampleRate)
    : data_(data),
      moves_(o.morph.moves),
      sampleRate_(sampleRate),
      refreshFrames_(static_cast<uint64_t>(sampleRate) * refreshMs / 1000),
      nextRefresh_(refreshFrames_) {
    // AfterFrames stops at the first move that is still in the future, so the list must be in time
    // order. The stable sort keeps moves of equal time in command-line order.
    std::stable_sort(
        moves_.begin(), moves_.end(),
        [](const MorphSetting& a, const MorphSetting& b) { return a.seconds < b.seconds; });
}

// framesDone is the running total since the start of the render, not the length of the last
// segment.
void MorphPlayback::AfterFrames(uint64_t framesDone) {
    const double seconds = static_cast<double>(framesDone) / sampleRate_;
    // A move takes effect at the first call at or after its time: one set for 1.0 s at 44100 Hz
    // waits for framesDone to reach 44100. nextMove_ persists between calls, so each move is sent
    // once.
    for (; nextMove_ < moves_.size() && moves_[nextMove_].seconds <= seconds; ++nextMove_)
        SetMorphTarget(data_, moves_[nextMove_].axis, moves_[nextMove_].position);
    if (framesDone < nextRefresh_) return;
    // One refresh covers all the intervals a long segment has passed. With 882-frame intervals, a
    // first call at 2000 refreshes once and sets the next refresh to 2646.
    MorphRefresh(data_);
    while (nextRefresh_ <= framesDone) nextRefresh_ += refreshFrames_;
}

}  // namespace zendari::render
