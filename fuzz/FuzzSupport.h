// What the fuzz targets share. A target, `Fuzz<Name>(bytes)` in
// fuzz/targets/<Name>.cpp, loads the bytes as the program loads the file and
// checks that the state left behind is valid; a failed check ends the process
// with a message (a finding for libFuzzer, a failure for the corpus replay).
// Single-threaded: one input at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "FuzzTargetList.h"
#include "Instrument.h"

namespace zendari::fuzz {

// Ends the process with "fuzz check failed: <what>" when `ok` is false.
void Check(bool ok, std::string_view what);

// An instrument's synthesizer with its sound-data store and a plain control
// bound for every parameter, as the editor would have them. The synthesizer
// is built once per process (its tables are slow to build); each FreshRig()
// call puts the sound data and the controls back to their defaults, copied
// from a pristine set because building them through the catalogue is slow.
struct Rig : Instrument {
    std::unique_ptr<SoundData> pristineData;
    std::unique_ptr<PlainControlSet> pristineControls;
};
Rig& FreshRig();

}  // namespace zendari::fuzz
