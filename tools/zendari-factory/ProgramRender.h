// Playing one program on a few notes, the way the bank tests and the
// audition mode hear it: a fresh instrument whose part 1 holds the program
// (its voice count raised so a chord fits), every other setting at its
// default (no reverb, no chorus), the notes sent through the event queue
// like MIDI input. User-interface thread (it also renders).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "EngineTables.h"
#include "MidiFileReader.h"
#include "ProgramStore.h"
#include "SoundData.h"
#include "Synth.h"

namespace zendari::factory {

struct NotePlay {
    int key = 60;
    int velocity = 100;
    double startSeconds = 0.0;
    double durationSeconds = 0.5;
};

struct RenderedSound {
    int rate = 0;
    std::vector<float> left, right;
    std::vector<float> Mono() const;
};

constexpr int auditionVoices = 8;

RenderedSound RenderProgram(const ProgramRecord& record, const AxisLabels& labels,
                            std::span<const NotePlay> notes, double seconds, int rate,
                            EngineTables* tables = nullptr);

// Renders `seconds` of the synthesizer at its rate, the messages pushed into
// its event queue as a MIDI input would deliver them (the offline renderer's
// segment loop, into memory).
// With `programs` the render carries the MIDI program changes out as it goes
// (its own monitor); what they have to say is added to `told`.
RenderedSound RenderMessages(Synth& synth, std::span<const MidiEvent> messages, double seconds,
                             ProgramStore* programs = nullptr,
                             std::vector<std::string>* told = nullptr);

}  // namespace zendari::factory
