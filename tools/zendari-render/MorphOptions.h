// zendari-render's 8D morph options for the part being edited (--part):
// assignments of parameters to the eight axes, the axes' positions at time
// 0, and target moves during the render, which the glide follows at the
// program's morph speed. While rendering, the assigned parameters follow the
// current positions the way the window's refresh moves them: every 20 ms of
// rendered time, as often as the window's monitor pass.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "SoundData.h"

namespace zendari::render {

struct RenderOptions;

// --morph-assign AXIS:SPACE:INDEX:UPPER:LOWER
struct MorphAssignment {
    int axis = 0;
    int space = 0;
    int index = 0;
    int upper = 0;
    int lower = 0;
};

// --morph AXIS:POSITION, and --morph-move SECONDS:AXIS:POSITION
struct MorphSetting {
    double seconds = 0.0;
    int axis = 0;
    double position = 0.0;
};

struct MorphOptions {
    std::vector<MorphAssignment> assignments;
    std::vector<MorphSetting> starts;
    std::vector<MorphSetting> moves;
};

// Option parsers (table rows of RenderOptions.cpp).
bool ParseMorphAssign(RenderOptions& options, std::string_view value);
bool ParseMorphStart(RenderOptions& options, std::string_view value);
bool ParseMorphMove(RenderOptions& options, std::string_view value);

// After the --set options: the assignments in command-line order (a
// parameter on another axis moves to this one), then the starting positions
// (target and current), then the assigned parameters set from them. Returns
// an error message when an axis is offered a ninth parameter, else an empty
// text.
std::string PrepareMorph(SoundData& data, const RenderOptions& options);

// The morph while the render runs: called after every rendered segment, it
// moves the targets whose time has come and refreshes the assigned
// parameters every 20 ms of rendered time.
class MorphPlayback {
public:
    MorphPlayback(SoundData& data, const RenderOptions& options, int sampleRate);
    void AfterFrames(uint64_t framesDone);

private:
    SoundData& data_;
    std::vector<MorphSetting> moves_;
    std::size_t nextMove_ = 0;
    int sampleRate_;
    uint64_t refreshFrames_;
    uint64_t nextRefresh_;
};

}  // namespace zendari::render
