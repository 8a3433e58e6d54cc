// The save-preset dialog: an editable selector whose chosen entry is the
// slot and whose text is the name.
#include "CSavePresetDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "DialogButtons.h"
#include "EffectBank.h"

namespace zendari {

CSavePresetDialog::CSavePresetDialog(const QStringList& entries, int current, QWidget* parent)
    : QDialog(parent), names_(new QComboBox(this)) {
    setObjectName(QStringLiteral("dialog180"));
    setWindowTitle(QStringLiteral("Save preset as ..."));
    names_->setObjectName(QStringLiteral("presetName"));
    names_->setEditable(true);
    // Typing renames the chosen slot; it never adds an entry.
    names_->setInsertPolicy(QComboBox::NoInsert);
    names_->setCompleter(nullptr);
    names_->lineEdit()->setMaxLength(effectNameBytes - 1);
    names_->addItems(entries);
    names_->setMinimumContentsLength(effectNameBytes - 1);
    slot_ = std::clamp(current, 0, std::max(0, int(entries.size()) - 1));
    names_->setCurrentIndex(slot_);
    connect(names_, &QComboBox::activated, this, [this](int index) { slot_ = index; });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("New name"), names_);
    QDialogButtonBox* buttons = OkCancelButtons(*this, QStringLiteral("Ok"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString CSavePresetDialog::Name() const {
    return names_->currentText();
}

}  // namespace zendari
