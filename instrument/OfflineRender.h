// Offline rendering: plays a list of timed MIDI short messages through a
// synthesizer faster than real time and writes the output to a WAV file. It
// renders in 256-frame segments; before each segment it pushes the events that
// fall before the segment's end (plus the look-ahead's two ticks) into the
// event queue with their times as millisecond time stamps, as a MIDI input
// would deliver them while the audio plays; the first event anchors the
// queue's time line. Program changes are carried out between segments when
// the render has a program store. The same synthesizer state and events give
// byte-identical files.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "MidiFileReader.h"
#include "ProgramStore.h"
#include "Synth.h"
#include "WaveFile.h"

namespace zendari {

constexpr int offlineSegmentFrames = 256;

struct OfflineRenderOptions {
    int sampleRate = 44100;  // 22050, 32000, 44100 or 48000
    WaveSampleFormat format = WaveSampleFormat::pcm16;
    // Length: exactly `seconds` when given, else the last event's time plus
    // `tailSeconds` (so that releases and effects can ring out).
    std::optional<double> seconds;
    double tailSeconds = 2.0;
    // Called after every segment with the frames written so far and in all.
    std::function<void(uint64_t framesDone, uint64_t framesTotal)> progress;
    // With a program store the render is its own monitor: after each segment
    // it carries out the MIDI program changes the audio thread requested (as
    // the window and zendari-live do), and the loads' waits for the audio
    // thread are rendered time, so a render stays deterministic. `tell` hears
    // what a program change has to say (an empty program, a bank file error).
    ProgramStore* programs = nullptr;
    std::function<void(const std::string& text)> tell;
};

struct OfflineRenderResult {
    std::string error;                // empty on success, otherwise one line
    uint64_t frames = 0;              // frames written to the file
    std::size_t eventsPushed = 0;     // events handed to the event queue
    std::size_t eventsDelayed = 0;    // pushed a segment late or more: the queue was full
    std::size_t eventsNotPlayed = 0;  // at or after the end of the render
    bool Ok() const { return error.empty(); }
};

// Renders into `wave`, which must be open with the options' rate and format;
// sets the synthesizer to that rate first. The caller closes the file.
OfflineRenderResult RenderOffline(Synth& synth, std::span<const MidiEvent> events,
                                  const OfflineRenderOptions& options, WaveFile& wave);

// The same render into memory: the 32-bit float frames of RenderFloat (the
// options' format is not used); `left` and `right` hold the frames rendered.
OfflineRenderResult RenderOfflineToMemory(Synth& synth, std::span<const MidiEvent> events,
                                          const OfflineRenderOptions& options,
                                          std::vector<float>& left, std::vector<float>& right);

// Creates the file at `path`, renders into it and closes it.
OfflineRenderResult RenderOfflineToFile(Synth& synth, std::span<const MidiEvent> events,
                                        const OfflineRenderOptions& options,
                                        const std::string& path);

}  // namespace zendari
