// The callback output path on an ALSA hardware device: an RtAudio callback
// stream in the device's own sample format (so the conversion table is what
// turns the engine's floats into it), two non-interleaved channels, the
// buffer size asked for. The engine follows the device when it cannot take
// the engine rate but takes another of the four rates; otherwise the start
// fails with a message.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CallbackPath.h"
#include "MidiDevices.h"
#include "RealtimeScope.h"

namespace zendari {

constexpr const char* alsaDriverPrefix = "ALSA: ";

struct AlsaStreamHandles;

struct AlsaCallbackOutput {
    AlsaCallbackOutput();
    ~AlsaCallbackOutput();
    AlsaCallbackOutput(const AlsaCallbackOutput&) = delete;
    AlsaCallbackOutput& operator=(const AlsaCallbackOutput&) = delete;

    CallbackPath* path = nullptr;
    MidiDevices* midi = nullptr;
    const RealtimeScope* scope = nullptr;
    int bufferFrames = 256;
    int sampleType = 0;  // the conversion-table type of the negotiated format
    std::unique_ptr<AlsaStreamHandles> stream;
};

enum class AlsaStart { started, noDevice, failed };

struct AlsaStartOutcome {
    AlsaStart result = AlsaStart::noDevice;
    std::string message;  // the fixed start message for a failure, if any
    std::string detail;
};

// "ALSA: <device>" for every ALSA device with two or more outputs.
std::vector<std::string> AlsaDriverNames();

// User-interface thread. `driverName` is one of AlsaDriverNames().
AlsaStartOutcome StartAlsaOutput(AlsaCallbackOutput& alsa, const std::string& driverName);
void StopAlsaOutput(AlsaCallbackOutput& alsa);

// The conversion-table type for one RtAudio sample format (0 when it has
// none); `format` is an RtAudio format bit.
int SampleTypeOfFormat(unsigned long format);

}  // namespace zendari
