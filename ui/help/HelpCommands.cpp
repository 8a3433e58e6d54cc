// The Help commands and the help window they share.
#include "HelpCommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QTabWidget>

#include "CMainFrame.h"
#include "CMorphPage.h"
#include "CZendariView.h"
#include "ContextHelp.h"
#include "MainMenu.h"
#include "ManualHelp.h"

namespace zendari {

// Ties the Help commands to one shared help window and to context-help mode. The constructor
// reaches through the frame's view for the morph page's menu actions, so the view must be built
// before this object. The manual commands all end in OpenManual, which finds the manual and makes
// the window on first use and afterwards only changes its page.
CHelpCommands::CHelpCommands(CMainFrame& frame)
    : QObject(&frame),
      frame_(frame),
      contextHelp_(new CContextHelp(frame, &frame.View().MorphPage().MenuActions())) {
    setObjectName(QStringLiteral("helpCommands"));
    frame.ConnectCommand(command::helpTopics,
                         [this] { OpenManual(QLatin1String(manualContentsPage)); });
    frame.ConnectCommand(command::helpIndex,
                         [this] { OpenManual(QLatin1String(manualIndexPage)); });
    // The tab is read when the command runs, not when it is connected, so the page follows the tab
    // shown at that moment.
    frame.ConnectCommand(command::helpHere, [this] {
        OpenManual(ManualPageForTab(frame_.View().Tabs().currentIndex()));
    });
    // The toolbar's button stays down while the mode lasts.
    QAction* mode = frame.Action(command::contextHelp);
    mode->setCheckable(true);
    contextHelp_->SetActiveChanged([mode](bool active) { mode->setChecked(active); });
    frame.ConnectCommand(command::contextHelp, [this] { contextHelp_->Enter(); });
}

CHelpWindow* CHelpCommands::Window() const {
    return window_;
}

void CHelpCommands::OpenManual(const QString& page) {
    // The QPointer turns null when the window is destroyed, so the next call builds a new one.
    if (!window_) {
        const QString folder = FindManualFolder(QCoreApplication::applicationDirPath());
        if (folder.isEmpty()) {
            frame_.Messenger().Tell({QStringLiteral("Help"),
                                     QStringLiteral("The manual cannot be found."),
                                     QStringLiteral("It is looked for in %1.")
                                         .arg(ManualPlaces(QCoreApplication::applicationDirPath())
                                                  .join(QStringLiteral(" and "))),
                                     MessageIcon::warning});
            // window_ stays null, so the next command searches again.
            return;
        }
        window_ = new CHelpWindow(folder, frame_.Messenger(), &frame_);
    }
    window_->ShowPage(page);
}

}  // namespace zendari
