// The "Save preset as ..." dialog (180): the "New name" selector lists
// "Project" and the 24 preset names and starts on the preset list's current
// entry; choosing an entry picks the slot to save into, and its name can be
// edited (at most 31 characters). "Ok" and "Cancel". User-interface thread.
#pragma once

#include <QDialog>

class QComboBox;

namespace zendari {

class CSavePresetDialog final : public QDialog {
public:
    // `entries`: "Project" and the 24 names; `current`: the entry to start on.
    CSavePresetDialog(const QStringList& entries, int current, QWidget* parent = nullptr);

    // The chosen entry: 0 "Project" (nothing to save), 1..24 a preset slot.
    int Slot() const { return slot_; }
    QString Name() const;

private:
    QComboBox* names_;
    int slot_ = 0;
};

}  // namespace zendari
