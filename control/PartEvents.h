// One part's handling of one MIDI short message: notes go to note handling;
// aftertouch, controllers (bank select, sustain, all notes off, mod wheel and
// the assignable controllers A-D, the pitch-bend range as registered
// parameter 0, reset all controllers), program-change requests and pitch bend
// are handled here, with the per-channel activity flags. System messages arrive
// once, for part 0: the real-time clock, start, continue and stop go to the
// clock sync. Controller and bend values become PartTargets 56-61.
#pragma once

#include <cstdint>
#include <optional>

#include "ProgramRequests.h"
#include "Synth.h"

namespace zendari {

// Status bytes (high nibble for channel messages, whole byte for system ones).
constexpr uint8_t midiNoteOff = 0x80;
constexpr uint8_t midiNoteOn = 0x90;
constexpr uint8_t midiPolyAftertouch = 0xA0;
constexpr uint8_t midiController = 0xB0;
constexpr uint8_t midiProgramChange = 0xC0;
constexpr uint8_t midiChannelAftertouch = 0xD0;
constexpr uint8_t midiPitchBend = 0xE0;
constexpr uint8_t midiSystem = 0xF0;
constexpr uint8_t midiClock = 0xF8;
constexpr uint8_t midiStart = 0xFA;
constexpr uint8_t midiContinue = 0xFB;
constexpr uint8_t midiStop = 0xFC;

// Controller numbers with a fixed meaning.
constexpr int ccModWheel = 1;
constexpr int ccDataEntry = 6;
constexpr int ccExpression = 11;
constexpr int ccDataEntryFine = 38;
constexpr int ccBankSelect = 32;  // least significant byte
constexpr int ccSustain = 64;
constexpr int ccLastPedal = 67;  // 64 sustain .. 67 soft
constexpr int ccRpnLsb = 100;
constexpr int ccRpnMsb = 101;
constexpr int ccResetAllControllers = 121;
constexpr int ccFirstChannelMode = 122;
constexpr int ccAllNotesOff = 123;

// A short message as the input driver packs it: status in bits 0-7, data 1 in
// 8-15, data 2 in 16-23. Data bytes are cut to 7 bits, so a malformed message
// can never index past a 128-entry table.
struct MidiMessage {
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;

    uint8_t Kind() const { return status & 0xF0; }
    int Channel() const { return status & 0x0F; }
    bool IsNote() const { return Kind() == midiNoteOff || Kind() == midiNoteOn; }
    // A note-on with velocity 0 counts as a note-off.
    bool IsNoteStart() const { return Kind() == midiNoteOn && data2 > 0; }
};

inline MidiMessage DecodeMessage(uint32_t message) {
    return {static_cast<uint8_t>(message & 0xFF), static_cast<uint8_t>((message >> 8) & 0x7F),
            static_cast<uint8_t>((message >> 16) & 0x7F)};
}

// Audio thread.
void PartEvent(Synth& synth, int part, uint8_t status, int data1, int data2, uint32_t timeStamp);

// User-interface thread: the 16 activity flags (bit c for MIDI channel c),
// cleared as they are read.
uint16_t TakeMidiActivity(ControlState& control);

}  // namespace zendari
