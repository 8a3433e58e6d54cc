// The pattern commands of the "&Sequencer" menu: copy of the four kinds,
// paste of what was copied, clear of the four kinds, shift left and right
// and the seven "&Random pattern" commands, each through the sequencer's
// edit operations, then the sequencer page is redrawn (posted to the main
// window, which passes it on). User-interface thread.
#pragma once

namespace zendari {

class CommandHost;
struct SoundData;

// `data` outlives the window's commands.
void ConnectPatternCommands(CommandHost& host, SoundData& data);

}  // namespace zendari
