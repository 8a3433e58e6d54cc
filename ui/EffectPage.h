// The "Effect" page's connections to the effect bank: the names its two
// preset selectors list and the work of its two "Save preset" buttons.
// Until they are connected the selectors list "Project" and 24 empty names,
// as an effect bank without its file gives them, and the buttons are
// disabled. User-interface thread.
#pragma once

#include <functional>
#include <string_view>

namespace zendari {

class CParameterPage;

enum class EffectKind { reverb, chorus };

constexpr int effectPresetCount = 24;

// Where the preset names come from: name(context, kind, n) for n = 1..24,
// the bytes the effect bank keeps (Windows-1252, at most 31 characters).
struct EffectPresetNames {
    std::string_view (*name)(const void* context, EffectKind kind, int preset) = nullptr;
    const void* context = nullptr;
};

// Fills the page's "Reverb presets" and "Chorus presets" with "Project" and
// the 24 names; each keeps its chosen entry.
void ShowEffectPresetNames(CParameterPage& effectPage, const EffectPresetNames& names);

// The work of the "Save preset" button of `kind` (replacing any earlier);
// the button is enabled.
void ConnectSavePreset(CParameterPage& effectPage, EffectKind kind, std::function<void()> save);

}  // namespace zendari
