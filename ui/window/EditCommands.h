// The "&Edit" menu: "&Undo" and "&Redo" (Ctrl+Z; Ctrl+Shift+Z and Ctrl+Y)
// through the edit history, enabled while there is a step to undo or redo,
// their texts naming it ("&Undo Filter 1 Cutoff"). User-interface thread.
#pragma once

namespace zendari {

class CEditHistory;
class CommandHost;

// `history` outlives the window's commands.
void ConnectEditCommands(CommandHost& host, CEditHistory& history);

}  // namespace zendari
