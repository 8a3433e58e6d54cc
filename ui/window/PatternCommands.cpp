// Pattern commands as a table of command and operation.
#include "PatternCommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>

#include "CommandHost.h"
#include "EditRecording.h"
#include "MainMenu.h"
#include "SequencerEdit.h"
#include "SoundData.h"
#include "UiEvents.h"

namespace zendari {

namespace {

struct ScopeCommand {
    int command;
    PatternScope scope;
};

constexpr ScopeCommand copyCommands[] = {
    {command::copyPattern, PatternScope::pattern},
    {command::copyPart, PatternScope::part},
    {command::copyPatternMeasure, PatternScope::patternMeasure},
    {command::copyPartMeasure, PatternScope::partMeasure}};
constexpr ScopeCommand clearCommands[] = {
    {command::clearPattern, PatternScope::pattern},
    {command::clearPart, PatternScope::part},
    {command::clearPatternMeasure, PatternScope::patternMeasure},
    {command::clearPartMeasure, PatternScope::partMeasure}};

// The command's menu text as the name of its undo step: "Paste part".
QString StepName(const CommandHost& host, int command) {
    const QAction* action = host.Action(command);
    return action ? action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'))
                  : QString();
}

// The edit as one undo step, then the sequencer page's full redraw
// (WM_USER + 14).
template <typename Edit>
std::function<void()> Redrawn(CommandHost& host, int command, Edit edit) {
    return [&host, command, edit] {
        {
            const EditScope step(&host.Edits(), StepName(host, command));
            edit();
        }
        QCoreApplication::postEvent(&host.Window(), new ValueEvent(UiMessage::sequencerRefresh, 0));
    };
}

}  // namespace

void ConnectPatternCommands(CommandHost& host, SoundData& data) {
    // A copy changes no pattern; the paste item follows the clipboard.
    for (const ScopeCommand& c : copyCommands)
        host.ConnectCommand(c.command, [&data, scope = c.scope] { Copy(data, scope); });
    host.ConnectCommand(command::paste, Redrawn(host, command::paste, [&data] { Paste(data); }));
    for (const ScopeCommand& c : clearCommands)
        host.ConnectCommand(
            c.command, Redrawn(host, c.command, [&data, scope = c.scope] { Clear(data, scope); }));
    host.ConnectCommand(command::shiftLeft,
                        Redrawn(host, command::shiftLeft, [&data] { ShiftLeft(data); }));
    host.ConnectCommand(command::shiftRight,
                        Redrawn(host, command::shiftRight, [&data] { ShiftRight(data); }));
    for (const RandomPatternCommand& r : randomPatternCommands)
        host.ConnectCommand(
            r.command, Redrawn(host, r.command, [&data, mask = r.mask] { Randomize(data, mask); }));
}

}  // namespace zendari
