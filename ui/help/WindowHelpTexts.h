// Context help for the parts of the main window that edit no parameter: the
// menus, the toolbar with its selectors and part buttons, the tabs and the
// pages themselves, the status bar, and the buttons and displays of the 8D,
// sequencer, song, effect and part mixer pages. User-interface thread.
#pragma once

#include <QPoint>

#include "ContextHelpTexts.h"

class QWidget;

namespace zendari {

// The help for `widget` itself at `at` (its coordinates); an empty name when
// it has nothing to say, so that the caller asks its parent.
ControlHelp DescribeWindowWidget(QWidget& widget, QPoint at);

// The help for a spot that lies on no control at all.
ControlHelp MainWindowHelp();

// A sentence or two about the page of tab `tab` (0..9).
QString PageSummary(int tab);

}  // namespace zendari
