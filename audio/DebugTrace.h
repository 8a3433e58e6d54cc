// Developer trace: 2,000 entries of at most 39 characters, written in turn by
// any thread without a lock (entries may interleave or be overwritten, which a
// trace tolerates). Writing entry 999 makes entries 0..999 due for
// "Debug1.txt", writing entry 1,999 makes 1,000..1,999 due for "Debug2.txt"
// and starts again at entry 0; the monitor thread writes a due file on its
// next pass. While the trace is off, adding an entry does nothing.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "Engine.h"

namespace zendari {

constexpr int traceEntryCount = 2000;
constexpr int traceHalfEntries = traceEntryCount / 2;
constexpr int traceEntryChars = 39;

// One entry: up to 39 characters and a terminating zero, kept in 64-bit words
// so that writers and the file writer share it through relaxed atomics.
struct TraceEntry {
    std::array<std::atomic<uint64_t>, 5> words{};
};

struct DebugTrace {
    std::atomic<bool> enabled{false};
    std::atomic<uint32_t> nextEntry{0};
    std::array<TraceEntry, traceEntryCount> entries{};
    std::array<std::atomic<bool>, 2> halfDue{};  // Debug1.txt, Debug2.txt
};

// User-interface thread ("-d" on the command line).
void SetTraceEnabled(DebugTrace& trace, bool on);

// Any thread; no allocation, no lock. Longer lines are cut to 39 characters.
void AddTraceLine(DebugTrace& trace, std::string_view line);

// Any thread: the text of one entry.
std::string TraceEntryText(const DebugTrace& trace, int index);

// Monitor thread: writes each due half into its file in `folder` (created or
// replaced, one entry per line). Returns an error text, empty on success; a
// half that cannot be written stays due for the next pass.
std::string WriteDueTraceFiles(DebugTrace& trace, const std::filesystem::path& folder);

// The engine's own trace lines (ZDInit's steps, the render timing line) into
// this trace. User-interface thread, before the output path starts; it leaves
// the engine hook empty while the trace is off, so the render path does not
// format lines nobody keeps.
void ConnectTraceToEngine(DebugTrace& trace, Engine& engine);

}  // namespace zendari
