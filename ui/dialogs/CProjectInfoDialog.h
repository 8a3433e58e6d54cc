// The "Project information" dialog (319): the project's "Title", "URL" and
// "Info" texts, "Go !" to open the URL in the browser (http and https
// only), OK and Cancel. User-interface thread.
#pragma once

#include <QDialog>

#include "ProjectInfo.h"

class QLineEdit;
class QPlainTextEdit;

namespace zendari {

class UserMessenger;

class CProjectInfoDialog final : public QDialog {
public:
    // `messenger` tells when the address cannot be opened; it outlives the dialog.
    CProjectInfoDialog(const ProjectInfo& info, const UserMessenger& messenger,
                       QWidget* parent = nullptr);

    // The texts as the fields hold them (what OK stores).
    ProjectInfo Info() const;

private:
    void KeepInfoWithinLimit();

    QLineEdit* title_;
    QLineEdit* url_;
    QPlainTextEdit* info_;
};

}  // namespace zendari
