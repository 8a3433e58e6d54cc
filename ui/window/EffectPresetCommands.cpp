// Preset names and saving. After a save the list shows the new name and
// stands on the slot saved, whose values the sliders already hold.
#include "EffectPresetCommands.h"

#include <QMainWindow>

#include "CParameterPage.h"
#include "CSavePresetDialog.h"
#include "CZendariView.h"
#include "CommandHost.h"
#include "EffectPage.h"
#include "ParameterControlBase.h"
#include "UserMessages.h"

namespace zendari {

namespace {

// The index passed to view.Page(). Both the name refresh and the selector lookup go through it, so
// it has to follow the order of the view's pages.
constexpr int effectTab = 6;

// The selector is looked up anew on each call and may be null; both callers test for that before
// using it.
CParameterControl* PresetSelector(const CZendariView& view, EffectKind kind) {
    return view.Page(effectTab).Control(PresetSelectorId(kind));
}

void SaveChosenPreset(CommandHost& host, CZendariView& view, SoundData& data, EffectBank& bank,
                      const std::filesystem::path& folder, EffectKind kind) {
    const std::unique_ptr<CSavePresetDialog> dialog = SavePresetDialog(host, view, bank, kind);
    // Entry 0 of the list is "Project", which is not a slot of the bank, so accepting the dialog
    // on it ends here just as cancelling does.
    if (dialog->exec() != QDialog::Accepted || dialog->Slot() < 1) return;
    const int slot = dialog->Slot();
    const SaveResult saved =
        SavePreset(bank, data, kind, slot, dialog->Name().toStdString(), folder);
    // Returning here leaves the names and the selector as they were, so the list never shows a
    // name that was not saved.
    if (!saved.Ok()) {
        host.Messenger().Tell({QStringLiteral("Effect bank error"),
                               QStringLiteral("The preset could not be saved."),
                               QString::fromStdString(saved.error), MessageIcon::error});
        return;
    }
    // The names are renewed before the selector moves, so the entry it lands on already carries
    // the new name. Slot and position are the same number: slot 3 is position 3, because "Project"
    // takes position 0.
    ShowEffectPresetNames(view.Page(effectTab), bank);
    if (CParameterControl* selector = PresetSelector(view, kind)) {
        selector->SetPosition(slot);
        selector->Apply();
    }
}

}  // namespace

std::unique_ptr<CSavePresetDialog> SavePresetDialog(CommandHost& host, const CZendariView& view,
                                                    const EffectBank& bank, EffectKind kind) {
    // Without a selector the dialog opens on 1, the first bank slot, rather than on "Project".
    const CParameterControl* selector = PresetSelector(view, kind);
    return std::make_unique<CSavePresetDialog>(PresetSelectorEntries(bank, kind),
                                               selector ? selector->Position() : 1, &host.Window());
}

void ConnectEffectPresets(CommandHost& host, CZendariView& view, SoundData& data, EffectBank& bank,
                          const std::filesystem::path& dataFolder) {
    ShowEffectPresetNames(view.Page(effectTab), bank);
    // Each handler copies `kind` and the folder path, since the loop variable is gone when the
    // button is pressed; the host, view, data and bank are held by reference.
    for (EffectKind kind : {EffectKind::reverb, EffectKind::chorus})
        ConnectSavePreset(view.Page(effectTab), kind,
                          [&host, &view, &data, &bank, dataFolder, kind] {
                              SaveChosenPreset(host, view, data, bank, dataFolder, kind);
                          });
}

}  // namespace zendari
