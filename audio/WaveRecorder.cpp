// WAV recorder: staging halves, flushing and the final write at stop.
#include "WaveRecorder.h"

#include <algorithm>
#include <bit>
#include <system_error>
#include <thread>

namespace zendari {

namespace {

// Records rendered audio to disk without making the audio thread wait for the file. That thread
// copies blocks into a two-half staging buffer and flags each half it completes; the monitor
// thread takes the flag and writes the half. Stopping first shuts out the audio thread, then
// writes the remainder and closes the file. A mutex serialises the calls that touch the file,
// while atomics alone link them to the audio thread.
constexpr uint32_t frameBytes = 4;
// The largest data chunk whose RIFF size still fits in 32 bits, in whole frames.
constexpr uint32_t maxDataBytes = (0xFFFFFFFFu - (wave::headerBytes - 8)) / frameBytes * frameBytes;

// The staging values go to the file as they lie in memory.
static_assert(std::endian::native == std::endian::little);

std::string ErrorText(const std::string& what, const std::string& path, int code) {
    return "cannot " + what + " " + path + ": " + std::generic_category().message(code);
}

// Copies values from `source` to the staging buffer at the write position
// until all are stored or the end is reached; raises the half flags as the
// position passes 32,768 and 65,536. Returns the values stored.
int CopyUntilEnd(WaveRecorder& r, const int16_t* source, int values) {
    const int before = r.writePosition;
    const int n = std::min(values, stagingValues - before);
    for (int half = 0; half < 2; ++half) {
        const int start = half * stagingHalfValues;
        // Entering a half takes back its written flag. From position 32,000, a block of 1,000
        // values ends at 33,000 and passes 32,768, so the second half's flag is cleared. The
        // result is not tested, so the copy never waits.
        if (before <= start && start < before + n)
            r.halfWritten[half].exchange(false, std::memory_order_acquire);
    }
    std::copy_n(source, n, r.staging.begin() + before);
    r.writePosition = before + n;
    // Testing the old position as well raises the flag only on the crossing, not for each later
    // block. The release store follows the copy, so the thread that takes the flag sees the
    // values.
    if (before < stagingHalfValues && r.writePosition >= stagingHalfValues)
        r.firstHalfReady.store(true, std::memory_order_release);
    if (r.writePosition == stagingValues) {
        r.secondHalfReady.store(true, std::memory_order_release);
        r.writePosition = 0;
    }
    return n;
}

// Writes staged values [first, first + count) unless an earlier write failed.
std::string WriteValues(WaveRecorder& r, int first, int count) {
    // After the first failure nothing more is written, so the file holds one unbroken run from the
    // start. The empty result keeps the error from being reported twice.
    if (!r.writeError.empty() || count <= 0) return {};
    // The sum is made in 64 bits because it could wrap in 32. A block that would pass the limit is
    // refused whole.
    if (static_cast<uint64_t>(r.totalBytes) + 2u * static_cast<uint32_t>(count) > maxDataBytes) {
        r.writeError = "cannot write " + r.path + ": a WAV file holds at most 4 GiB";
        return r.writeError;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(r.staging.data() + first);
    int code = 0;
    // The bytes taken are counted even when the write fails partway, so the total matches the
    // file.
    r.totalBytes += wave::WriteDataBytes(r.file, bytes, static_cast<uint32_t>(count) * 2, code);
    if (code == 0) return {};
    r.writeError = ErrorText("write", r.path, code);
    return r.writeError;
}

std::string WriteHalfIfReady(WaveRecorder& r, std::atomic<bool>& ready, int first) {
    // Taking the flag and clearing it in one step means a completed half is written once.
    if (!ready.exchange(false, std::memory_order_acquire)) return {};
    std::string error = WriteValues(r, first, stagingHalfValues);
    // Raised even if the write failed, since the half is free for refilling either way.
    r.halfWritten[first / stagingHalfValues].store(true, std::memory_order_release);
    return error;
}

void AppendHook(void* context, const int16_t* frames, int frameCount) {
    AppendFrames(*static_cast<WaveRecorder*>(context), frames, frameCount);
}

}  // namespace

bool StartRecording(WaveRecorder& r, const std::string& path, int sampleRate, std::string& error) {
    std::lock_guard lock(r.fileMutex);
    if (r.recording.load(std::memory_order_relaxed)) {
        error = "a recording is already running";
        return false;
    }
    if (path.empty() || path.size() > maxRecordingPathChars) {
        error = "cannot record to a path of " + std::to_string(path.size()) +
                " characters (1 to 511 are allowed)";
        return false;
    }
    r.format = wave::PcmFormat{};
    r.format.samplesPerSecond = static_cast<uint32_t>(sampleRate);
    r.format.averageBytesPerSecond = static_cast<uint32_t>(sampleRate) * frameBytes;
    int code = wave::CreateWaveFile(r.file, path.c_str(), r.format);
    if (code == 0) code = wave::BeginDataChunk(r.file);
    if (code != 0) {
        error = ErrorText("record to", path, code);
        return false;
    }
    r.path = path;  // the last recording that started
    r.totalBytes = 0;
    r.writePosition = 0;
    r.firstHalfReady.store(false, std::memory_order_relaxed);
    r.secondHalfReady.store(false, std::memory_order_relaxed);
    r.writeError.clear();
    r.framesTaken.store(0, std::memory_order_relaxed);
    // Set last: once the audio thread sees it, it uses the position and flags reset above.
    r.recording.store(true, std::memory_order_seq_cst);
    return true;
}

void AppendFrames(WaveRecorder& r, const int16_t* frames, int frameCount) {
    // Announced before the recording flag is read, while StopRecording clears that flag before it
    // reads this one. With sequentially consistent order at least one side sees the other: the
    // copy is skipped, or the stop waits for it.
    r.appending.store(1, std::memory_order_seq_cst);
    if (r.recording.load(std::memory_order_seq_cst) && frameCount > 0) {
        const int values = 2 * frameCount;
        const int stored = CopyUntilEnd(r, frames, values);
        // The rest wraps to the start: at position 65,000, 1,000 values split into 536 and 464.
        // Two copies are enough for blocks of up to 32,768 frames.
        if (stored < values) CopyUntilEnd(r, frames + stored, values - stored);
        // The audio thread is the only writer while recording.
        r.framesTaken.store(
            r.framesTaken.load(std::memory_order_relaxed) + static_cast<uint64_t>(frameCount),
            std::memory_order_relaxed);
    }
    // The release store makes the copied values and the new position visible to the stopping
    // thread.
    r.appending.store(0, std::memory_order_release);
}

std::string FlushFullHalves(WaveRecorder& r) {
    std::lock_guard lock(r.fileMutex);
    if (!r.recording.load(std::memory_order_relaxed)) return {};
    std::string error = WriteHalfIfReady(r, r.firstHalfReady, 0);
    const std::string second = WriteHalfIfReady(r, r.secondHalfReady, stagingHalfValues);
    // At most one of the two texts is filled, because a failure in the first half makes the second
    // write return empty.
    return error.empty() ? second : error;
}

std::string StopRecording(WaveRecorder& r) {
    std::lock_guard lock(r.fileMutex);
    if (!r.recording.load(std::memory_order_relaxed)) return {};
    r.recording.store(false, std::memory_order_seq_cst);
    while (r.appending.load(std::memory_order_seq_cst) != 0) std::this_thread::yield();

    // The completed half that waits (it was rendered before the current
    // one), then the part of the current half rendered so far.
    const bool inFirst = r.writePosition < stagingHalfValues;
    if (inFirst)
        WriteHalfIfReady(r, r.secondHalfReady, stagingHalfValues);
    else
        WriteHalfIfReady(r, r.firstHalfReady, 0);
    const int currentStart = inFirst ? 0 : stagingHalfValues;
    // At position 40,000 this writes the 7,232 values from 32,768 on. Exactly at the start of a
    // half the count is 0 and nothing is written.
    WriteValues(r, currentStart, r.writePosition - currentStart);
    r.firstHalfReady.store(false, std::memory_order_relaxed);
    r.secondHalfReady.store(false, std::memory_order_relaxed);

    // A failed write can end inside a frame: 1,003 bytes taken become 1,000, which is 500 values
    // over both channels.
    const uint32_t dataBytes = r.totalBytes - r.totalBytes % frameBytes;
    const int code = wave::CloseWaveFile(r.file, dataBytes, dataBytes / 2);
    // An earlier write error is kept, as it came first.
    if (code != 0 && r.writeError.empty()) r.writeError = ErrorText("finish", r.path, code);
    return r.writeError;
}

// Turns false as soon as stopping begins, before the file is closed.
bool IsRecording(const WaveRecorder& r) {
    return r.recording.load(std::memory_order_relaxed);
}

// Counts frames handed over, not bytes on disk, so it keeps rising after a write error. 441,000
// frames at 44,100 Hz give 10 seconds.
double RecordedSeconds(const WaveRecorder& r) {
    const double rate = static_cast<double>(r.format.samplesPerSecond);
    const auto frames = static_cast<double>(r.framesTaken.load(std::memory_order_relaxed));
    return rate > 0.0 ? frames / rate : 0.0;
}

// The engine keeps a pointer to the recorder, which must therefore outlive rendering. Between
// recordings the hook still runs but copies nothing.
void ConnectRecorder(WaveRecorder& r, Engine& engine) {
    engine.recorder = RecorderHook{AppendHook, &r};
}

}  // namespace zendari
