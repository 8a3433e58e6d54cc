// The parameter list dialog.
#include "CMorphParameterDialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

#include "ContextMenus.h"

namespace zendari {

// Copies the given names into list items once, at construction, so the dialog needs neither the
// vector nor its strings afterwards and does not follow later changes to them.
CMorphParameterDialog::CMorphParameterDialog(int axis, const std::vector<std::string>& names,
                                             QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)) {
    setObjectName(QStringLiteral("dialog184"));
    setWindowTitle(QStringLiteral("8D Parameter %1").arg(MorphAxisName(axis)));
    list_->setObjectName(QStringLiteral("parameterList"));
    for (const std::string& name : names) list_->addItem(QString::fromStdString(name));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);
}

// Reads the texts back from the list items, top to bottom, so the result is what the list shows;
// with no items it is empty.
QStringList CMorphParameterDialog::Names() const {
    QStringList names;
    for (int i = 0; i < list_->count(); ++i) names.push_back(list_->item(i)->text());
    return names;
}

}  // namespace zendari
