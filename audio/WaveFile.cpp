// WAV file writer: header layout, little-endian sample conversion in pieces,
// and the size patches at close.
#include "WaveFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <system_error>
#include <vector>

namespace zendari {

namespace {

// Turns frames of samples into a stereo WAV file through C stdio. Creation writes a header whose
// sizes are not yet known, each append checks format and room before converting its frames to
// little-endian bytes, and closing goes back to fill in the sizes. The calls share one WaveFile,
// whose dataBytes count drives both the size limit and the final patches, so the order is create,
// append any number of times, close. The offset helpers and the header builder describe the same
// layout and must change together.
constexpr uint16_t formatTagPcm = 1;
constexpr uint16_t formatTagFloat = 3;
constexpr uint16_t channels = 2;
constexpr uint32_t factPlaceholder = 0xFFFFFFFF;
constexpr uint32_t pcmFormatBytes = 16;    // the PCM format record
constexpr uint32_t floatFormatBytes = 18;  // the same plus a zero extra-size word
constexpr std::size_t riffSizeOffset = 4;
constexpr std::size_t fmtBodyOffset = 20;
constexpr std::size_t fileBufferBytes = 64 * 1024;
constexpr std::size_t pieceFrames = 1024;

uint32_t FormatBytes(WaveSampleFormat f) {
    return f == WaveSampleFormat::pcm16 ? pcmFormatBytes : floatFormatBytes;
}

// Offsets after the "fmt " body: "fact" id, size and value, "data" id and size.
std::size_t FactValueOffset(WaveSampleFormat f) {
    // The 8 skips the "fact" id and size. For PCM the value lies at 20 + 16 + 8 = 44, for float at
    // 46.
    return fmtBodyOffset + FormatBytes(f) + 8;
}
std::size_t DataSizeOffset(WaveSampleFormat f) {
    // The 8 skips the 4-byte "fact" value and the "data" id, which gives 52 for PCM and 54 for
    // float.
    return FactValueOffset(f) + 8;
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutId(std::vector<uint8_t>& out, const char* id) {
    out.insert(out.end(), id, id + 4);
}

// The order of these calls fixes the offsets that CloseWaveFile patches, so a field added or moved
// here needs the same change in FactValueOffset or DataSizeOffset.
std::vector<uint8_t> HeaderBytes(int sampleRate, WaveSampleFormat f) {
    const uint32_t frameBytes = WaveFrameBytes(f);
    const auto rate = static_cast<uint32_t>(sampleRate);
    std::vector<uint8_t> h;
    PutId(h, "RIFF");
    Put32(h, 0);
    PutId(h, "WAVE");
    PutId(h, "fmt ");
    Put32(h, FormatBytes(f));
    Put16(h, f == WaveSampleFormat::pcm16 ? formatTagPcm : formatTagFloat);
    Put16(h, channels);
    Put32(h, rate);
    Put32(h, rate * frameBytes);
    Put16(h, frameBytes);
    // Bits per sample of one channel: 8 * 4 / 2 = 16 for PCM and 8 * 8 / 2 = 32 for float.
    Put16(h, 8 * frameBytes / channels);
    if (f == WaveSampleFormat::float32) Put16(h, 0);
    PutId(h, "fact");
    Put32(h, 4);
    Put32(h, factPlaceholder);
    PutId(h, "data");
    Put32(h, 0);
    return h;
}

std::string ErrnoText() {
    return std::generic_category().message(errno);
}

// Reads errno, so it must run before any other library call, such as fclose, can change it.
WaveStatus Failure(const WaveFile& w, const std::string& what) {
    return {"cannot " + what + " " + w.path + ": " + ErrnoText()};
}

WaveStatus CheckWrite(WaveFile& w, WaveSampleFormat expected, std::size_t frames) {
    if (!w.file) return {"no WAV file is open"};
    if (w.format != expected) return {"sample format does not match " + w.path};
    const uint64_t framesHeld = w.dataBytes / WaveFrameBytes(w.format);
    // Subtracting the frames held avoids the overflow that adding a huge `frames` could cause. The
    // difference cannot wrap, because the frames held never exceed the maximum.
    if (frames > MaxWaveFrames(w.format) - framesHeld)
        return {"cannot write " + w.path + ": the file would exceed the 4 GiB RIFF limit"};
    return {};
}

WaveStatus WriteBytes(WaveFile& w, const uint8_t* bytes, std::size_t count) {
    errno = 0;
    const std::size_t taken = std::fwrite(bytes, 1, count, w.file.get());
    // Bytes taken count even when the write falls short, so the sizes patched at close include
    // them.
    w.dataBytes += static_cast<uint32_t>(taken);
    if (taken != count) return Failure(w, "write");
    return {};
}

// Writes `frames` frames produced by `fill(frame, bytes)` (frameBytes each),
// converted in pieces on the stack.
template <typename Fill>
WaveStatus WritePieces(WaveFile& w, std::size_t frames, Fill&& fill) {
    constexpr std::size_t maxFrameBytes = 8;
    // Sized for the larger float frame: 1024 * 8 = 8192 bytes, of which PCM uses half. A call with
    // 2500 frames goes out as pieces of 1024, 1024 and 452.
    std::array<uint8_t, pieceFrames * maxFrameBytes> piece;
    const std::size_t frameBytes = WaveFrameBytes(w.format);
    for (std::size_t done = 0; done < frames;) {
        const std::size_t n = std::min(pieceFrames, frames - done);
        for (std::size_t i = 0; i < n; ++i) fill(done + i, piece.data() + i * frameBytes);
        if (WaveStatus s = WriteBytes(w, piece.data(), n * frameBytes); !s.Ok()) return s;
        done += n;
    }
    return {};
}

void Store16(uint8_t* out, int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    out[0] = static_cast<uint8_t>(u);
    out[1] = static_cast<uint8_t>(u >> 8);
}

void Store32(uint8_t* out, uint32_t u) {
    // Shifting puts the low byte first whatever the byte order of the machine.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(u >> (8 * i));
}

// Leaves the file position just after the patched value, so no samples may be appended afterwards.
bool Patch32(std::FILE* f, std::size_t offset, uint32_t value) {
    uint8_t bytes[4];
    Store32(bytes, value);
    return std::fseek(f, static_cast<long>(offset), SEEK_SET) == 0 &&
           std::fwrite(bytes, 1, 4, f) == 4;
}

}  // namespace

std::size_t WaveHeaderBytes(WaveSampleFormat f) {
    return DataSizeOffset(f) + 4;
}

uint32_t WaveFrameBytes(WaveSampleFormat f) {
    return f == WaveSampleFormat::pcm16 ? 2 * sizeof(int16_t) : 2 * sizeof(float);
}

uint64_t MaxWaveFrames(WaveSampleFormat f) {
    // The RIFF size (everything after its own 8 bytes) must fit in 32 bits.
    const uint64_t maxData = uint64_t{0xFFFFFFFF} - (WaveHeaderBytes(f) - 8);
    // Division rounds down to whole frames. For PCM, 4294967295 - 48 leaves 4294967247 bytes,
    // which is 1073741811 frames.
    return maxData / WaveFrameBytes(f);
}

WaveStatus CreateWaveFile(WaveFile& w, const std::string& path, int sampleRate,
                          WaveSampleFormat format) {
    // Assigning a fresh value closes a file still open in `w` without patching its sizes.
    w = WaveFile{};
    w.path = path;
    w.format = format;
    w.sampleRate = sampleRate;
    if (sampleRate <= 0) return {"cannot create " + path + ": invalid sample rate"};
    errno = 0;
    w.file.reset(std::fopen(path.c_str(), "wb"));
    if (!w.file) return Failure(w, "create");
    // The buffer has to be set after opening and before the first write to the stream.
    std::setvbuf(w.file.get(), nullptr, _IOFBF, fileBufferBytes);
    const std::vector<uint8_t> header = HeaderBytes(sampleRate, format);
    if (std::fwrite(header.data(), 1, header.size(), w.file.get()) != header.size()) {
        // The error text is built first, since closing the file may overwrite errno.
        WaveStatus s = Failure(w, "write");
        w.file.reset();
        return s;
    }
    return {};
}

WaveStatus WriteWaveFrames16(WaveFile& w, const int16_t* interleaved, std::size_t frames) {
    if (WaveStatus s = CheckWrite(w, WaveSampleFormat::pcm16, frames); !s.Ok()) return s;
    // The index passed in counts from the start of the call, not of the piece, so it addresses the
    // caller's array directly.
    return WritePieces(w, frames, [&](std::size_t i, uint8_t* out) {
        Store16(out, interleaved[2 * i]);
        Store16(out + 2, interleaved[2 * i + 1]);
    });
}

WaveStatus WriteWaveFramesFloat(WaveFile& w, const float* left, const float* right,
                                std::size_t frames) {
    if (WaveStatus s = CheckWrite(w, WaveSampleFormat::float32, frames); !s.Ok()) return s;
    return WritePieces(w, frames, [&](std::size_t i, uint8_t* out) {
        // The bits are stored unchanged: values beyond 1.0 are neither clipped nor scaled.
        Store32(out, std::bit_cast<uint32_t>(left[i]));
        Store32(out + 4, std::bit_cast<uint32_t>(right[i]));
    });
}

WaveStatus CloseWaveFile(WaveFile& w) {
    if (!w.file) return {"no WAV file is open"};
    std::FILE* f = w.file.get();
    const WaveSampleFormat format = w.format;
    const uint32_t riffSize = static_cast<uint32_t>(WaveHeaderBytes(format) - 8) + w.dataBytes;
    // Bytes per frame over channels is the size of one value. 1000 PCM frames give 4000 / 2 = 2000
    // values and a RIFF size of 48 + 4000 = 4048.
    const uint32_t sampleValues = w.dataBytes / (WaveFrameBytes(format) / channels);
    errno = 0;
    // The first flush brings out failures of buffered samples before any size is patched, and the
    // last does the same for the patches. The chain stops at the first failure, so errno still
    // belongs to it.
    const bool patched = std::fflush(f) == 0 && Patch32(f, DataSizeOffset(format), w.dataBytes) &&
                         Patch32(f, riffSizeOffset, riffSize) &&
                         Patch32(f, FactValueOffset(format), sampleValues) && std::fflush(f) == 0;
    WaveStatus status = patched ? WaveStatus{} : Failure(w, "finish");
    // release() empties the pointer so that the deleter does not close the file a second time. A
    // later CloseWaveFile then reports that no file is open.
    const bool closed = std::fclose(w.file.release()) == 0;
    if (status.Ok() && !closed) status = Failure(w, "close");
    return status;
}

}  // namespace zendari
