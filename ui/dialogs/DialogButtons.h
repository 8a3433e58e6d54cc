// The OK and Cancel buttons of the program's dialogs: control ids 1 and 2
// as their object names, OK the default, wired to accept and reject.
// User-interface thread.
#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;

namespace zendari {

// `okText`: the OK button's caption where a dialog names it its own way.
QDialogButtonBox* OkCancelButtons(QDialog& dialog, const QString& okText = QStringLiteral("OK"));

}  // namespace zendari
