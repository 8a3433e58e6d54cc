// Pattern commands as a table of command and operation.
#include "PatternCommands.h"

#include <QCoreApplication>

#include "CMainFrame.h"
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

// The edit, then the sequencer page's full redraw (WM_USER + 14).
template <typename Edit>
std::function<void()> Redrawn(CMainFrame& frame, Edit edit) {
    return [&frame, edit] {
        edit();
        QCoreApplication::postEvent(&frame, new ValueEvent(UiMessage::sequencerRefresh, 0));
    };
}

}  // namespace

void ConnectPatternCommands(CMainFrame& frame, SoundData& data) {
    // A copy changes no pattern; the paste item follows the clipboard.
    for (const ScopeCommand& c : copyCommands)
        frame.ConnectCommand(c.command, [&data, scope = c.scope] { Copy(data, scope); });
    frame.ConnectCommand(command::paste, Redrawn(frame, [&data] { Paste(data); }));
    for (const ScopeCommand& c : clearCommands)
        frame.ConnectCommand(c.command,
                             Redrawn(frame, [&data, scope = c.scope] { Clear(data, scope); }));
    frame.ConnectCommand(command::shiftLeft, Redrawn(frame, [&data] { ShiftLeft(data); }));
    frame.ConnectCommand(command::shiftRight, Redrawn(frame, [&data] { ShiftRight(data); }));
    for (const RandomPatternCommand& r : randomPatternCommands)
        frame.ConnectCommand(r.command,
                             Redrawn(frame, [&data, mask = r.mask] { Randomize(data, mask); }));
}

}  // namespace zendari
