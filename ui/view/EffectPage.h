// The "Effect" page's connections to the effect bank: the names its two
// preset selectors list and the work of its two "Save preset" buttons.
// Until they are connected the selectors list "Project" and 24 empty names,
// as an effect bank without its file gives them, and the buttons are
// disabled. User-interface thread.
#pragma once

#include <QStringList>
#include <functional>

#include "EffectBank.h"

namespace zendari {

class CParameterPage;

// "Project" and the 24 names of `bank`, as the preset lists show them.
QStringList PresetSelectorEntries(const EffectBank& bank, EffectKind kind);

// Fills the page's "Reverb presets" and "Chorus presets" with "Project" and
// the 24 names of `bank`; each keeps its chosen entry.
void ShowEffectPresetNames(CParameterPage& effectPage, const EffectBank& bank);

// The control id of the "Reverb presets" or "Chorus presets" selector.
int PresetSelectorId(EffectKind kind);

// The work of the "Save preset" button of `kind` (replacing any earlier);
// the button is enabled.
void ConnectSavePreset(CParameterPage& effectPage, EffectKind kind, std::function<void()> save);

}  // namespace zendari
