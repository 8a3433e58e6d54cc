// The WAV recorder: captures the stereo output exactly as rendered into a
// 16-bit PCM WAV file. The audio thread only copies each rendered block into
// a staging buffer of 65,536 values in two halves; the monitor thread writes
// a half to disk when it is complete; start and stop run on the user-interface
// thread. Stopping writes what the staging buffer still holds, so the file
// ends with the last rendered frame, and its sizes and "fact" value describe
// exactly what the file holds. A disk write error is reported (once) to the
// caller; the file then keeps the frames written before it and stays valid.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "Engine.h"
#include "RecorderWave.h"

namespace zendari {

constexpr int stagingValues = 65536;
constexpr int stagingHalfValues = stagingValues / 2;
constexpr std::size_t maxRecordingPathChars = 511;

struct WaveRecorder {
    wave::PcmFormat format;
    wave::WaveOutput file;
    uint32_t totalBytes = 0;  // data bytes the file has taken since the start
    std::atomic<bool> recording{false};
    std::array<int16_t, stagingValues> staging{};
    int writePosition = 0;  // audio thread while recording
    std::atomic<bool> firstHalfReady{false};
    std::atomic<bool> secondHalfReady{false};
    // Raised by the monitor thread when it has written a half out; the audio
    // thread takes it before it fills that half again, so the filling follows
    // the writing. A half whose flag is not back in time (the monitor more
    // than a buffer late) is overwritten all the same, as the design allows.
    std::array<std::atomic<bool>, 2> halfWritten{};
    // Set by the audio thread while it copies, so that stopping can wait for
    // a copy in progress before it writes the rest of the staging buffer.
    std::atomic<int> appending{0};
    // Held by start, flush and stop: the file is never closed while a flush
    // writes to it.
    std::mutex fileMutex;
    std::string path;
    std::string writeError;  // the first disk error of this recording
    // Frames handed to the recording since its start (audio thread writes).
    std::atomic<uint64_t> framesTaken{0};
};

// User-interface thread. Creates the file with the header for `sampleRate`
// and starts taking frames; on failure returns false with a one-line error
// text and stays idle.
bool StartRecording(WaveRecorder& recorder, const std::string& path, int sampleRate,
                    std::string& error);

// Audio thread: copies interleaved frames into the staging buffer; never
// blocks, allocates or touches the file.
void AppendFrames(WaveRecorder& recorder, const int16_t* frames, int frameCount);

// Monitor thread: writes each complete half once. Returns the error text when
// a write fails (only the first time in a recording), else an empty text.
std::string FlushFullHalves(WaveRecorder& recorder);

// User-interface thread: writes what is still staged, patches the sizes and
// closes the file. Returns the recording's disk error, if any, else empty.
std::string StopRecording(WaveRecorder& recorder);

// Any thread.
bool IsRecording(const WaveRecorder& recorder);
// User-interface thread: how long the current recording (or the last one)
// runs, from the frames it has taken at its rate; 0 before the first.
double RecordedSeconds(const WaveRecorder& recorder);

// Hands every render call's output to the recorder. User-interface thread,
// before the output path starts.
void ConnectRecorder(WaveRecorder& recorder, Engine& engine);

}  // namespace zendari
