// The parameter sentences. A '#' in a pattern stands for a number; names are
// compared without regard to case, since the families do not agree on it.
#include "ParameterHelp.h"

#include <QChar>
#include <QLatin1String>

namespace zendari {

namespace {

// Turns the name of a parameter into a sentence or two about what it does. ParameterPurpose walks
// a constant table from the top and hands each pattern to Matches, which compares it with the
// whole name; the first row that fits supplies the text. One row can therefore serve a numbered
// family, such as the same control on several oscillators. Nothing is cached or changed between
// calls, so the table is the only place to edit when a parameter is added or renamed.
struct Purpose {
    // Plain text except for '#': brackets, dots and slashes stand for themselves, so "Portamento
    // time [seconds]" needs its brackets in the name too. It is read as Latin-1, one byte to a
    // character, so a pattern should stay within ASCII; a character that UTF-8 stores in two bytes
    // would be compared as two characters and fail.
    const char* pattern;
    // Returned as it stands and decoded as UTF-8. The number found in the name is not put into it,
    // so a row with a '#' has to be worded for every member of its family, as in "this oscillator"
    // or "this formant band".
    const char* text;
};

// The rows are grouped by subject for the reader only; the search ignores the groups. When a row
// is added, its pattern must spell the whole parameter name, spaces and punctuation included, or
// the parameter gets no text. If two patterns accept the same name, the upper one hides the lower.
// Some parameters go by two names, such as "Modulation amount #" and "Mod.Amount #", and have a
// row for each with the same text, so a change of wording belongs in both. Long texts are adjacent
// literals that the compiler joins without a gap, so each piece but the last ends in its own
// space.
constexpr Purpose purposes[] = {
    // Oscillators and pitch.
    {"OSC/NOISE sync'd to Note ON",
     "When on, every note starts the oscillators and the noise at the same point of their "
     "waves, so that each note begins alike; when off they run freely."},
    {"OSC# tracking on/off",
     "When on, the oscillator follows the keys; when off it keeps one fixed pitch whatever key "
     "is played."},
    {"OSC# WM on/off", "Switches the oscillator's wave modulation (WM) on or off."},
    {"OSC# detune/ratio",
     "Detune: the coarse slider sets semitones and the fine slider cents. Ratio: the coarse "
     "slider sets a whole-number ratio 1:1 to 1:17 to the played note and the fine slider moves "
     "between that ratio and the next."},
    {"OSC# pitch coarse",
     "The oscillator's pitch in semitones, or its frequency ratio in ratio mode."},
    {"OSC# pitch fine",
     "Fine tuning of the oscillator in cents (in ratio mode: towards the next ratio)."},
    {"OSC# WM",
     "Wave modulation: bends the shape of the oscillator's wave, as pulse width does on a square "
     "wave. It acts while WM is switched on."},
    {"OSC# FM amount",
     "How strongly the FM source modulates this oscillator at audio rate (frequency "
     "modulation): bright, metallic and bell-like tones."},
    {"OSC# FM source", "The signal that frequency-modulates this oscillator; \"(open)\" is none."},
    {"OSC# sync to OSC# on/off",
     "Hard sync: the oscillator starts its wave again with every cycle of oscillator 1, which "
     "gives the classic sync sweep when its pitch moves."},
    {"OSC# waveform",
     "The wave the oscillator plays: saw, square, triangle and sine, formant and vocal waves, "
     "additive, resonant-pulse and slope waves (64 in all)."},
    {"Portamento time [seconds]",
     "How long a new note glides from the pitch of the note before; at the bottom there is no "
     "glide."},
    {"Portamento type", "Portamento glides smoothly; Glissando steps through the semitones."},
    {"Portamento mode",
     "normal: every note glides; fingered: only notes played legato, while another key is "
     "held, glide."},
    {"Key priority (monophonic only)",
     "Which of the held keys sounds when the part has one voice: the last, the lowest or the "
     "highest."},
    {"Master pitch coarse [semitones/Hz]", "Transposes the whole part in semitones."},
    {"Master pitch fine [cent]", "Tunes the whole part in cents."},
    // Modulation matrix.
    {"Modulation amount #",
     "How much of the slot's source reaches its destination: the middle is none, above the "
     "middle adds, below subtracts. The text gives it in the destination's units (dB, "
     "octaves:semitones:cents, a time factor)."},
    {"Mod.Amount #",
     "How much of the slot's source reaches its destination: the middle is none, above the "
     "middle adds, below subtracts. The text gives it in the destination's units (dB, "
     "octaves:semitones:cents, a time factor)."},
    {"Modulation source #",
     "The source of the modulation slot: key tracking, pitch, velocity, aftertouch, an envelope "
     "(EG 1 to 4), an LFO (1 to 4), the modulation wheel, pitch bend, MIDI controllers A to D or "
     "the sequencer's control lanes A and B."},
    {"Modulation destination #",
     "What the modulation slot changes: a pitch, a mixer or amplifier level, a filter or formant "
     "frequency, an envelope time, an LFO rate, another slot's amount (82 destinations)."},
    // MultiOsc, mixer, ring modulator, shaper.
    {"MultiOsc Tracking On/Off",
     "When on, the MultiOsc follows the keys; when off it keeps one fixed pitch."},
    {"MultiOsc Wave modulation on/off", "Switches the MultiOsc's wave modulation on or off."},
    {"MultiOsc Pitch", "The pitch of the MultiOsc in semitones."},
    {"MultiOsc Detune",
     "How far apart the six oscillators of the MultiOsc are tuned: more gives a thicker, "
     "swirling sound."},
    {"MultiOsc wave modulation", "Wave modulation of the MultiOsc's six oscillators."},
    {"MultiOsc waveform", "The wave all six oscillators of the MultiOsc play."},
    {"Mix Level #", "The level of this mixer input."},
    {"Mixer input source #", "The signal this mixer input takes; \"(open)\" is none."},
    {"Ringmodulator input source #",
     "One of the two signals the ring modulator multiplies, for bell and clangorous tones."},
    {"WaveShaper Input source", "The signal the wave shaper bends."},
    {"WaveShaper Level", "How hard the input drives the wave shaper's curve."},
    {"Waveshapes", "The wave shaper's curve: Shape 1 to 7, FM 1 to 6 and Free 1 to 3."},
    // Filters, waveguide, formant filter.
    {"Filter # Cutoff", "The filter's cutoff frequency in Hz."},
    {"Filter # Resonance", "Emphasis around the cutoff; high values make the filter ring."},
    {"Filter # Shift",
     "Moves the cutoff of the filter's second stage above the first: it widens the band-pass "
     "and band-reject responses and reshapes the others."},
    {"Filter # Drive", "How hard the signal drives the filter's input, from -10 to +30 dB."},
    {"Filter # Tracking",
     "How much the cutoff follows the played key: 1.00 moves it with the key, 0 keeps it fixed."},
    {"Filter # Type",
     "The filter's response: 24 or 12 dB low-pass, high-pass, 12 dB band-pass and band-reject, "
     "and two further low-pass forms (\"cc\")."},
    {"Filter # input source", "The signal the filter takes; \"(open)\" is none."},
    {"Formant # Frequency", "The centre frequency of this formant band."},
    {"Formant # Resonance", "How narrow and resonant this formant band is."},
    {"Formant # Level", "The level of this formant band, from -50 to +20 dB."},
    {"Formant Depth", "How much of the formant filter's sound is mixed with the dry signal."},
    {"Formant filter input source", "The signal the formant filter takes."},
    {"Bandpass/Bandreject",
     "Band-pass: the three bands add resonances (vowel colours). Band-reject: they cut three "
     "notches."},
    {"WaveDelay Pitch coarse",
     "The pitch the waveguide rings at, in semitones from the played note."},
    {"WaveDelay Pitch fine", "Fine tuning of the waveguide in cents."},
    {"WaveDelay Cutoff",
     "Damping in the waveguide's loop: lower values ring darker and die away sooner."},
    {"WaveDelay Feedback",
     "How long the waveguide rings; below the middle the feedback is inverted, which sounds "
     "hollow."},
    {"WaveDelay Level", "The level at which the input signal is fed into the waveguide."},
    {"WaveDelay Tracking On/Off", "When on, the waveguide's pitch follows the keys."},
    {"WaveGuide input source",
     "The signal that excites the waveguide, a tuned delay line that rings at the played pitch "
     "(plucked strings, tubes)."},
    {"WaveGuide feedback source", "The signal fed back into the waveguide's delay line."},
    // Amplifier.
    {"AMP Volume", "The voice's volume in dB; at the bottom it is silent."},
    {"AMP Panning", "The voice's place between left and right."},
    {"AMP Overdrive", "Drives the voice into a soft clipper; at the bottom it is off."},
    {"Amplifier input source", "The signal the amplifier plays: the end of the voice's chain."},
    {"Subsampling factor",
     "Lets the voice compute at every, every second or every fourth sample (1/1, 1/2, 1/4) for "
     "a rougher, aliased sound."},
    {"Bit reducer", "Cuts the voice's resolution to 15 down to 1 bits for a lo-fi sound."},
    // Envelopes and LFOs.
    {"EG # Attack punch on/off",
     "Holds the envelope at its peak for a moment after the attack, for a punchier start."},
    {"EG # Delay time", "The time before the envelope's attack begins, in seconds."},
    {"EG # Attack time", "How long the envelope takes to rise, in seconds."},
    {"EG # Decay time", "How long the envelope takes to fall to the sustain level, in seconds."},
    {"EG # Sustain level", "The level the envelope holds while the key is down."},
    {"EG # Release time", "How long the envelope takes to fade after the key is let go."},
    {"EG # trigger mode",
     "Key trigger: each note restarts the envelope from its present level; Key reset: from "
     "zero; Key single: notes played legato do not restart it; LFO 1 to 4: that LFO restarts it "
     "instead of the keys."},
    {"LFO # Rate", "The LFO's speed in Hz, or a note length when its sync is MIDI."},
    {"LFO # Waveform",
     "The LFO's wave: sine, triangle, square, ramp up, ramp down, sample and hold, or random."},
    {"LFO # Wave sync",
     "Part: one free-running LFO for the whole part; MIDI: locked to the tempo, the rate becomes "
     "a note length; Random: each note starts it at a random point; Key: each note restarts it."},
    // Effects.
    {"Reverb on/off", "Switches the global reverb on or off."},
    {"Reverb presets",
     "Chooses a reverb preset of the effect bank, or \"Project\" for the project's own "
     "settings; the reverb sliders move to it."},
    {"Reverb Predelay", "The time before the reverb sets in."},
    {"Reverb Time", "How long the reverb lasts; at the top it is endless."},
    {"Reverb Room size", "The size of the room the reverb imitates, in metres."},
    {"Reverb Room structure", "How the room's early reflections are spread."},
    {"Reverb Diffusion", "How densely the reflections blur into each other."},
    {"Reverb Damping", "How quickly the high frequencies of the reverb die away."},
    {"Chorus on/off", "Switches the global chorus on or off."},
    {"Chorus presets",
     "Chooses a chorus preset of the effect bank, or \"Project\" for the project's own "
     "settings; the chorus sliders move to it."},
    {"Chorus Speed", "The speed of the chorus's modulation in Hz."},
    {"Chorus Spread", "How widely the chorus's voices spread in the stereo field."},
    {"Chorus Delay", "The delay of the chorus's lines, in milliseconds."},
    {"Chorus Depth", "How far the chorus's modulation sweeps."},
    {"Global Chorus feedback", "How much of the chorus's output is fed back into it."},
    {"Modulation effect on/off", "Switches the part's modulation effect on or off."},
    {"Modulation effect type", "Phaser, Flanger or Chorus, in the part's insert chain."},
    {"Modulation effect Speed", "The speed of the modulation effect in Hz."},
    {"Modulation effect Delay", "The delay time of the modulation effect."},
    {"Modulation effect Depth", "How far the modulation effect sweeps."},
    {"Modulation effect Feedback", "How much of the effect is fed back into it."},
    {"Modulation effect Level", "The level of the modulation effect."},
    {"Echo/Delay on/off", "Switches the part's echo on or off."},
    {"Echo/Delay type", "Stereo delay, Mono delay or Cross delay (echoes moving side to side)."},
    {"Sync to MIDI clock on/off",
     "When on, the echo times are note lengths of the tempo instead of milliseconds."},
    {"Echo/Delay Time #", "The delay time of this echo line."},
    {"Echo/Delay Feedback", "How many times the echo repeats."},
    {"Echo/Delay HiCut", "Cuts the highs of the echoes above this frequency."},
    {"Echo/Delay Level", "The level of the echoes."},
    {"Overdrive on/off", "Switches the part's overdrive on or off."},
    {"Overdrive type", "Hard, Soft, Tape or Tube distortion."},
    {"Overdrive input level", "How hard the part drives the overdrive, in dB."},
    {"Overdrive cutoff", "The frequency of the overdrive's tone filter."},
    {"Overdrive tone control", "The colour of the overdrive's sound."},
    {"Overdrive output level", "The level after the overdrive, in dB."},
    // Part mixer and master.
    {"Part Level #", "The part's level in the mix."},
    {"Reverb Level #", "How much of the part goes to the global reverb."},
    {"Chorus Level #", "How much of the part goes to the global chorus."},
    {"Panning #", "The part's place between left and right."},
    {"Mute Part #", "Silences the part."},
    {"Solo Part #", "Plays only the soloed parts."},
    {"max. Voices for Part #",
     "How many of the 64 voices the part may use; 1 makes it monophonic, 0 silences it."},
    {"MIDI channel",
     "The MIDI channel the part answers, and its key range when the keyboard is split."},
    {"MIDI channel and key range of Part #",
     "The MIDI channel the part answers, and its key range when the keyboard is split."},
    {"lower key of the key range", "The lowest key the part answers."},
    {"upper key of the key range", "The highest key the part answers."},
    {"Master Level", "The level of the whole instrument."},
    {"Master Panning", "The balance of the whole instrument."},
    {"Reverb Master Level", "The level of the global reverb in the mix."},
    {"Chorus Master Level", "The level of the global chorus in the mix."},
    // 8D morph.
    {"Morph speed [seconds]",
     "How long the 8D axes take to glide to a new point of the pad, in seconds."},
    {"Morph #-X", "The name of this 8D axis, up to 15 characters; the pad moves it."},
    {"Morph #-Y", "The name of this 8D axis, up to 15 characters; the pad moves it."},
    // Sequencer.
    {"Sequencer Step #",
     "The note the step plays (in Arpeggiate: its transposition of the held key)."},
    {"Chord of step #", "The step's note and chord. Right-click it to make the step play a chord."},
    {"Sequencer Control A #",
     "The step's value on control lane A, which the sound can use as the modulation source "
     "\"Control A\" (shown as \"Sequencer A\")."},
    {"Sequencer Control B #",
     "The step's value on control lane B, which the sound can use as the modulation source "
     "\"Control B\" (shown as \"Sequencer B\")."},
    {"note time #", "The step's length: 1/32 to 1/1, plain, triplet or dotted."},
    {"Arpeggio key for step #",
     "In Arpeggiate: which held key the step plays, the next one or the 1st to 8th counted "
     "from the lowest."},
    {"Sequencer Tempo",
     "The common tempo in beats per minute; with \"Own tempo\" the part's share of it in "
     "percent."},
    {"Key mode",
     "Key restart: the pattern starts again with each new key and stops when the keys are let "
     "go; Key hold: the last keys stay latched."},
    {"Key function",
     "What the keys on the part's channel do: nothing, record notes into the steps (Live "
     "record), play the arpeggiator (Arpeggiate), choose patterns (Pattern select) or mute "
     "parts (Mute part)."},
};

// True when `name` is `pattern` with every '#' standing for one or more digits.
bool Matches(QLatin1String pattern, const QString& name) {
    // The position in the name. It is kept apart from p because one '#' can cover several digits:
    // with "EG # Decay time" and "EG 12 Decay time", both stand at 3 before the number, and after
    // it p is 4 while n is 5.
    qsizetype n = 0;
    // The pattern drives the loop, and every step either uses up part of the name or rejects it.
    // Nothing is ever tried again from an earlier position, so one pass decides. An empty name
    // fails at the first character of any pattern that has one.
    for (qsizetype p = 0; p < pattern.size(); ++p) {
        // Each '#' is matched by itself, and two in one pattern need not agree: "OSC# sync to OSC#
        // on/off" accepts "OSC2 sync to OSC1 on/off". The value is not checked against a range
        // either, so "Filter 99 Cutoff" fits as well as "Filter 1 Cutoff".
        if (pattern[p] == QLatin1Char('#')) {
            // Remembers where the number begins, so that the test after the loop can tell whether
            // a digit was found. The loop takes as many digits as there are, so "max. Voices for
            // Part 16" uses up both the 1 and the 6. For the same reason a pattern with a digit or
            // a second '#' straight after a '#' could never match.
            const qsizetype start = n;
            while (n < name.size() && name[n].isDigit()) ++n;
            // At least one digit is required: "Mute Part #" refuses "Mute Part " and "Mute Part
            // x", where n has not moved.
            if (n == start) return false;
        } else {
            // The length is tested first, because the name may end before the pattern does and
            // name[n] would then be read past its end. With "OSC# WM" and the name "OSC1", n is
            // already 4, the size of the name, when the pattern's space comes up, so the answer is
            // false. Both sides are lowered one character at a time, so "filter 2 cutoff" fits
            // "Filter # Cutoff"; spaces and signs must agree exactly.
            if (n >= name.size() || QChar(pattern[p]).toLower() != name[n].toLower()) return false;
            // Only a literal moves the name on by exactly one; the digit loop above has already
            // moved n past a number.
            ++n;
        }
    }
    // The pattern is used up here, but the name may not be. "OSC# WM" gets through the loop with
    // "OSC1 WM on/off" and stops at n = 7 of 14, so the name is refused. Without this test a short
    // pattern would claim every longer name that begins like it, and the order of the rows would
    // start to matter.
    return n == name.size();
}

}  // namespace

// The name must be the parameter's bare name. Blanks at either end are not trimmed, and a unit or
// value added to it makes every row fail, since the match covers the whole string. Each successful
// call builds a new string from the table's text.
QString ParameterPurpose(const QString& name) {
    // A linear search that compares the name with the rows one by one until one fits. An unknown
    // name costs a pass over the whole table, though most rows drop out within their first few
    // characters.
    for (const Purpose& purpose : purposes)
        if (Matches(QLatin1String(purpose.pattern), name)) return QString::fromUtf8(purpose.text);
    // No row fits. The result is an empty string rather than a stock sentence, so a caller can
    // test it with isEmpty() and leave the line about the purpose out.
    return {};
}

}  // namespace zendari
