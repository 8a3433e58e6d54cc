// The part mixer (sends, level, pan, channel and key range, mute, voices,
// solo) and the global settings (master, reverb and chorus). Gains go into
// the smoothed targets; the voice count re-runs the allotment; reverb
// settings recompute the reverb. Never suppressed; the texts alone are also
// to be had without writing anything.
#include <algorithm>
#include <cmath>

#include "ApplyOperations.h"
#include "ControlRegistry.h"
#include "EffectBank.h"
#include "Effects.h"
#include "ParameterCatalogue.h"
#include "SlotIds.h"
#include "ValueForms.h"
#include "ValueTexts.h"
#include "VoiceAllotment.h"

namespace zendari {

namespace {

// Turns a slider position of the part mixer or the global settings into an engine value and a
// value text in the shared buffer. The two Apply functions check the position, pick a case by
// index, write the value and format the text. The two Text functions reuse the formatters for
// levels, channels, presets, reverb and chorus without writing to the engine. A preset choice
// moves further global settings, which come back through ApplyGlobalParam and overwrite the shared
// text on the way.
constexpr int silentPosition = 128;
constexpr double endlessReverbSeconds = 999999.0;
constexpr int reverbPresetFirst = globalReverbPredelay;  // moved by the reverb preset: 11..16
constexpr int reverbPresetLast = globalReverbDamping;
constexpr int chorusPresetFirst = globalChorusSpeed;  // moved by the chorus preset: 18..22
constexpr int chorusPresetLast = globalChorusFeedback;
constexpr int projectPreset = 0;

// Limits positions to one byte, 0 to 255; callers leave the text buffer as it was when this fails.
bool ValidPosition(int position) {
    return position >= 0 && position <= 255;
}

// Part level and master level: a square-root taper over -64..+12 dB. A
// position beyond the slider's bottom (a damaged file) is off, as the bottom.
struct LevelForm {
    double gain;
    bool silent;
    double shownDb;
};
// With x = 0.25 the root gives e = 64, shown as 64 * 76 / 128 - 64 = -26 dB; x = 1 gives e = 128
// and +12 dB. Off still yields valueEpsilon as its gain, not zero, and its shownDb is a filler
// that LevelText does not print.
LevelForm PartLevel(int g) {
    if (g >= silentPosition) return {valueEpsilon, true, 0.0};
    const double e = 128.0 * std::sqrt(SliderX(g));
    return {DbGain(-64.0, 12.0, e) + valueEpsilon, false, e * 76.0 / 128.0 - 64.0};
}
void LevelText(TextBuffer& t, const LevelForm& level) {
    if (level.silent)
        t.Set(" off");
    else
        Format(t, " %+3.0f dB", level.shownDb);
}

// The channel is stored from 0 and shown from 1, so a stored 0 reads "1". "split" appears only
// while the low key position is below the high one; equal positions show the plain number.
void ChannelText(const PartMix& mix, TextBuffer& t) {
    const int channel = mix.I(mixChannel) + 1;
    if (mix.I(mixKeyLow) < mix.I(mixKeyHigh))
        Format(t, "%d split", channel);
    else
        Format(t, "%d", channel);
}

// Two passes, because the answer must be known for the whole mixer before it is copied into every
// part. Clearing one solo therefore leaves the flag at 1 while another part is still soloed.
void UpdateSoloActive(Engine& e) {
    bool any = false;
    for (int p = 0; p < numParts; ++p) any = any || e.partMix[p].I(mixSolo) == 1;
    for (int p = 0; p < numParts; ++p) e.partMix[p].SetI(mixSoloActive, any ? 1 : 0);
}

// A preset choice moves the preset's sliders; each moved slider applies
// itself. A stored value beyond the slider's range moves it to its end.
void MoveSlider(SoundData& data, int index, int value) {
    // Only the upper end is limited here: with a maximum of 128, a stored 200 becomes 128.
    const int position = std::min(value, MaxPosition(spaceGlobal, index));
    // Without a control for this index nothing would apply the value, so it goes to the engine
    // directly.
    if (ControlFor(data, spaceGlobal, index))
        SetControlPosition(data, spaceGlobal, index, position);
    else
        ApplyGlobalParam(data, index, position);
}

void PresetText(const SoundData& data, int g, EffectKind kind, TextBuffer& t) {
    if (data.effectBank)
        t.Set(PresetName(*data.effectBank, kind, g));
    else
        t.Set(EntryName(ValueListEntries(ValueListId::effectPresets), g));
}

// Preset 0 ("Project") restores the project's stored settings, preset n the
// values of preset n of the effect bank.
void ApplyPreset(SoundData& data, int index, int g, EffectKind kind) {
    // The choice is stored before the sliders move, and also when there is no effect bank to take
    // values from.
    data.synth->engine.globals.SetI(index, g);
    const int first = PresetFirstIndex(kind);
    if (g == projectPreset) {
        // The stored settings use the same indices as the parameters, so first + k serves as both
        // source and destination.
        for (int k = 0; k < PresetValueCount(kind); ++k)
            MoveSlider(data, first + k, data.globalSettings[first + k]);
    } else if (data.effectBank) {
        const std::span<const uint16_t> values = PresetValues(*data.effectBank, kind, g);
        for (std::size_t k = 0; k < values.size(); ++k)
            MoveSlider(data, first + static_cast<int>(k), values[k]);
    }
    // Must come last: each setting applied above formats its own value into data.text, and the
    // preset's name has to replace that.
    PresetText(data, g, kind, data.text);
}

// The engine's values are written only with `write`; the text always.
void ReverbSetting(Engine& e, int index, int g, bool write, TextBuffer& t) {
    const double x = SliderX(g);
    switch (index) {
        case globalReverbPredelay: {
            // The delay is a sample count that does not depend on the sample rate; only the shown
            // seconds do. x = 0.5 gives 2206 samples, shown as 0.050 s at 44100 Hz. The added 1
            // keeps the count from reaching zero at x = 0.
            const int samples = static_cast<int>(4410.0 * x + 1.0);
            if (write) e.globals.SetI(index, samples);
            Format(t, " %4.3f s", double(samples) / e.sampleRate);
            break;
        }
        case globalReverbTime: {
            // The time doubles with every 10 steps of the slider value: 0 gives 0.05 s, 10 gives
            // 0.1 s, 100 gives 51.2 s. Position 0 is taken out of this curve and stored as the
            // very long endless time.
            const double seconds = 0.05 * std::exp2(SliderValue(g) / 10.0);
            if (write)
                e.globals.SetF(index, static_cast<float>(g == 0 ? endlessReverbSeconds : seconds));
            if (g == 0)
                t.Set("endless");
            else
                Format(t, seconds < 100.0 ? " %4.2f s" : " %5.1f s", seconds);
            break;
        }
        case globalReverbSize:
            // Spans 1 to 100 m as x goes from 0 to 1; x = 0.5 shows 50.5 m. The epsilon goes to
            // the engine only, not into the text.
            if (write) e.globals.SetF(index, static_cast<float>(99.0 * (x + valueEpsilon) + 1.0));
            Format(t, " %4.1f m", 99.0 * x + 1.0);
            break;
        default:  // structure, diffusion, damping
            if (write) e.globals.SetF(index, static_cast<float>(x + valueEpsilon));
            Format(t, " %3.2f", x);
            break;
    }
    // Runs after the new value is stored, since the reverb is recomputed from the globals. A
    // preset thus causes one recomputation for each reverb setting it moves.
    if (write) SetupReverb(e);
}

// Speed, spread and feedback are written straight to the globals, while delay and depth go to the
// smoothed targets. A new setting has to be put in the right one of the two.
void ChorusSetting(Engine& e, int index, int g, bool write, TextBuffer& t) {
    const double x = SliderX(g);
    const double xe = x + valueEpsilon;
    switch (index) {
        case globalChorusSpeed:
            if (write) e.globals.SetF(index, static_cast<float>(0.8 * xe));
            return ModSpeedText(t, x);
        case globalChorusSpread:
            if (write) e.globals.SetF(index, static_cast<float>(0.1 * xe));
            return Format(t, " %3.2f", x);
        case globalChorusDelay:
            // Squaring gives finer control at small delays: x = 0.5 stores 0.25. The text is made
            // from the unsquared x.
            if (write) e.globalTargets.SetF(index, static_cast<float>(x * x));
            return ModDelayText(t, x, e.sampleRate);
        case globalChorusDepth:
            if (write) e.globalTargets.SetF(index, static_cast<float>(xe * xe * xe));
            return Format(t, " %3.2f", x);
        default:  // feedback
            // The factor 0.99 holds the feedback just below 1 at the slider's end, x = 1.
            if (write) e.globals.SetF(index, static_cast<float>(0.99 * x + valueEpsilon));
            return Format(t, " %3.2f", 0.99 * x);
    }
}

}  // namespace

std::string_view ApplyMixerParam(SoundData& data, int column, int part, int position) {
    // Resolved before the range check, so a negative part does not reach the array accesses below.
    if (part < 0) part = data.editedPart;
    if (part >= numParts || !ValidPosition(position)) return data.text.View();
    Engine& e = data.synth->engine;
    PartMix& mix = e.partMix[part];
    PartMixTargets& targets = e.mixTargets[part];
    TextBuffer& t = data.text;
    const double x = SliderX(position);
    switch (column) {
        case mixReverbSend:
            // Position 128 is off and gets the epsilon alone; other positions follow a decibel
            // curve from -40 to 0 dB.
            targets.SetF(
                mixTargetReverb,
                static_cast<float>(position == silentPosition
                                       ? valueEpsilon
                                       : DbGain(-40.0, 0.0, SliderValue(position)) + valueEpsilon));
            t.Clear();
            break;
        case mixChorusSend:
            targets.SetF(mixTargetChorus, static_cast<float>(x + valueEpsilon));
            t.Clear();
            break;
        case mixVolume: {
            const LevelForm level = PartLevel(position);
            targets.SetF(mixTargetVolume, static_cast<float>(level.gain));
            LevelText(t, level);
            break;
        }
        case mixPan:
            targets.SetF(mixTargetPan, static_cast<float>(x + valueEpsilon));
            t.Clear();
            break;
        case mixChannel:
        case mixKeyLow:
        case mixKeyHigh:
            mix.SetI(column, position);
            // The text depends on channel and both key limits together, so it is formatted after
            // the store and for a change of any of the three.
            ChannelText(mix, t);
            break;
        case mixMute:
            mix.SetI(column, position);
            t.Clear();
            break;
        case mixVoices:
            mix.SetI(column, position);
            // The allotment is computed from the stored voice counts, so the new count must be in
            // the mixer first.
            RecomputeAllotment(e);
            Format(t, "%d", position);
            break;
        case mixSolo:
            mix.SetI(column, position);
            // Needs the new solo value already stored, as it scans the parts' solo columns.
            UpdateSoloActive(e);
            t.Clear();
            break;
        default:
            break;  // reserved and derived columns
    }
    return t.View();
}

std::string_view ApplyGlobalParam(SoundData& data, int index, int position) {
    if (!ValidPosition(position)) return data.text.View();
    Engine& e = data.synth->engine;
    TextBuffer& t = data.text;
    const double x = SliderX(position);
    switch (index) {
        case globalMasterLevel: {
            const LevelForm level = PartLevel(position);
            e.globalTargets.SetF(index, static_cast<float>(level.gain));
            LevelText(t, level);
            break;
        }
        case globalMasterPanning:
            e.globalTargets.SetF(index, static_cast<float>(x + valueEpsilon));
            t.Clear();
            break;
        case globalReverbLevel:
        case globalChorusLevel:
            e.globalTargets.SetF(index, static_cast<float>(x + valueEpsilon));
            Format(t, "   %5.3f", x);
            break;
        case globalReverbPreset:
            ApplyPreset(data, index, position, EffectKind::reverb);
            break;
        case globalChorusPreset:
            ApplyPreset(data, index, position, EffectKind::chorus);
            break;
        case globalReverbOn:
        case globalChorusOn:
            e.globals.SetI(index, position);
            t.Clear();
            break;
        default:
            // Indices outside both ranges fall through with neither a write nor a new text.
            if (index >= reverbPresetFirst && index <= reverbPresetLast)
                ReverbSetting(e, index, position, true, t);
            else if (index >= chorusPresetFirst && index <= chorusPresetLast)
                ChorusSetting(e, index, position, true, t);
            break;
    }
    return t.View();
}

std::string_view MixerParamText(SoundData& data, int column, int part, int position) {
    if (part < 0) part = data.editedPart;
    TextBuffer& t = data.text;
    if (part >= numParts || !ValidPosition(position)) return t.View();
    switch (column) {
        case mixVolume:
            LevelText(t, PartLevel(position));
            break;
        case mixChannel:
        case mixKeyLow:
        case mixKeyHigh: {
            // Works on a copy of the part's mixer, so the asked-for position can be combined with
            // the other two stored values without touching the engine.
            PartMix mix = data.synth->engine.partMix[part];
            mix.SetI(column, position);
            ChannelText(mix, t);
            break;
        }
        case mixVoices:
            Format(t, "%d", position);
            break;
        // Columns without a text of their own give an empty one, so an older text is not taken for
        // theirs.
        default:
            t.Clear();
            break;
    }
    return t.View();
}

std::string_view GlobalParamText(SoundData& data, int index, int position) {
    TextBuffer& t = data.text;
    if (!ValidPosition(position)) return t.View();
    Engine& e = data.synth->engine;
    switch (index) {
        case globalMasterLevel:
            LevelText(t, PartLevel(position));
            break;
        case globalReverbLevel:
        case globalChorusLevel:
            Format(t, "   %5.3f", SliderX(position));
            break;
        case globalReverbPreset:
            PresetText(data, position, EffectKind::reverb, t);
            break;
        case globalChorusPreset:
            PresetText(data, position, EffectKind::chorus, t);
            break;
        default:
            // Passing false for write yields the text without storing the value or recomputing the
            // reverb.
            if (index >= reverbPresetFirst && index <= reverbPresetLast)
                ReverbSetting(e, index, position, false, t);
            else if (index >= chorusPresetFirst && index <= chorusPresetLast)
                ChorusSetting(e, index, position, false, t);
            else
                t.Clear();
            break;
    }
    return t.View();
}

}  // namespace zendari
