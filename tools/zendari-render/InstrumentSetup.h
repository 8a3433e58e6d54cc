// The instrument a zendari-render run plays or describes: the built-in
// default state or a --project, in the data folder, with the --set,
// --program and sequencer edits applied in command-line order, the project
// saved if asked, and every value in place for the first sample.
#pragma once

#include <string>

#include "Instrument.h"
#include "RenderOptions.h"

namespace zendari::render {

// `save`: write --save-project. Returns an error message naming the file and
// the problem (a project or bank that cannot be read, a failed save), or an
// empty text. Problems that do not stop the run (factory files that could
// not be copied into a new data folder) are printed to stderr.
std::string PrepareInstrument(const RenderOptions& options, bool save, Instrument& instrument);

}  // namespace zendari::render
