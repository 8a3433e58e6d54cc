// The commands that need the output path or the recorder: "&Record to
// wavefile..." and "&Stop recording", the "Samplerate" items and
// "&Preferences...". User-interface thread.
#pragma once

#include <QString>
#include <string>

#include "UserMessages.h"

namespace zendari {

class CommandHost;
struct AppServices;
struct AppSettings;

// `services` and `settings` outlive the window's commands.
void ConnectLiveCommands(CommandHost& host, AppServices& services, AppSettings& settings);

enum class RecordingProblem { start, write };

// A recording that could not start, or whose file could not be written
// completely; `error` says why.
UserMessage RecordingMessage(RecordingProblem problem, const std::string& error);

}  // namespace zendari
