// The Help menu's commands on the main window: "&Help topics" and "&Index"
// open the manual's contents and index in the help window, F1 opens it at
// the page of the shown tab, and "&Context help" (Shift+F1, the toolbar's
// button) starts context-help mode. When the manual cannot be found the user
// is told where it was looked for. User-interface thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace zendari {

class CContextHelp;
class CHelpWindow;
class CMainFrame;

class CHelpCommands final : public QObject {
public:
    // Connects the commands; the object lives as long as the frame.
    explicit CHelpCommands(CMainFrame& frame);

    // Shows `page` of the manual ("file.html" or "file.html#section").
    void OpenManual(const QString& page);
    CContextHelp& ContextHelp() const { return *contextHelp_; }
    // The help window once it has been opened, else null.
    CHelpWindow* Window() const;

private:
    CMainFrame& frame_;
    CContextHelp* contextHelp_;
    QPointer<CHelpWindow> window_;
};

}  // namespace zendari
