// The plug-in's host parameters: one stable, documented list (doc/plugin-
// parameters.md) of what a host automates. Ids are positions in the list and
// never change: new parameters are only ever added at the end. In order: the
// sound parameters of part 1 that have a control, then per part the eight
// 8D axes, the reverb and chorus sends, the volume, the pan and the mute,
// then the master and the global reverb and chorus settings. Host values
// are musical values: a slider's value v = max - position (0..max, the top
// of the slider is max), a switch 0/1, a selector the entry's code, an axis
// its target position 0..1. Any thread (the list is built once, read-only).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ParameterCatalogue.h"

namespace zendari {

struct HostParameter {
    int space = spaceSound;  // spaceSound, spaceMixer, spaceGlobal or spaceMorphAxis
    int part = 0;            // 0..11 (the globals: 0)
    int index = 0;           // sound index, mixer column, global index, axis 0..7
    ControlKind kind = ControlKind::slider;
    int max = 0;                // the largest host value (1 for an axis)
    double defaultValue = 0.0;  // host value
    std::string name;           // what the host shows
    std::string symbol;         // stable identifier (LV2 port symbol, CLAP state key)
    // Entry names of a switch or selector, in code order (empty otherwise).
    std::vector<std::string> entries;

    bool Continuous() const { return space == spaceMorphAxis; }
};

// Builds the list (user-interface thread; allocates).
std::vector<HostParameter> HostParameterList();

// A host value as the stored position (clamped to 0..max, rounded to the
// nearest step) and back. Axes have no position: their value is the target.
int PositionOfHostValue(const HostParameter& parameter, double value);
double HostValueOfPosition(const HostParameter& parameter, int position);

// The id of the parameter at an address, or -1 when the list has none.
int FindHostParameter(std::span<const HostParameter> list, int space, int part, int index);

}  // namespace zendari
