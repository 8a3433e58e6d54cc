// Per-part MIDI message handling. Controller values become targets in 0..1
// (plus 1e-7), pitch bend a target from -1 to just under +1; the control tick
// smooths them into the working slots. Audio thread unless noted.
#include "PartEvents.h"

#include <algorithm>
#include <cmath>

#include "ClockSync.h"
#include "NoteHandling.h"
#include "SlotIds.h"

namespace zendari {

namespace {

// Turns one MIDI message for one part into engine state. PartEvent splits on the status byte:
// system messages go to the clock sync, notes to NoteOn and NoteOff, aftertouch straight into the
// voices, controllers and pitch bend into the part's targets. Bank select only leaves a value in
// pendingBank, which a later program change packs into its request word. Requests and activity
// flags reach other threads through atomics that the two Take functions empty as they read.
constexpr int numAssignableControllers = 4;  // A..D
constexpr float controllerOffset = 0.0000001f;

void RaiseActivity(ControlState& c, int channel) {
    c.midiActivity[channel].store(1, std::memory_order_relaxed);
}

// The target slot a controller drives: the assignable numbers A-D first, so
// assigning A to 1 takes the mod wheel's messages away from slot 56.
int ControllerSlot(const Engine& e, int controller) {
    // The scan runs from A upward, so when two letters hold the same number only the lower one
    // receives the controller.
    for (int i = 0; i < numAssignableControllers; ++i)
        if (e.globals.I(globalControllerA + i) == controller) return slotControllerA + i;
    return controller == ccModWheel ? slotModWheel : -1;
}

// Aftertouch of every voice of the part, or of those playing `key` (>= 0).
void SetAftertouch(Engine& e, int part, int key, int value) {
    for (int v = 0; v < numVoices; ++v) {
        VoiceControl& ctl = e.voiceControl[v];
        if (e.voicePart.I(v) != part || (key >= 0 && ctl.I(vc::note) != key)) continue;
        ctl[vc::aftertouch] = static_cast<float>(value) / 127.0f;
    }
}

// Centre (lsb 0, msb 64) gives 2 * 0.5 - 1 plus twice the offset, about 2e-7; the top (127, 127)
// gives about 0.99988.
float PitchBendValue(int lsb, int msb) {
    return 2.0f * (static_cast<float>(msb) / 128.0f + static_cast<float>(lsb) / 16384.0f +
                   controllerOffset) -
           1.0f;
}

// Registered parameter 0 (pitch-bend sensitivity) through data entry:
// controller 6 gives the semitones, 38 the cents. The selection (101, 100) is
// per channel; 127/127 selects nothing.
void DataEntry(Synth& s, int part, int channel, int controller, int value) {
    const RpnSelection rpn = s.control.rpn[channel];
    if (rpn.msb != 0 || rpn.lsb != 0) return;
    PartSlotArray& slots = s.engine.partSlots[part];
    float range = static_cast<float>(value);  // a new coarse value clears the cents
    if (controller == ccDataEntryFine)
        range = std::floor(slots.F(slotPitchBendRange) * 192.0f + 0.001f) +
                static_cast<float>(std::min(value, 99)) / 100.0f;
    slots.SetF(slotPitchBendRange, range / 192.0f);
}

// Reset all controllers as General MIDI defines it: bend to the centre, mod
// wheel, aftertouch and the pedal up, no registered parameter selected; the
// assignable controllers that carry the mod wheel or the pedals go to zero,
// expression (11) to full. Volume, pan, the bend range and the program stay.
void ResetControllers(Synth& s, int part, int channel) {
    PartSlotArray& t = s.engine.partTargets[part];
    t.SetF(slotModWheel, controllerOffset);
    t.SetF(slotPitchBend, PitchBendValue(0, 64));
    for (int i = 0; i < numAssignableControllers; ++i) {
        const int number = s.engine.globals.I(globalControllerA + i);
        if (number == ccModWheel || (number >= ccSustain && number <= ccLastPedal))
            t.SetF(slotControllerA + i, controllerOffset);
        else if (number == ccExpression)
            t.SetF(slotControllerA + i, 1.0f + controllerOffset);
    }
    SetAftertouch(s.engine, part, -1, 0);
    s.control.sustain[part] = 0;
    ReleaseSustainedVoices(s, part);
    s.control.rpn[channel] = RpnSelection{};
}

void Controller(Synth& s, int part, uint8_t status, int controller, int value) {
    const int channel = status & 0x0F;
    if (controller == ccBankSelect) {
        s.control.pendingBank.store(value, std::memory_order_relaxed);
        return;
    }
    if (controller >= ccFirstChannelMode) {
        if (controller == ccAllNotesOff) ReleaseAllVoices(s);
        return;
    }
    if (controller == ccRpnMsb) s.control.rpn[channel].msb = static_cast<uint8_t>(value);
    if (controller == ccRpnLsb) s.control.rpn[channel].lsb = static_cast<uint8_t>(value);
    if (controller == ccDataEntry || controller == ccDataEntryFine)
        DataEntry(s, part, channel, controller, value);
    if (const int slot = ControllerSlot(s.engine, controller); slot >= 0)
        s.engine.partTargets[part].SetF(slot,
                                        static_cast<float>(value) / 127.0f + controllerOffset);
    if (controller == ccSustain) {
        const bool down = value >= 64;
        s.control.sustain[part] = down ? 1 : 0;
        if (!down) ReleaseSustainedVoices(s, part);
    }
    if (controller == ccResetAllControllers) ResetControllers(s, part, channel);
    const ControllerLearnHook& learn = s.control.controllerLearn;
    if (learn.handle) learn.handle(learn.context, part, status, controller, value);
}

// System messages, handled once: the real-time clock, start, continue and
// stop go to the clock sync; every other system message is ignored.
void SystemEvent(Synth& s, uint8_t status, uint32_t timeStamp) {
    switch (status) {
        case midiClock:
            return ClockTick(s, timeStamp);
        case midiStart:
            return ClockStart(s);
        case midiContinue:
            return ClockContinue(s);
        case midiStop:
            return ClockStop(s);
        default:
            return;
    }
}

}  // namespace

// MIDI channel 10 carries the drums by General MIDI convention; a program
// change there picks a drum kit in other instruments and would put a melodic
// program on the drum parts here, so the drum parts keep their programs.
constexpr int percussionChannel = 9;

void PartEvent(Synth& s, int part, uint8_t status, int data1, int data2, uint32_t timeStamp) {
    if (status >= midiSystem) {
        SystemEvent(s, status, timeStamp);
        return;
    }
    Engine& e = s.engine;
    const int channel = status & 0x0F;
    switch (status & 0xF0) {
        case midiNoteOff:
            RaiseActivity(s.control, channel);
            NoteOff(s, part, data1, data2);
            break;
        case midiNoteOn:
            RaiseActivity(s.control, channel);
            if (data2 > 0)
                NoteOn(s, part, data1, data2);
            else
                NoteOff(s, part, data1, 0);
            break;
        case midiPolyAftertouch:
            SetAftertouch(e, part, data1, data2);
            break;
        case midiController:
            RaiseActivity(s.control, channel);
            Controller(s, part, status, data1, data2);
            break;
        case midiProgramChange:
            RaiseActivity(s.control, channel);
            if (channel != percussionChannel)
                PostProgramRequest(s.control, part,
                                   s.control.pendingBank.load(std::memory_order_relaxed), data1);
            break;
        case midiChannelAftertouch:
            SetAftertouch(e, part, -1, data1);
            break;
        case midiPitchBend:
            RaiseActivity(s.control, channel);
            e.partTargets[part].SetF(slotPitchBend, PitchBendValue(data1, data2));
            break;
        default:
            break;
    }
}

uint16_t TakeMidiActivity(ControlState& c) {
    uint16_t flags = 0;
    for (int channel = 0; channel < midiChannels; ++channel)
        if (c.midiActivity[channel].exchange(0, std::memory_order_relaxed) != 0)
            flags |= static_cast<uint16_t>(1u << channel);
    return flags;
}

}  // namespace zendari
