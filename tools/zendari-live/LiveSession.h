// The running zendari-live program: builds the instrument with the --set
// options, starts the chosen output path and the MIDI devices, runs the
// monitor thread, records when asked, and waits for SIGINT or SIGTERM (or
// the --seconds limit) to stop everything in order, leaving the recording
// closed and valid. Messages go to stderr, the state to stdout.
#pragma once

#include "LiveOptions.h"

namespace zendari::live {

// Prints the MIDI inputs and outputs, the callback drivers and the stream
// devices, one per line under a heading.
void ListDevices();

// Runs until a signal or the time limit; returns the exit status.
// SIGINT and SIGTERM must already be blocked in the calling thread.
int RunLiveSession(const LiveOptions& options);

}  // namespace zendari::live
