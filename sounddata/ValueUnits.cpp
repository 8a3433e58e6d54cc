// Units of the bare-number value texts, by parameter.
#include "ValueUnits.h"

#include <array>
#include <cctype>

#include "ParameterCatalogue.h"
#include "SequencerData.h"
#include "SlotIds.h"

namespace zendari {

namespace {

// The views refer to string literals, so they stay valid after the functions return them.
constexpr std::string_view hertz = "Hz";
constexpr std::string_view seconds = "s";
constexpr std::string_view percent = "%";
constexpr std::string_view semitones = "semitones";
constexpr std::string_view cents = "cents";
constexpr std::string_view beatsPerMinute = "BPM";

constexpr int egCount = 4;
constexpr int lfoCount = 4;
constexpr int formantBands = 3;
constexpr int formantStride = 3;

// The coarse and fine pitch sliders of the three oscillators and their
// detune/ratio switches.
struct OscillatorPitch {
    int coarse;
    int fine;
    int ratio;
};
constexpr std::array<OscillatorPitch, 3> oscillators = {
    {{slotOsc1Coarse, slotOsc1Fine, slotOsc1Ratio},
     {slotOsc2Coarse, slotOsc2Fine, slotOsc2Ratio},
     {slotOsc3Coarse, slotOsc3Fine, slotOsc3Ratio}}};

// Delay, attack, decay and release of the four envelopes; not the sustain.
bool IsEnvelopeTime(int index) {
    // Offsets count from the first envelope's delay slot. The range check comes before the
    // remainder, which then folds all four envelopes onto the same field numbers.
    const int offset = index - slotEgDelay;
    if (offset < 0 || offset >= egCount * egSlotStride) return false;
    const int field = offset % egSlotStride;
    // Fields beyond the release within a stride are not times either, so both the upper bound and
    // the sustain exclusion are needed.
    return field <= slotEgRelease - slotEgDelay && field != slotEgSustain - slotEgDelay;
}

bool IsLfoRate(int index) {
    const int offset = index - slotLfoRate;
    // The sign test matters: an offset of minus one stride would leave remainder 0 and a quotient
    // below lfoCount, and so pass as a rate.
    return offset >= 0 && offset % lfoSlotStride == 0 && offset / lfoSlotStride < lfoCount;
}

bool IsFormantFrequency(int index) {
    const int offset = index - slotFormant1Frequency;
    // Offsets 0, 3 and 6 pass; 9 has remainder 0 too, but its quotient 3 is past the last band.
    return offset >= 0 && offset % formantStride == 0 && offset / formantStride < formantBands;
}

std::string_view SoundUnit(const PartSlotArray& slots, int index) {
    for (const OscillatorPitch& osc : oscillators) {
        // The switch is read from the part's slots on every call, so the unit follows a mode
        // change at once.
        const bool ratio = slots.I(osc.ratio) != 0;
        if (index == osc.coarse) {
            // Ratio mode shows "1:N"; an untracked oscillator 1 its frequency.
            if (index == slotOsc1Coarse && slots.F(slotOsc1Tracking) == 0.0f) return hertz;
            // Tracking was tested first, so an untracked oscillator 1 gives Hz even in ratio mode.
            // The empty view means that the text has no unit to lend a bare number.
            return ratio ? std::string_view{} : semitones;
        }
        if (index == osc.fine) return ratio ? std::string_view{} : cents;
    }
    if (index == slotMultiOscPitch)
        return slots.F(slotMultiOscTracking) == 0.0f ? hertz : semitones;
    if (IsLfoRate(index) || IsFormantFrequency(index)) return hertz;
    if (IsEnvelopeTime(index)) return seconds;
    // The slots below have a fixed unit; those whose unit depends on a mode have already returned.
    switch (index) {
        case slotOsc1Wm:
        case slotOsc2Wm:
        case slotMultiOscWm:
            return percent;
        case slotFilter1Cutoff:
        case slotFilter2Cutoff:
        case slotModFxSpeed:
            return hertz;
        case slotPortamentoCoef:
        case slotMorphFactor:
            return seconds;
        case slotMasterCoarse:
        case slotWaveDelayCoarse:
            return semitones;
        case slotMasterFine:
        case slotWaveDelayFine:
            return cents;
        default:
            return {};
    }
}

}  // namespace

std::string_view BareValueUnit(const SoundData& data, int part, int space, int index) {
    // Guards the array accesses by part below. It also applies to the global space, which gives no
    // unit for a part out of range.
    if (part < 0 || part >= numParts) return {};
    switch (space) {
        case spaceSound:
            return SoundUnit(data.synth->engine.partSlots[part], index);
        case spaceGlobal:
            return index == globalChorusSpeed ? hertz : std::string_view{};
        case spaceSeqTempo:
            // A nonzero link means the tempo text is in BPM, zero means a percentage.
            return SharedLoad(data.synth->sequencerData.parts[part].tempoLink) != 0 ? beatsPerMinute
                                                                                    : percent;
        default:
            return {};
    }
}

bool IsBareNumber(std::string_view text) {
    bool digits = false;
    for (const char c : text) {
        // The cast is needed because isdigit is undefined for negative values, which bytes of
        // non-ASCII characters have where char is signed.
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits = true;
        else if (c != ' ' && c != '+' && c != '-' && c != '.')
            return false;
    }
    // Blanks or a lone sign pass the loop but hold no digit, so they and an empty text are
    // refused. "-6.0" is accepted, while "1.2 k" already failed at the k.
    return digits;
}

}  // namespace zendari
