// Fuzz target: the MIDI controller map file, read as "Project/ZDMIDI.zdm" is.
// The map must give back the bytes it covered and list 128 well-formed lines;
// every row, however strange its address, must survive its controller moving
// on the audio side and the queue draining into the editor (every control it
// reaches stays in range); a learn request must still write one row.
#include <algorithm>
#include <cstdio>

#include "ControllerMap.h"
#include "FuzzSupport.h"
#include "ParameterCatalogue.h"

namespace zendari::fuzz {

namespace {

constexpr int filterCutoff = 16;

void CheckLines(const ControllerMap& map, const SoundData& data) {
    const std::vector<std::string> lines = AssignmentLines(map, data);
    Check(lines.size() == controllerCount, "line count");
    for (int c = 0; c < controllerCount; ++c) {
        char number[16];
        std::snprintf(number, sizeof number, "%03d : ", c);
        Check(lines[c].starts_with(number) && lines[c].size() > 6,
              "a line lacks its number or text");
    }
}

// Every control a row reaches sits inside its range (the range of the
// address it is bound under: an axis field also answers for its sound
// index), and an axis position moved from outside lies in 0..1.
void CheckMovedControls(const ControllerMap& map, const Rig& rig) {
    for (int c = 0; c < controllerCount; ++c) {
        const ControllerAssignment row = AssignmentOf(map, c);
        const ParameterControl* control = ControlFor(*rig.data, row.space, row.index);
        if (!row.Assigned() || !control) continue;
        const std::optional<ParameterAddress> bound = FindControl(*rig.data, control);
        Check(bound.has_value(), "a reachable control is not registered");
        Check(control->Position() >= 0 &&
                  control->Position() <= MaxPosition(bound->space, bound->index),
              "a controller moved a control out of its range");
        if (row.space != spaceMorphAxis) continue;
        for (int part : {0, 5}) {
            const float axis = rig.synth->engine.partSlots[part].F(row.index);
            Check(axis >= 0.0f && axis <= 1.0f, "an axis position outside 0..1");
        }
    }
}

}  // namespace

void FuzzControllerMap(std::span<const uint8_t> bytes) {
    static ControllerMap map;
    ReadControllerMapImage(map, bytes);
    const std::vector<uint8_t> image = ControllerMapImage(map);
    Check(image.size() == controllerMapFileBytes, "image size");
    const std::size_t covered = std::min(bytes.size(), controllerMapFileBytes) & ~std::size_t{1};
    Check(std::equal(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(covered),
                     bytes.begin()),
          "the map does not give back the bytes it read");

    Rig& rig = FreshRig();
    CheckLines(map, *rig.data);

    // Every controller moves once for the edited part and once for another,
    // with a value taken from the input.
    for (int c = 0; c < controllerCount; ++c) {
        const int value = (c < static_cast<int>(bytes.size()) ? bytes[c] : c) & 0x7F;
        HandleMappedController(map, 0, c, value);
        HandleMappedController(map, 5, c, 127 - value);
    }
    DrainControllerValues(map, *rig.data);
    Check(DrainControllerValues(map, *rig.data) == 0, "the queue did not empty");
    CheckMovedControls(map, rig);

    ParameterControl* cutoff = ControlFor(*rig.data, spaceSound, filterCutoff);
    const uint32_t row8 = map.rows[8].load();
    Check(ArmLearn(map, *rig.data, cutoff), "arming a registered control");
    LearnController(map, 7);
    LearnController(map, 8);
    const ControllerAssignment learned = AssignmentOf(map, 7);
    Check(learned.space == spaceSound && learned.index == filterCutoff, "learning wrote no row");
    Check(map.rows[8].load() == row8 && !LearnArmed(map), "one request wrote two rows");
    Forget(map, *rig.data, cutoff);
    Check(!HasAssignment(map, *rig.data, cutoff), "forgetting left a row");
}

}  // namespace zendari::fuzz
