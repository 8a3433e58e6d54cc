// ALSA callback stream of the callback path (RtAudio).
#include "AlsaCallbackOutput.h"

#include <rtaudio/RtAudio.h>

#include <algorithm>
#include <array>
#include <optional>

#include "EngineSetup.h"
#include "LibraryMessages.h"
#include "SampleConversion.h"

namespace zendari {

// Plays the engine on an ALSA device through an RtAudio callback stream. StartAlsaOutput finds the
// device by its prefixed name, settles a rate and a sample format with it, brings the synth and
// the callback path to that rate, and then opens and starts the stream. From there RtAudio calls
// Callback with the AlsaCallbackOutput as its user pointer, and each call reads the path and the
// sample type that the start stored. StopAlsaOutput undoes this; it runs before a new start and
// from the destructor. An empty `audio` pointer means that no stream is held.
struct AlsaStreamHandles {
    std::unique_ptr<RtAudio> audio;
};

namespace {

struct FormatChoice {
    RtAudioFormat format;
    int sampleType;
};

// Preferred order: the engine's own floats first.
constexpr std::array<FormatChoice, 5> formatChoices = {{
    {RTAUDIO_FLOAT32, ASIOSTFloat32LSB},
    {RTAUDIO_SINT32, ASIOSTInt32LSB},
    {RTAUDIO_SINT24, ASIOSTInt24LSB},
    {RTAUDIO_SINT16, ASIOSTInt16LSB},
    {RTAUDIO_FLOAT64, ASIOSTFloat64LSB},
}};
// Tried in this order when the device refuses the engine's rate, so the highest rate it takes
// wins.
constexpr std::array<int, 4> engineRates = {48000, 44100, 32000, 22050};

// RtAudio hands over one block of memory with the whole left channel first and the right one
// behind it. With 256 frames of a two-byte type, the right channel starts 512 bytes in.
int Callback(void* output, void*, unsigned int frames, double, RtAudioStreamStatus, void* user) {
    AlsaCallbackOutput& a = *static_cast<AlsaCallbackOutput*>(user);
    const RealtimeScopeGuard guard(a.scope);
    auto* left = static_cast<uint8_t*>(output);
    uint8_t* right = left + static_cast<std::size_t>(frames) * AsioSampleBytes(a.sampleType);
    // Waiting MIDI input goes to the synth before the rendering, so it can already sound in this
    // buffer.
    if (a.midi) DrainMidiInputs(*a.midi, *a.path->synth);
    ProcessAsioBuffers(*a.path, left, right, static_cast<int>(frames), a.sampleType);
    // Zero tells RtAudio to keep the stream running.
    return 0;
}

std::unique_ptr<RtAudio> MakeAlsa() {
    QuietLibraryMessages();
    auto audio = std::make_unique<RtAudio>(RtAudio::LINUX_ALSA);
    audio->showWarnings(false);
    return audio;
}

bool Takes(const RtAudio::DeviceInfo& info, int rate) {
    for (unsigned r : info.sampleRates)
        if (static_cast<int>(r) == rate) return true;
    return false;
}

// The engine rate when the device takes it, else another engine rate it takes.
int ChooseRate(const RtAudio::DeviceInfo& info, int engineRate) {
    if (Takes(info, engineRate)) return engineRate;
    // With the engine at 44100 and a device that takes 48000 and 32000, this gives 48000.
    for (int rate : engineRates)
        if (Takes(info, rate)) return rate;
    return 0;
}

// Destroying the RtAudio object also closes a stream that was already opened, so this serves
// failures before and after openStream.
AlsaStartOutcome Failure(AlsaCallbackOutput& a, const char* message, std::string detail) {
    a.stream->audio.reset();
    return {AlsaStart::failed, message, std::move(detail)};
}

}  // namespace

AlsaCallbackOutput::AlsaCallbackOutput() : stream(std::make_unique<AlsaStreamHandles>()) {}
// Defined here because the header only declares AlsaStreamHandles, and deleting it needs the full
// type. The stream must end before the object goes, since Callback holds a pointer to it.
AlsaCallbackOutput::~AlsaCallbackOutput() {
    StopAlsaOutput(*this);
}

// A format outside the table, such as RTAUDIO_SINT8, gives 0.
int SampleTypeOfFormat(unsigned long format) {
    for (const FormatChoice& c : formatChoices)
        if (c.format == format) return c.sampleType;
    return 0;
}

std::vector<std::string> AlsaDriverNames() {
    std::vector<std::string> names;
    try {
        auto audio = MakeAlsa();
        const unsigned count = audio->getDeviceCount();
        for (unsigned id = 0; id < count; ++id) {
            const RtAudio::DeviceInfo info = audio->getDeviceInfo(id);
            // The other fields of an entry mean something only when the probe succeeded. Two
            // outputs are needed because the stream is opened with two channels.
            if (info.probed && info.outputChannels >= 2)
                names.push_back(alsaDriverPrefix + info.name);
        }
    } catch (const RtAudioError&) {
        // No ALSA: no drivers of this kind.
    }
    return names;
}

AlsaStartOutcome StartAlsaOutput(AlsaCallbackOutput& a, const std::string& driverName) {
    // The old stream must be gone before the fields its callback reads are changed below, and
    // before the same device is opened again.
    StopAlsaOutput(a);
    try {
        a.stream->audio = MakeAlsa();
        RtAudio& audio = *a.stream->audio;
        const unsigned count = audio.getDeviceCount();
        std::optional<unsigned> found;
        RtAudio::DeviceInfo info;
        // The loop ends at the first match, which leaves `info` describing the found device for
        // the checks that follow.
        for (unsigned id = 0; id < count && !found; ++id) {
            info = audio.getDeviceInfo(id);
            if (info.probed && alsaDriverPrefix + info.name == driverName) found = id;
        }
        if (!found) {
            a.stream->audio.reset();
            return {AlsaStart::noDevice, {}, "no ALSA device named " + driverName};
        }
        if (info.outputChannels < 2)
            return Failure(a, "failed to init ASIO driver info",
                           driverName + " has fewer than two outputs");
        Synth& synth = *a.path->synth;
        const int rate = ChooseRate(info, synth.engine.sampleRate);
        if (rate == 0)
            return Failure(a, "failed to set ASIO samplerate",
                           driverName + " takes none of 22050, 32000, 44100 and 48000 Hz");
        // nativeFormats is a bit mask, and the table's order decides. A device offering 16-bit and
        // 32-bit integers gets 32-bit.
        const auto choice = std::find_if(
            formatChoices.begin(), formatChoices.end(),
            [&](const FormatChoice& c) { return (info.nativeFormats & c.format) != 0; });
        // With no native match the stream is opened as 32-bit float and RtAudio converts.
        const FormatChoice format = choice != formatChoices.end() ? *choice : formatChoices.front();
        if (synth.engine.sampleRate != rate) SetSynthSampleRate(synth, rate);
        std::string unused;
        SetUpRateAdapter(a.path->adapter, rate, asioLargestBuffer, unused);  // no conversion
        a.path->periodMs.store(TimerPeriodForRate(rate), std::memory_order_relaxed);
        // Stored before the stream starts, because Callback sizes and converts its samples by it.
        a.sampleType = format.sampleType;
        RtAudio::StreamParameters out;
        out.deviceId = *found;
        out.nChannels = 2;
        RtAudio::StreamOptions options;
        // Callback's pointer arithmetic relies on the non-interleaved layout.
        options.flags = RTAUDIO_NONINTERLEAVED | RTAUDIO_SCHEDULE_REALTIME;
        options.streamName = "Zendari";
        auto frames = static_cast<unsigned>(std::clamp(a.bufferFrames, 1, asioLargestBuffer));
        audio.openStream(&out, nullptr, format.format, static_cast<unsigned>(rate), &frames,
                         Callback, &a, &options);
        // openStream may change `frames` to what the device grants, so the limit is checked again
        // after the clamp above.
        if (static_cast<int>(frames) > asioLargestBuffer)
            return Failure(a, "failed to create ASIO buffer", "the device buffer is too long");
        audio.startStream();
        return {AlsaStart::started, {}, {}};
    } catch (const RtAudioError& e) {
        return Failure(a, "failed to create ASIO buffer", e.getMessage());
    }
}

void StopAlsaOutput(AlsaCallbackOutput& a) {
    if (!a.stream->audio) return;
    try {
        if (a.stream->audio->isStreamRunning()) a.stream->audio->stopStream();
        if (a.stream->audio->isStreamOpen()) a.stream->audio->closeStream();
    } catch (const RtAudioError&) {
        // The device is gone already.
    }
    // Reached after an exception too, so the pointer ends up empty either way.
    a.stream->audio.reset();
}

}  // namespace zendari
