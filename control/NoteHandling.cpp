// Note handling and voice allocation. A part's voices are consecutive; note-on
// searches run over voices 0 .. voice limit - 1 in rotating order from the
// voice after the part's last started one, so the oldest note is stolen
// first. Releases and kills reach every voice of the part, so a voice beyond a
// lowered voice limit never keeps a stuck note. Audio thread.
#include "NoteHandling.h"

#include "ChannelParts.h"
#include "PartEvents.h"
#include "SequencerRuntime.h"
#include "SlotIds.h"
#include "VoiceReset.h"

namespace zendari {

namespace {

constexpr int numEnvelopes = 4;
constexpr int numLfos = 4;

// Envelope trigger modes (slot 191 + 7n); 3..6 are the LFO-triggered ones.
constexpr int32_t triggerKey = 0;
constexpr int32_t triggerKeyReset = 1;
constexpr int32_t triggerKeySingle = 2;

// LFO "Wave sync" (slot 216 + 4n); "Part" and "MIDI" leave the phase running.
constexpr int32_t lfoSyncRandom = 2;
constexpr int32_t lfoSyncKey = 3;

// "Key priority (monophonic only)" (slot 269); 0 is "last", the default
// branch of the searches below.
constexpr int32_t priorityLow = 1;
constexpr int32_t priorityHigh = 2;

// A key start aims the attack above 1.0 so that it is cut at 1/1.2 of its way.
constexpr float keyAttackTarget = 1.2f;
constexpr float keyReleaseTarget = 0.0000001f;
constexpr float killedLevel = 0.0000001f;
// Ticks an "Attack punch" holds the output at 1.0 after the attack.
constexpr int32_t punchTicks = 30;
// A phase of one full cycle: the first LFO step wraps and starts a cycle.
constexpr uint32_t lfoRestartPhase = phaseCycle;
// The look-ahead reader sees an event two ticks before it runs; a restart
// mark still pending on the third tick was not consumed by its note-on.
constexpr uint32_t restartMarkLifetime = 3;

int VoiceLimit(const Engine& e) {
    return e.voiceLimit.load(std::memory_order_relaxed);
}

bool IsMonophonic(const Engine& e, int part) {
    return e.partMix[part].I(mixVoices) == 1;
}

int32_t KeyPriority(const Engine& e, int part) {
    return e.partSlots[part].I(slotKeyPriority);
}

bool PhaseSyncOn(const Engine& e, int part) {
    return e.partSlots[part].F(slotPhaseSync) != 0.0f;
}

int32_t TriggerMode(const Engine& e, int part, int eg) {
    return e.partSlots[part].I(slotEgTrigger + egSlotStride * eg);
}

bool IsKeyMode(int32_t mode) {
    return mode == triggerKey || mode == triggerKeyReset || mode == triggerKeySingle;
}

bool Holds(const VoiceControl& ctl, int key) {
    return ctl.I(vc::gate) == 1 && ctl.I(vc::note) == key;
}

bool AllEnvelopesOff(const VoiceControl& ctl) {
    for (int n = 0; n < numEnvelopes; ++n)
        if (ctl.I(vc::egState + vc::egWordStride * n) != egOff) return false;
    return true;
}

// First voice of the part, in rotating order after its last started voice,
// that satisfies `accept`; -1 when none does.
template <typename Accept>
int FindInRotation(const Synth& s, int part, Accept&& accept) {
    const Engine& e = s.engine;
    const int limit = VoiceLimit(e);
    if (limit <= 0) return -1;
    const int start = s.control.lastVoice[part] + 1;
    for (int j = 0; j < limit; ++j) {
        const int voice = (start + j) % limit;
        if (e.voicePart.I(voice) == part && accept(e.voiceControl[voice])) return voice;
    }
    return -1;
}

bool PartHoldsKey(const Synth& s, int part, int key) {
    return FindInRotation(s, part, [key](const VoiceControl& ctl) { return Holds(ctl, key); }) >= 0;
}

int FirstFreeVoice(const Synth& s, int part) {
    return FindInRotation(s, part, [](const VoiceControl& ctl) { return ctl.I(vc::gate) == 0; });
}

int FirstVoice(const Synth& s, int part) {
    return FindInRotation(s, part, [](const VoiceControl&) { return true; });
}

// Whether a monophonic part with every voice busy lets `key` take over from
// the sounding note.
bool MonoTakesKey(int32_t priority, int soundingKey, int key) {
    if (priority == priorityLow) return key < soundingKey;
    if (priority == priorityHigh) return key > soundingKey;
    return true;
}

// The held key a monophonic part would fall back to, ignoring `exclude`.
std::optional<int> SearchHeldKey(const PartKeys& keys, int32_t priority, int exclude) {
    if (priority == priorityLow) {
        for (int k = 0; k < midiKeys; ++k)
            if (k != exclude && keys.state[k] == keyHeld) return k;
    } else if (priority == priorityHigh) {
        for (int k = midiKeys - 1; k >= 0; --k)
            if (k != exclude && keys.state[k] == keyHeld) return k;
    }
    return std::nullopt;
}

bool AcceptsNote(const Synth& s, int part, const MidiMessage& m) {
    const Engine& e = s.engine;
    return e.partMix[part].I(mixChannel) == m.Channel() &&
           InKeyRange(e, part, RoutingKey(s, m.Channel(), m.data1)) &&
           !IsPartSequenced(s, part);
}

void MarkRestart(Synth& s, int voice) {
    s.engine.voiceAudio[voice].resetRequest = resetRequested;
    s.control.restartMarkTick[voice] = s.engine.tickCounter.load(std::memory_order_relaxed);
}

void StartStolenOrMonoVoice(Synth& s, int part, int voice, int key, int velocity) {
    const Engine& e = s.engine;
    if (!IsMonophonic(e, part)) {
        StartVoice(s, voice, key, velocity, false);
    } else if (MonoTakesKey(KeyPriority(e, part), e.voiceControl[voice].I(vc::note), key)) {
        StartVoice(s, voice, key, velocity, true);
    } else {
        return;  // the key is only remembered in the held-key map
    }
    s.control.lastVoice[part] = voice;
}

void LookAheadNoteOn(Synth& s, int part, int key) {
    const Engine& e = s.engine;
    if (PartHoldsKey(s, part, key)) return;  // the note-on will be ignored
    const bool mono = IsMonophonic(e, part);
    if (const int free = FirstFreeVoice(s, part); free >= 0) {
        if (mono)
            PrepareVoiceRestart(s, free);
        else
            ForceVoiceRestart(s, free);
        return;
    }
    const int voice = FirstVoice(s, part);
    if (voice < 0) return;
    if (!mono) {
        ForceVoiceRestart(s, voice);
    } else if (MonoTakesKey(KeyPriority(e, part), e.voiceControl[voice].I(vc::note), key)) {
        PrepareVoiceRestart(s, voice);
    }
}

// The map is not updated yet: the released key still counts as held, so the
// fallback is searched among the other held keys.
void LookAheadNoteOff(Synth& s, int part, int key) {
    const Engine& e = s.engine;
    if (!IsMonophonic(e, part)) return;
    const auto fallback = SearchHeldKey(s.control.heldKeys.parts[part], KeyPriority(e, part), key);
    if (!fallback) return;
    for (int v = 0; v < numVoices; ++v)
        if (e.voicePart.I(v) == part && Holds(e.voiceControl[v], key)) PrepareVoiceRestart(s, v);
}

void ReleaseKeyEnvelopes(Engine& e, int part, VoiceControl& ctl) {
    for (int n = 0; n < numEnvelopes; ++n) {
        if (!IsKeyMode(TriggerMode(e, part, n))) continue;
        ctl.SetI(vc::egState + vc::egWordStride * n, egRelease);
        ctl[vc::egTarget + vc::egWordStride * n] = keyReleaseTarget;
    }
}

// Uniform 15-bit numbers from a 32-bit linear congruential generator (the
// high bits, which have the longest period).
uint32_t NextRandom15(ControlState& c) {
    c.randomState = c.randomState * 1103515245u + 12345u;
    return (c.randomState >> 16) & 0x7FFF;
}

void ResetPhases(Engine& e, int voice) {
    VoiceAudio& va = e.voiceAudio[voice];
    for (uint32_t& phase : va.oscPhase) phase = 0;
    for (MultiOscVoice& m : va.multi) m.phase = 0;
    RestartNoise(e, voice);
}

void StartLfoPhases(Synth& s, int part, VoiceControl& ctl) {
    const Engine& e = s.engine;
    for (int n = 0; n < numLfos; ++n) {
        const int32_t sync = e.partSlots[part].I(slotLfoSync + lfoSlotStride * n);
        if (sync == lfoSyncKey) ctl.SetU(vc::lfoPhase + n, lfoRestartPhase);
        if (sync == lfoSyncRandom) ctl.SetU(vc::lfoPhase + n, NextRandom15(s.control) << 8);
    }
}

void RestartKeyEnvelopes(const Engine& e, int part, VoiceControl& ctl, bool legato) {
    for (int n = 0; n < numEnvelopes; ++n) {
        const int32_t mode = TriggerMode(e, part, n);
        if (mode == triggerKeyReset) ctl[vc::egOutput + 2 * n] = 0.0f;
        if (!IsKeyMode(mode) || (mode == triggerKeySingle && legato)) continue;
        const int w = vc::egWordStride * n;
        ctl.SetI(vc::egState + w, egDelay);
        ctl[vc::egTarget + w] = keyAttackTarget;
        ctl.SetI(vc::egDelayCounter + w, e.partSlots[part].I(slotEgDelay + egSlotStride * n));
        ctl.SetI(vc::egPunchCounter + n, punchTicks);
    }
}

bool ValidVoice(int voice) {
    return voice >= 0 && voice < numVoices;
}

}  // namespace

bool InKeyRange(const Engine& e, int part, int key) {
    const int32_t lower = e.partMix[part].I(mixKeyLow);
    const int32_t upper = e.partMix[part].I(mixKeyHigh);
    return lower >= upper || (lower < key && key <= upper);
}

void UpdateHeldKeys(Synth& s, uint32_t message) {
    const MidiMessage m = DecodeMessage(message);
    if (!m.IsNote()) return;
    const bool start = m.IsNoteStart();
    const int key = m.data1;
    const int played = PlayedKey(s, m.Channel(), key);
    for (int p = 0; p < numParts; ++p) {
        if (s.engine.partMix[p].I(mixChannel) != m.Channel() ||
            !InKeyRange(s.engine, p, RoutingKey(s, m.Channel(), key)))
            continue;
        PartKeys& keys = s.control.heldKeys.parts[p];
        if (!start) {
            keys.state[played] = keyReleased;
            continue;
        }
        keys.state[played] = keyHeld;
        keys.velocity[played] = m.data2;
        keys.newKey = 1;
        keys.lastKey = played;
        keys.lastVelocity = m.data2;
        for (uint8_t& state : keys.state)
            if (state == keyReleased) state = keyUp;
    }
    HeldKeyMap& map = s.control.heldKeys;
    if (start && map.learnRequest[m.Channel()].exchange(0, std::memory_order_acquire) != 0) {
        map.learnedKey[m.Channel()].store(key, std::memory_order_relaxed);
        const KeyLearnWaiter& waiter = map.learnWaiter[m.Channel()];
        if (waiter.deliver) waiter.deliver(waiter.context, m.Channel(), key);
    }
}

void DispatchEvent(Synth& s, uint32_t message, uint32_t timeStamp) {
    const MidiMessage m = DecodeMessage(message);
    if (m.status < midiNoteOff) return;  // not a status byte
    if (m.status >= midiSystem) {
        PartEvent(s, 0, m.status, m.data1, m.data2, timeStamp);
        return;
    }
    FollowChannel(s, m);
    // Keys as the parts play them (the drum families' keys on channel 10).
    const bool keyed = m.IsNote() || m.Kind() == midiPolyAftertouch;
    const int played = keyed ? PlayedKey(s, m.Channel(), m.data1) : m.data1;
    const uint32_t playedMessage = (message & ~0xFF00u) | static_cast<uint32_t>(played) << 8;
    for (int p = 0; p < numParts; ++p) {
        if (s.engine.partMix[p].I(mixChannel) != m.Channel()) continue;
        if (m.IsNote() && !AcceptsNote(s, p, m)) continue;
        if (m.IsNote() && DeferNoteWhileLoading(s, p, playedMessage)) continue;
        PartEvent(s, p, m.status, played, m.data2, timeStamp);
    }
}

void NoteLookAhead(Synth& s, uint32_t message) {
    const MidiMessage m = DecodeMessage(message);
    if (!m.IsNote()) return;
    for (int p = 0; p < numParts; ++p) {
        if (!AcceptsNote(s, p, m)) continue;
        const int played = PlayedKey(s, m.Channel(), m.data1);
        if (m.IsNoteStart())
            LookAheadNoteOn(s, p, played);
        else
            LookAheadNoteOff(s, p, played);
    }
}

void NoteOn(Synth& s, int part, int key, int velocity) {
    if (PartHoldsKey(s, part, key)) return;  // a held key is never started twice
    if (const int free = FirstFreeVoice(s, part); free >= 0) {
        StartVoice(s, free, key, velocity, false);
        s.control.lastVoice[part] = free;
        return;
    }
    if (const int voice = FirstVoice(s, part); voice >= 0)
        StartStolenOrMonoVoice(s, part, voice, key, velocity);
}

void NoteOff(Synth& s, int part, int key, int releaseVelocity) {
    Engine& e = s.engine;
    for (int v = 0; v < numVoices; ++v) {
        if (e.voicePart.I(v) != part || !Holds(e.voiceControl[v], key)) continue;
        if (const auto fallback = FindFallbackKey(s, part)) {
            StartVoice(s, v, *fallback, releaseVelocity, true);
            s.control.lastVoice[part] = v;
        } else {
            ReleaseVoice(s, v);
        }
    }
}

std::optional<int> FindFallbackKey(const Synth& s, int part) {
    const Engine& e = s.engine;
    if (!IsMonophonic(e, part)) return std::nullopt;
    const PartKeys& keys = s.control.heldKeys.parts[part];
    for (int v = 0; v < numVoices; ++v) {
        if (e.voicePart.I(v) != part) continue;
        // Only once the sounding key has been released in the map.
        const int sounding = e.voiceControl[v].I(vc::note);
        if (sounding < 0 || sounding >= midiKeys || keys.state[sounding] != keyReleased)
            return std::nullopt;
        return SearchHeldKey(keys, KeyPriority(e, part), -1);
    }
    return std::nullopt;
}

void StartVoice(Synth& s, int voice, int key, int velocity, bool legato) {
    if (!ValidVoice(voice)) return;
    Engine& e = s.engine;
    const int part = e.voicePart.I(voice);
    if (part < 0) return;
    VoiceAudio& va = e.voiceAudio[voice];
    VoiceControl& ctl = e.voiceControl[voice];
    const bool phaseSync = PhaseSyncOn(e, part);

    ClearWaveguideLine(e, voice);
    if ((legato && phaseSync) || va.resetRequest == resetRequested) ClearVoiceAudio(e, voice);
    ctl.SetI(vc::note, key);
    ctl.SetI(vc::gate, 1);
    ctl.SetI(vc::legato, legato ? 1 : 0);
    ctl[vc::keytrack] = static_cast<float>(key - 69) / 192.0f;
    ctl[vc::velocity] = static_cast<float>(velocity) / 127.0f;
    if (phaseSync) ResetPhases(e, voice);
    StartLfoPhases(s, part, ctl);
    RestartKeyEnvelopes(e, part, ctl, legato);
    if (va.resetRequest > resetIdle) va.resetRequest = resetRestarted;
    // Render the voice again even if no envelope passes its delay state.
    e.voiceSilence[voice] = 0;
}

void ReleaseVoice(Synth& s, int voice) {
    if (!ValidVoice(voice)) return;
    Engine& e = s.engine;
    VoiceControl& ctl = e.voiceControl[voice];
    ctl.SetI(vc::gate, 0);
    const int part = e.voicePart.I(voice);
    if (part < 0 || s.control.sustain[part] != 0 || AllEnvelopesOff(ctl)) return;
    ReleaseKeyEnvelopes(e, part, ctl);
}

void PrepareVoiceRestart(Synth& s, int voice) {
    if (!ValidVoice(voice)) return;
    const Engine& e = s.engine;
    const int part = e.voicePart.I(voice);
    if (part < 0) return;
    bool needed = PhaseSyncOn(e, part);
    for (int n = 0; n < numEnvelopes; ++n) needed |= TriggerMode(e, part, n) == triggerKeyReset;
    if (needed) MarkRestart(s, voice);
}

void ForceVoiceRestart(Synth& s, int voice) {
    if (ValidVoice(voice)) MarkRestart(s, voice);
}

void ExpireRestartMarks(Synth& s) {
    const uint32_t now = s.engine.tickCounter.load(std::memory_order_relaxed);
    for (int v = 0; v < numVoices; ++v) {
        VoiceAudio& va = s.engine.voiceAudio[v];
        if (va.resetRequest == resetRequested &&
            now - s.control.restartMarkTick[v] >= restartMarkLifetime)
            va.resetRequest = resetIdle;
    }
}

void EndNotesOfReassignedVoices(Synth& s) {
    Engine& e = s.engine;
    for (int v = 0; v < numVoices; ++v) {
        const int32_t owner = e.voicePart.I(v);
        if (owner == s.control.voiceOwner[v]) continue;
        s.control.voiceOwner[v] = owner;
        // Neither part's pedal or trigger modes apply to a note that changed
        // hands: held or pedal-held, every running envelope releases.
        VoiceControl& ctl = e.voiceControl[v];
        ctl.SetI(vc::gate, 0);
        for (int n = 0; n < numEnvelopes; ++n) {
            const int state = vc::egState + vc::egWordStride * n;
            if (ctl.I(state) == egOff || ctl.I(state) == egRelease) continue;
            ctl.SetI(state, egRelease);
            ctl[vc::egTarget + vc::egWordStride * n] = keyReleaseTarget;
        }
    }
}

void ReleaseSustainedVoices(Synth& s, int part) {
    Engine& e = s.engine;
    for (int v = 0; v < numVoices; ++v) {
        VoiceControl& ctl = e.voiceControl[v];
        if (e.voicePart.I(v) != part || ctl.I(vc::gate) != 0 || AllEnvelopesOff(ctl)) continue;
        ReleaseKeyEnvelopes(e, part, ctl);
    }
}

void ReleaseAllVoices(Synth& s) {
    for (int v = 0; v < numVoices; ++v) ReleaseVoice(s, v);
}

void KillPartVoices(Synth& s, int part) {
    Engine& e = s.engine;
    for (int v = 0; v < numVoices; ++v) {
        if (part != allParts && e.voicePart.I(v) != part) continue;
        ReleaseVoice(s, v);
        VoiceControl& ctl = e.voiceControl[v];
        for (int n = 0; n < numEnvelopes; ++n) {
            ctl.SetI(vc::egState + vc::egWordStride * n, egOff);
            ctl[vc::egTarget + vc::egWordStride * n] = killedLevel;
            ctl[vc::egOutput + 2 * n] = killedLevel;
        }
    }
}

}  // namespace zendari
