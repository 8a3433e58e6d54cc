// Host values read from the files alone, without an instrument: those of a
// fresh instance (the template project of the data folder), which are the
// parameters' defaults (an LV2 host sets every control port to its default
// before the first block, so the defaults must be the template's sound), and
// those of a factory preset (the template with the preset's program on part
// 1), for the presets the plug-in framework writes at build time (LV2
// presets.ttl). User-interface thread (reads files).
#pragma once

#include <span>
#include <vector>

#include "HostParameters.h"
#include "PluginInstrument.h"

namespace zendari {

// One value per parameter; the catalogue's defaults where a file is missing.
std::vector<float> TemplateHostValues(const PluginPlaces& places,
                                      std::span<const HostParameter> parameters);
std::vector<float> PresetHostValues(const PluginPlaces& places,
                                    std::span<const HostParameter> parameters, int preset);

}  // namespace zendari
