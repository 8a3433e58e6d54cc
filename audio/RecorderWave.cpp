// Recorder's WAV writer on a plain file descriptor.
#include "RecorderWave.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace zendari::wave {

namespace {

// Writes a WAV file front to back and completes it at the end. CreateWaveFile puts down 48 header
// bytes, BeginDataChunk the last 8, and WriteDataBytes appends samples while counting them.
// CloseWaveFile then goes back for the sizes that were unknown until then. The first three write
// at the file's current position, so they must be called in that order.
constexpr uint32_t pcmFormatBytes = 16;
constexpr uint32_t factPlaceholder = 0xFFFFFFFF;
// The RIFF part takes 12 bytes, fmt 24 and fact 12, which puts the fact value at 44 and the data
// size at 52. A change to the header layout must be carried over to these offsets and to
// headerBytes.
constexpr off_t riffSizeOffset = 4;
constexpr off_t factValueOffset = 44;
constexpr off_t dataSizeOffset = 52;

void Put16(uint8_t* out, uint32_t v) {
    out[0] = static_cast<uint8_t>(v);
    out[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out + 2, v >> 16);
}

void PutId(uint8_t* out, const char* id) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(id[i]);
}

// Writes all of `count` bytes; returns the bytes taken and sets `error`.
uint32_t WriteAll(int fd, const uint8_t* bytes, uint32_t count, int& error) {
    uint32_t done = 0;
    error = 0;
    while (done < count) {
        const ssize_t n = ::write(fd, bytes + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        // A return of 0 counts as EIO, since retrying it could loop forever. If 3000 of 4096 bytes
        // went out before the disk filled, the result is 3000 with ENOSPC.
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<uint32_t>(n);
    }
    return done;
}

int Patch32(int fd, off_t offset, uint32_t value) {
    uint8_t bytes[4];
    Put32(bytes, value);
    return ::pwrite(fd, bytes, 4, offset) == 4 ? 0 : (errno ? errno : EIO);
}

}  // namespace

int CreateWaveFile(WaveOutput& out, const char* path, const PcmFormat& f) {
    out = WaveOutput{};
    out.fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out.fd < 0) return errno;
    std::array<uint8_t, 48> h{};
    PutId(&h[0], "RIFF");
    Put32(&h[4], 0);
    PutId(&h[8], "WAVE");
    PutId(&h[12], "fmt ");
    Put32(&h[16], pcmFormatBytes);
    Put16(&h[20], f.formatTag);
    Put16(&h[22], f.channels);
    Put32(&h[24], f.samplesPerSecond);
    Put32(&h[28], f.averageBytesPerSecond);
    Put16(&h[32], f.blockAlign);
    Put16(&h[34], f.bitsPerSample);
    PutId(&h[36], "fact");
    Put32(&h[40], 4);
    Put32(&h[44], factPlaceholder);
    int error = 0;
    WriteAll(out.fd, h.data(), h.size(), error);
    if (error != 0) {
        ::close(out.fd);
        out.fd = -1;
    }
    return error;
}

int BeginDataChunk(WaveOutput& out) {
    std::array<uint8_t, 8> h{};
    PutId(&h[0], "data");
    Put32(&h[4], 0);
    int error = 0;
    WriteAll(out.fd, h.data(), h.size(), error);
    if (error != 0) {
        ::close(out.fd);
        out.fd = -1;
    }
    return error;
}

uint32_t WriteDataBytes(WaveOutput& out, const uint8_t* bytes, uint32_t count, int& error) {
    const uint32_t taken = WriteAll(out.fd, bytes, count, error);
    // Counts the bytes of a failed write too, so the total matches the file.
    out.dataBytes += taken;
    return taken;
}

int CloseWaveFile(WaveOutput& out, uint32_t dataBytes, uint32_t sampleCount) {
    int error = 0;
    // With 4000 data bytes the file is cut to 4056 and the RIFF size becomes 4048, as it excludes
    // its own 8-byte id and size. The patches run even after a failed cut, and the first error is
    // the one returned.
    if (::ftruncate(out.fd, static_cast<off_t>(headerBytes + dataBytes)) != 0) error = errno;
    const int patches[3] = {Patch32(out.fd, dataSizeOffset, dataBytes),
                            Patch32(out.fd, riffSizeOffset, headerBytes - 8 + dataBytes),
                            Patch32(out.fd, factValueOffset, sampleCount)};
    for (int e : patches)
        if (error == 0) error = e;
    if (::close(out.fd) != 0 && error == 0) error = errno;
    out.fd = -1;
    return error;
}

}  // namespace zendari::wave
