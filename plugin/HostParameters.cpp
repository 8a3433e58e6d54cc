// The host parameter list, built from the parameter catalogue.
#include "HostParameters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "EngineDimensions.h"
#include "SlotIds.h"

namespace zendari {

namespace {

// Builds the table of parameters a host can automate and converts between host values and stored
// positions. HostParameterList walks the sound space, then each part's morph axes and mixer
// columns, then the globals; FromCatalogue takes range, names and default from the catalogue,
// while the axes are filled in directly. An entry's place in the result is its id, so the order
// and the filters of these loops decide the ids.
constexpr int firstSoundIndex = 1;
constexpr int lastSoundIndex = 327;
constexpr int axisCount = 8;
constexpr const char* axisNames[axisCount] = {"1-X", "1-Y", "2-X", "2-Y",
                                              "3-X", "3-Y", "4-X", "4-Y"};

struct MixerColumn {
    int column;
    const char* word;  // in the symbol
};
// The order here is the order of the ids within each part, so a column moved or inserted shifts
// the ids after it.
constexpr MixerColumn mixerColumns[] = {{mixReverbSend, "reverb"}, {mixChorusSend, "chorus"},
                                        {mixVolume, "volume"},     {mixPan, "pan"},
                                        {mixMute, "mute"}};

// Asked only for the sound space; the mixer columns and globals are listed without this test.
bool IsAutomated(ControlKind kind) {
    switch (kind) {
        case ControlKind::slider:
        case ControlKind::onOff:
        case ControlKind::selector:
        case ControlKind::source:
        case ControlKind::destination:
        case ControlKind::input:
            return true;
        default:
            return false;
    }
}

std::string Printed(const char* format, int a, int b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// A catalogue parameter as a host parameter: the value range, default and
// entry names of its control.
HostParameter FromCatalogue(int space, int part, int index) {
    HostParameter p;
    p.space = space;
    p.part = part;
    p.index = index;
    p.kind = KindOf(space, index);
    p.name = NameOf(space, index, part);
    const std::span<const char* const> list = ValueList(space, index);
    switch (p.kind) {
        case ControlKind::onOff:
            p.max = 1;
            p.entries = {"off", "on"};
            break;
        case ControlKind::slider:
            p.max = MaxPosition(space, index);
            break;
        default:
            // A list shorter than the selector's range (the effect presets:
            // "Project", then the effect bank's) leaves plain numbers.
            p.max = std::max(MaxPosition(space, index), static_cast<int>(list.size()) - 1);
            // Names are used only when they cover the whole range. A maximum position of 3 with
            // five names gives max 4 and all five names; 40 with one name gives max 40, and as 1
            // is not 41 the entries stay empty.
            if (static_cast<int>(list.size()) == p.max + 1)
                for (const char* entry : list) p.entries.emplace_back(entry);
            break;
    }
    // Comes last because the conversion reads kind and max, both set above.
    p.defaultValue = HostValueOfPosition(p, DefaultPosition(space, index, part));
    return p;
}

}  // namespace

std::vector<HostParameter> HostParameterList() {
    std::vector<HostParameter> list;
    for (int index = firstSoundIndex; index <= lastSoundIndex; ++index) {
        if (!HasControl(spaceSound, index) || !IsAutomated(KindOf(spaceSound, index))) continue;
        HostParameter p = FromCatalogue(spaceSound, 0, index);
        // The symbol carries the catalogue index, not the id: indices skipped above make the two
        // differ.
        p.symbol = Printed("sound%03d", index);
        list.push_back(std::move(p));
    }
    for (int part = 0; part < numParts; ++part) {
        for (int axis = 0; axis < axisCount; ++axis) {
            HostParameter p;
            p.space = spaceMorphAxis;
            p.part = part;
            p.index = axis;
            p.kind = ControlKind::axis;
            p.max = 1;
            p.name = Printed("Part %d 8D Morph ", part + 1) + axisNames[axis];
            p.symbol = Printed("part%02d_axis%d", part + 1, axis + 1);
            list.push_back(std::move(p));
        }
        for (const MixerColumn& c : mixerColumns) {
            HostParameter p = FromCatalogue(spaceMixer, part, c.column);
            p.symbol = Printed("part%02d_", part + 1) + c.word;
            list.push_back(std::move(p));
        }
    }
    for (int index = globalMasterLevel; index <= globalChorusOn; ++index) {
        HostParameter p = FromCatalogue(spaceGlobal, 0, index);
        p.symbol = Printed("global%03d", index);
        list.push_back(std::move(p));
    }
    return list;
}

int PositionOfHostValue(const HostParameter& p, double value) {
    if (!(value >= 0.0)) value = 0.0;  // NaN too
    // Capped at a million before rounding, so that a huge or infinite value still fits an int,
    // then limited to max. With max 127, a value of 300 becomes 127, which for a slider is
    // position 0.
    const int v = std::min(p.max, static_cast<int>(std::lround(std::min(value, 1e6))));
    return p.kind == ControlKind::slider ? p.max - v : v;
}

double HostValueOfPosition(const HostParameter& p, int position) {
    const int clamped = std::clamp(position, 0, p.max);
    // Turns a slider round just as PositionOfHostValue does, so the two undo each other: with max
    // 127, position 27 is value 100 and value 100 is position 27.
    return p.kind == ControlKind::slider ? p.max - clamped : clamped;
}

int FindHostParameter(std::span<const HostParameter> list, int space, int part, int index) {
    // Space, part and index must all match, since the same index occurs in several parts and
    // spaces.
    for (std::size_t id = 0; id < list.size(); ++id)
        if (list[id].space == space && list[id].part == part && list[id].index == index)
            return static_cast<int>(id);
    return -1;
}

}  // namespace zendari
