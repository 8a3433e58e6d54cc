// The save-changes question as a message box.
#include "SaveChangesQuestion.h"

#include <QMessageBox>

namespace zendari {

// Shows a modal message box, waits in its event loop for a button and translates the result into
// the caller's enum. Whatever is not Save or Discard comes back as cancel, so a box closed without
// a choice tells the caller to leave the project as it is.
SaveChangesAnswer AskToSaveChanges(QWidget* parent, const QString& projectName) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Zendari"),
                    QStringLiteral("Save changes to \"%1\"?").arg(projectName),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("saveChangesQuestion"));
    box.setInformativeText(QStringLiteral("The project has changes that are not saved."));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Save:
            return SaveChangesAnswer::save;
        case QMessageBox::Discard:
            return SaveChangesAnswer::discard;
        default:
            return SaveChangesAnswer::cancel;
    }
}

}  // namespace zendari
