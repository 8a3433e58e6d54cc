// Undo and redo as commands of the main window.
#include "EditCommands.h"

#include <QAction>

#include "CommandHost.h"
#include "EditHistory.h"
#include "MainMenu.h"

namespace zendari {

namespace {

// An empty step name leaves the verb on its own. Otherwise "&Undo" and "Filter 1 Cutoff" give
// "&Undo Filter 1 Cutoff", a tab and the keys. An ampersand in the name is doubled, or Qt would
// take it as a mnemonic mark; Qt menus show what follows the tab in the shortcut column.
QString ItemText(const char* verb, const QString& step, const char* keys) {
    QString text = QString::fromLatin1(verb);
    if (!step.isEmpty())
        text += QLatin1Char(' ') + QString(step).replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text + QLatin1Char('\t') + QString::fromLatin1(keys);
}

}  // namespace

void ConnectEditCommands(CommandHost& host, CEditHistory& history) {
    host.ConnectCommand(command::undo, [&history] { history.Undo(); });
    host.ConnectCommand(command::redo, [&history] { history.Redo(); });
    host.ConnectEnableRule(command::undo, [&history] { return history.CanUndo(); });
    host.ConnectEnableRule(command::redo, [&history] { return history.CanRedo(); });
    // The history keeps this listener and its references, so the host must still exist whenever
    // the history changes.
    history.AddChangeListener([&host, &history] {
        host.Action(command::undo)->setText(ItemText("&Undo", history.UndoName(), "Ctrl+Z"));
        host.Action(command::redo)->setText(ItemText("&Redo", history.RedoName(), "Ctrl+Shift+Z"));
        host.UpdateCommandStates();
    });
}

}  // namespace zendari
