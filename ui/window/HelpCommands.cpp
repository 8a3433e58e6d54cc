// The Help commands and the help window they share.
#include "HelpCommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QTabWidget>

#include "CMorphPage.h"
#include "CZendariView.h"
#include "CommandHost.h"
#include "ContextHelp.h"
#include "MainMenu.h"
#include "ManualHelp.h"
#include "UserMessages.h"

namespace zendari {

// The main window is the QObject parent and deletes this object, which is why the command handlers
// may capture `this`.
CHelpCommands::CHelpCommands(CommandHost& host, const CZendariView& view)
    : QObject(&host.Window()),
      host_(host),
      view_(view),
      contextHelp_(new CContextHelp(host.Window(), &view.MorphPage().MenuActions())) {
    setObjectName(QStringLiteral("helpCommands"));
    host.ConnectCommand(command::helpTopics,
                        [this] { OpenManual(QLatin1String(manualContentsPage)); });
    host.ConnectCommand(command::helpIndex, [this] { OpenManual(QLatin1String(manualIndexPage)); });
    // The tab is read when the command runs, not when it is connected, so the page follows the tab
    // shown at that moment.
    host.ConnectCommand(command::helpHere,
                        [this] { OpenManual(ManualPageForTab(view_.Tabs().currentIndex())); });
    // The toolbar's button stays down while the mode lasts.
    QAction* mode = host.Action(command::contextHelp);
    mode->setCheckable(true);
    // A checkable action flips its own check whenever it is triggered. This callback sets the
    // check from the state the mode reports, so the button follows the mode and not the clicks.
    contextHelp_->SetActiveChanged([mode](bool active) { mode->setChecked(active); });
    host.ConnectCommand(command::contextHelp, [this] { contextHelp_->Enter(); });
}

// Also null again after the help window has been destroyed, because the QPointer clears itself.
CHelpWindow* CHelpCommands::Window() const {
    return window_;
}

// The window is built on the first request and reused afterwards; later calls only change its
// page. If it has been destroyed, the next call builds another.
void CHelpCommands::OpenManual(const QString& page) {
    if (!window_) {
        // The folder is searched for on each call until a window exists, so a manual put in place
        // after a failed attempt is found without a restart.
        const QString folder = FindManualFolder(QCoreApplication::applicationDirPath());
        if (folder.isEmpty()) {
            host_.Messenger().Tell({QStringLiteral("Help"),
                                    QStringLiteral("The manual cannot be found."),
                                    QStringLiteral("It is looked for in %1.")
                                        .arg(ManualPlaces(QCoreApplication::applicationDirPath())
                                                 .join(QStringLiteral(" and "))),
                                    MessageIcon::warning});
            return;
        }
        window_ = new CHelpWindow(folder, host_.Messenger(), &host_.Window());
    }
    window_->ShowPage(page);
}

}  // namespace zendari
