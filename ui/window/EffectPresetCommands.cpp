// Preset names and saving. After a save the list shows the new name and
// stands on the slot saved, whose values the sliders already hold.
#include "EffectPresetCommands.h"

#include "CMainFrame.h"
#include "CParameterPage.h"
#include "CSavePresetDialog.h"
#include "CZendariView.h"
#include "EffectPage.h"
#include "ParameterControlBase.h"

namespace zendari {

namespace {

constexpr int effectTab = 6;

CParameterControl* PresetSelector(CMainFrame& frame, EffectKind kind) {
    return frame.View().Page(effectTab).Control(PresetSelectorId(kind));
}

void SaveChosenPreset(CMainFrame& frame, SoundData& data, EffectBank& bank,
                      const std::filesystem::path& folder, EffectKind kind) {
    const std::unique_ptr<CSavePresetDialog> dialog = SavePresetDialog(frame, bank, kind);
    if (dialog->exec() != QDialog::Accepted || dialog->Slot() < 1) return;
    const int slot = dialog->Slot();
    const SaveResult saved =
        SavePreset(bank, data, kind, slot, dialog->Name().toStdString(), folder);
    if (!saved.Ok()) {
        frame.Messenger().Tell({QStringLiteral("Effect bank error"),
                                QStringLiteral("The preset could not be saved."),
                                QString::fromStdString(saved.error), MessageIcon::error});
        return;
    }
    ShowEffectPresetNames(frame.View().Page(effectTab), bank);
    if (CParameterControl* selector = PresetSelector(frame, kind)) {
        selector->SetPosition(slot);
        selector->Apply();
    }
}

}  // namespace

std::unique_ptr<CSavePresetDialog> SavePresetDialog(CMainFrame& frame, const EffectBank& bank,
                                                    EffectKind kind) {
    const CParameterControl* selector = PresetSelector(frame, kind);
    return std::make_unique<CSavePresetDialog>(PresetSelectorEntries(bank, kind),
                                               selector ? selector->Position() : 1, &frame);
}

void ConnectEffectPresets(CMainFrame& frame, SoundData& data, EffectBank& bank,
                          const std::filesystem::path& dataFolder) {
    ShowEffectPresetNames(frame.View().Page(effectTab), bank);
    for (EffectKind kind : {EffectKind::reverb, EffectKind::chorus})
        ConnectSavePreset(frame.View().Page(effectTab), kind,
                          [&frame, &data, &bank, dataFolder, kind] {
                              SaveChosenPreset(frame, data, bank, dataFolder, kind);
                          });
}

}  // namespace zendari
