// Developer trace: lock-free entry ring and the two trace files.
#include "DebugTrace.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zendari {

namespace {

// Keeps trace lines in a fixed ring that threads fill without a lock, and saves the ring one half
// at a time. AddTraceLine claims an index, stores the text as atomic words and raises a flag after
// the last entry of a half; WriteDueTraceFiles takes the flag down and writes that half. Writers
// are meanwhile usually busy in the other half, though nothing holds them back from coming round.
// Lines from the engine's hook enter through the same AddTraceLine.
constexpr std::array<const char*, 2> traceFileNames = {"Debug1.txt", "Debug2.txt"};

// Claims the next entry index; the index wraps at 2,000 without a lock.
uint32_t ClaimEntry(DebugTrace& t) {
    uint32_t index = t.nextEntry.load(std::memory_order_relaxed);
    // A failed exchange reloads index with the current value, so the loop needs no body. Claiming
    // 1999 sets the next entry to 0.
    while (!t.nextEntry.compare_exchange_weak(index, (index + 1) % traceEntryCount,
                                              std::memory_order_relaxed)) {
    }
    return index;
}

void StoreText(TraceEntry& entry, std::string_view line) {
    // The buffer starts as zeros and takes at most 39 of its 40 bytes, so the text stays
    // terminated and a short line wipes out the rest of a longer old one.
    std::array<char, 40> text{};
    const std::size_t length = std::min<std::size_t>(line.size(), traceEntryChars);
    std::memcpy(text.data(), line.data(), length);
    for (std::size_t w = 0; w < entry.words.size(); ++w) {
        uint64_t word = 0;
        std::memcpy(&word, text.data() + 8 * w, 8);
        entry.words[w].store(word, std::memory_order_relaxed);
    }
}

void WriteLineHook(void* context, const char* line) {
    AddTraceLine(*static_cast<DebugTrace*>(context), line);
}

bool WriteHalf(const DebugTrace& t, int half, const std::filesystem::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    bool ok = true;
    // Half 0 covers entries 0 to 999, half 1 entries 1000 to 1999.
    for (int i = half * traceHalfEntries; i < (half + 1) * traceHalfEntries; ++i) {
        const std::string text = TraceEntryText(t, i);
        ok = ok && std::fprintf(f, "%s\n", text.c_str()) >= 0;
    }
    // The file is closed even after a failed print, and the result of closing counts too, as
    // buffered text may fail only when it is flushed.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

void SetTraceEnabled(DebugTrace& t, bool on) {
    t.enabled.store(on, std::memory_order_relaxed);
}

void AddTraceLine(DebugTrace& t, std::string_view line) {
    if (!t.enabled.load(std::memory_order_relaxed)) return;
    const uint32_t index = ClaimEntry(t);
    StoreText(t.entries[index], line);
    // Raised after the text is stored, with release order, so the thread that takes the flag sees
    // this entry. Entries claimed earlier by other threads may still be on their way.
    if (index == traceHalfEntries - 1) t.halfDue[0].store(true, std::memory_order_release);
    if (index == traceEntryCount - 1) t.halfDue[1].store(true, std::memory_order_release);
}

std::string TraceEntryText(const DebugTrace& t, int index) {
    std::array<char, 40> text{};
    const TraceEntry& entry = t.entries[static_cast<std::size_t>(index)];
    for (std::size_t w = 0; w < entry.words.size(); ++w) {
        const uint64_t word = entry.words[w].load(std::memory_order_relaxed);
        std::memcpy(text.data() + 8 * w, &word, 8);
    }
    // The words are loaded one by one while a writer may be changing them; the forced zero ends
    // the string whatever mixture was read.
    text.back() = '\0';
    return text.data();
}

std::string WriteDueTraceFiles(DebugTrace& t, const std::filesystem::path& folder) {
    std::string error;
    for (int half = 0; half < 2; ++half) {
        // The flag is taken down before writing, so a half that fills again meanwhile is marked
        // due once more.
        if (!t.halfDue[half].exchange(false, std::memory_order_acquire)) continue;
        const std::filesystem::path path = folder / traceFileNames[half];
        if (!WriteHalf(t, half, path)) {
            t.halfDue[half].store(true, std::memory_order_relaxed);
            error = "cannot write " + path.string();
        }
    }
    return error;
}

void ConnectTraceToEngine(DebugTrace& t, Engine& e) {
    // The setting is read once, here: if the trace is turned on later, this must be called again
    // before engine lines arrive. The hook keeps a pointer to the trace, which must outlive its
    // use.
    e.debugLog = t.enabled.load(std::memory_order_relaxed) ? DebugLogHook{WriteLineHook, &t}
                                                           : DebugLogHook{};
}

}  // namespace zendari
