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
class CZendariView;
class CommandHost;

class CHelpCommands final : public QObject {
public:
    // Connects the commands of the main window `host`, whose editor view
    // is `view`; the object is the window's child and lives as long as it.
    CHelpCommands(CommandHost& host, const CZendariView& view);

    // Shows `page` of the manual ("file.html" or "file.html#section").
    void OpenManual(const QString& page);
    CContextHelp& ContextHelp() const { return *contextHelp_; }
    // The help window once it has been opened, else null.
    CHelpWindow* Window() const;

private:
    CommandHost& host_;
    const CZendariView& view_;
    CContextHelp* contextHelp_;
    QPointer<CHelpWindow> window_;
};

}  // namespace zendari
