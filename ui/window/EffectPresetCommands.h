// The effect page meets the effect bank: its "Reverb presets" and "Chorus
// presets" list "Project" and the bank's 24 names, and each "Save preset"
// opens "Save preset as ...": on "Ok" the current reverb or chorus positions
// and the name go into the chosen slot and the bank file is written
// ("Project" saves nothing); a failed write is told and changes nothing.
// User-interface thread.
#pragma once

#include <filesystem>
#include <memory>

#include "EffectBank.h"

namespace zendari {

class CSavePresetDialog;
class CZendariView;
class CommandHost;

// The effect page of `view`, in the main window `host`; `data` and `bank`
// outlive the window.
void ConnectEffectPresets(CommandHost& host, CZendariView& view, SoundData& data, EffectBank& bank,
                          const std::filesystem::path& dataFolder);

// The dialog "Save preset" opens for `kind`, on the preset list's entry.
std::unique_ptr<CSavePresetDialog> SavePresetDialog(CommandHost& host, const CZendariView& view,
                                                    const EffectBank& bank, EffectKind kind);

}  // namespace zendari
