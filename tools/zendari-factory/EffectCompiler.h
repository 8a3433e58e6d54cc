// Compiling the reverb and chorus presets of the effect bank: each preset
// names the reverb settings (global indices 11..16) or chorus settings
// (18..22) by their catalogue names with the values the effect page shows;
// settings a preset leaves out take their defaults. Single thread.
#pragma once

#include "FactoryContent.h"
#include "FactorySource.h"
#include "Workbench.h"

namespace zendari::factory {

void CompileEffects(const SourceSet& set, Workbench& bench, FactoryContent& content,
                    Diagnostics& diagnostics);

}  // namespace zendari::factory
