// The plug-in's side of its editor process: the `zendari` program started in
// its editor mode with one end of a socket pair, lines sent and received
// without ever blocking the host, and the process ended and reaped when the
// editor closes (the socket closed first, which ends the editor by itself;
// SIGKILL after a second if it has not gone). The program is found from the
// plug-in module's own place: bin/zendari of the install tree, ui/zendari of
// the build tree. The host's user-interface thread.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "EditorProtocol.h"

namespace zendari {

struct EditorProcess {
    pid_t pid = -1;
    int socket = -1;
    EditorLineReader reader;
    std::string outgoing;  // what the socket could not take yet
};

// The editor program for a plug-in module at `module` (empty when none).
std::filesystem::path EditorProgramFor(const std::filesystem::path& module);

// Starts the editor embedded into X11 window `parent` (0: a window of its
// own), with `scale` the host's scale factor (1: the desktop's own). False
// when the program could not be started.
bool StartEditorProcess(EditorProcess& editor, const std::filesystem::path& program,
                        uint64_t parent, double scale);
// Waits up to `milliseconds` for the editor's "window" message and returns
// its window (0 when none came); the messages before it are kept in
// `received`.
uint64_t WaitForEditorWindow(EditorProcess& editor, int milliseconds,
                             std::vector<EditorMessage>& received);
// Whether the process is still there (reaps it when it has ended).
bool EditorProcessRunning(EditorProcess& editor);
// Queues a line and sends what the socket takes now.
void SendToEditor(EditorProcess& editor, std::string_view line);
// Sends what is queued and reads what has arrived, without waiting.
void ExchangeWithEditor(EditorProcess& editor, std::vector<EditorMessage>& received);
// Closes the socket, waits up to a second for the process to end, then kills
// it; reaped either way.
void StopEditorProcess(EditorProcess& editor);

}  // namespace zendari
