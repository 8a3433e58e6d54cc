// The question before unsaved changes would be lost (a new project, another
// project opened, the window closed): "Save changes to "<project>"?" with
// Save, Discard and Cancel; Save is the default, Escape cancels.
// User-interface thread.
#pragma once

#include <QString>

class QWidget;

namespace zendari {

enum class SaveChangesAnswer { save, discard, cancel };

// Asks modally over `parent`; the box's object name is "saveChangesQuestion".
SaveChangesAnswer AskToSaveChanges(QWidget* parent, const QString& projectName);

}  // namespace zendari
