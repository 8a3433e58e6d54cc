// Test helpers for note and MIDI handling: parts set up by channel, key range
// and voice count; packed short messages; events delivered the way the control
// tick delivers them (held-key map first, then the dispatcher).
#pragma once

#include <cstdint>
#include <initializer_list>

#include "NoteHandling.h"
#include "SlotIds.h"
#include "Synth.h"
#include "VoiceAllotment.h"

namespace zendari::test {

struct PartSpec {
    int part;
    int channel;
    int voices;
    int keyLow = 0;  // both 0: range off
    int keyHigh = 0;
};

// Channel of the parts a test does not list: no test sends on it, so the
// unlisted parts (which would otherwise hear channel = part index) stay out.
constexpr int unusedChannel = 15;

// Sets up the listed parts (every other part gets 0 voices and the unused
// channel) and allots voices, as the starting configuration: the control
// state takes the owners as known, so no voice counts as moved.
inline void SetupParts(Synth& s, std::initializer_list<PartSpec> specs) {
    for (int p = 0; p < numParts; ++p) {
        s.engine.partMix[p].SetI(mixVoices, 0);
        s.engine.partMix[p].SetI(mixChannel, unusedChannel);
    }
    for (const PartSpec& spec : specs) {
        PartMix& mix = s.engine.partMix[spec.part];
        mix.SetI(mixChannel, spec.channel);
        mix.SetI(mixVoices, spec.voices);
        mix.SetI(mixKeyLow, spec.keyLow);
        mix.SetI(mixKeyHigh, spec.keyHigh);
    }
    RecomputeAllotment(s.engine);
    for (int v = 0; v < numVoices; ++v) s.control.voiceOwner[v] = s.engine.voicePart.I(v);
}

inline uint32_t ShortMessage(int status, int data1, int data2) {
    return static_cast<uint32_t>(status) | static_cast<uint32_t>(data1) << 8 |
           static_cast<uint32_t>(data2) << 16;
}
inline uint32_t NoteOnMsg(int channel, int key, int velocity) {
    return ShortMessage(0x90 | channel, key, velocity);
}
inline uint32_t NoteOffMsg(int channel, int key, int velocity = 64) {
    return ShortMessage(0x80 | channel, key, velocity);
}
inline uint32_t ControllerMsg(int channel, int controller, int value) {
    return ShortMessage(0xB0 | channel, controller, value);
}

// A due event, as the control tick's main reader hands it over.
inline void Deliver(Synth& s, uint32_t message) {
    UpdateHeldKeys(s, message);
    DispatchEvent(s, message, 0);
}

inline int Note(const Synth& s, int voice) {
    return s.engine.voiceControl[voice].I(vc::note);
}
inline int Gate(const Synth& s, int voice) {
    return s.engine.voiceControl[voice].I(vc::gate);
}
inline int Legato(const Synth& s, int voice) {
    return s.engine.voiceControl[voice].I(vc::legato);
}
inline int EnvelopeState(const Synth& s, int voice, int eg) {
    return s.engine.voiceControl[voice].I(vc::egState + vc::egWordStride * eg);
}
inline float EgTarget(const Synth& s, int voice, int eg) {
    return s.engine.voiceControl[voice][vc::egTarget + vc::egWordStride * eg];
}
inline float& EgOutput(Synth& s, int voice, int eg) {
    return s.engine.voiceControl[voice][vc::egOutput + 2 * eg];
}

inline void SetTriggerMode(Synth& s, int part, int eg, int mode) {
    s.engine.partSlots[part].SetI(slotEgTrigger + egSlotStride * eg, mode);
}

}  // namespace zendari::test
