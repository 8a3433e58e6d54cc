// The sound-parameter table (space 0): every program parameter that has a
// control, with its name, kind, maximum and default position. Indices not
// listed carry no meaning (or have no control); their bytes are stored and
// ignored.
#include "ParameterCatalogue.h"

namespace zendari {

namespace {

using K = ControlKind;
using L = ValueListId;

// A Group row gives first index, count, stride, name pattern, first number, kind, maximum, default
// and, where needed, a value list. Strides interleave related parameters: the formant rows at 22,
// 23 and 24 with stride 3 fill 22..30, so Formant 2 Frequency is 25. The modulation slots are
// split because slot 1 has its own defaults: amount 0, source 5 and destination 22, against 64, 0
// and 0 for the others. The amounts 36..55, sources 65..84 and destinations 85..104 must stay
// aligned, since the code finds a slot's partners by adding the same k to each base.
constexpr CatalogueRow soundRows[] = {
    Slider(1, "OSC1 WM", 128, 64),
    Slider(3, "OSC2 WM", 128, 64),
    Slider(4, "OSC2 FM amount", 128, 128),
    Slider(6, "OSC3 FM amount", 128, 128),
    Group(7, 5, 1, "Mix Level %d", 1, K::slider, 128, 128),
    Slider(12, "WaveDelay Level", 128, 64),
    Slider(13, "WaveDelay Cutoff", 128, 64),
    Slider(14, "WaveDelay Feedback", 128, 64),
    Slider(15, "WaveShaper Level", 128, 128),
    Slider(16, "Filter 1 Cutoff", 128, 64),
    Slider(17, "Filter 1 Resonance", 128, 64),
    Slider(18, "Filter 1 Drive", 128, 64),
    Slider(19, "Filter 1 Shift", 128, 128),
    Slider(20, "AMP Volume", 128, 64),
    Slider(21, "AMP Panning", 128, 64),
    Group(22, 3, 3, "Formant %d Frequency", 1, K::slider, 128, 64),
    Group(23, 3, 3, "Formant %d Resonance", 1, K::slider, 128, 64),
    Group(24, 3, 3, "Formant %d Level", 1, K::slider, 128, 64),
    Slider(31, "Formant Depth", 128, 64),
    Slider(32, "Filter 2 Cutoff", 128, 64),
    Slider(33, "Filter 2 Resonance", 128, 64),
    Slider(34, "Filter 2 Drive", 128, 64),
    Slider(35, "Filter 2 Shift", 128, 128),
    Group(36, 1, 1, "Modulation amount %d", 1, K::slider, 128, 0),
    Group(37, 4, 1, "Modulation amount %d", 2, K::slider, 128, 64),
    Group(41, 15, 1, "Mod.Amount %d", 6, K::slider, 128, 64),
    Slider(62, "AMP Overdrive", 64, 64),
    Slider(63, "MultiOsc wave modulation", 128, 64),
    Slider(64, "MultiOsc Detune", 128, 38),
    Group(65, 1, 1, "Modulation source %d", 1, K::source, 20, 5, L::modSources),
    Group(66, 19, 1, "Modulation source %d", 2, K::source, 20, 0, L::modSources),
    Group(85, 1, 1, "Modulation destination %d", 1, K::destination, 81, 22, L::modDestinations),
    Group(86, 19, 1, "Modulation destination %d", 2, K::destination, 81, 0, L::modDestinations),
    Slider(145, "Portamento time [seconds]", 128, 128),
    Slider(148, "Master pitch coarse [semitones/Hz]", 96, 48),
    Slider(149, "Master pitch fine [cent]", 100, 50),
    Switch(151, "OSC1 tracking on/off", 1),
    Switch(152, "OSC1 detune/ratio", 0),
    Slider(153, "OSC1 pitch coarse", 96, 48),
    Slider(154, "OSC1 pitch fine", 100, 50),
    Selector(155, "OSC1 waveform", L::oscWaves, 63),
    Switch(156, "OSC1 WM on/off", 0),
    Switch(159, "OSC2 tracking on/off", 1),
    Switch(160, "OSC2 detune/ratio", 0),
    Slider(161, "OSC2 pitch coarse", 96, 48),
    Slider(162, "OSC2 pitch fine", 100, 50),
    Selector(163, "OSC2 waveform", L::oscWaves, 63),
    Switch(164, "OSC2 WM on/off", 0),
    Switch(166, "OSC2 sync to OSC1 on/off", 0),
    Switch(168, "OSC3 tracking on/off", 1),
    Switch(169, "OSC3 detune/ratio", 0),
    Slider(170, "OSC3 pitch coarse", 96, 48),
    Slider(171, "OSC3 pitch fine", 100, 50),
    Selector(172, "OSC3 waveform", L::oscWaves, 63),
    Switch(175, "OSC3 sync to OSC1 on/off", 0),
    Switch(177, "WaveDelay Tracking On/Off", 1),
    Slider(180, "WaveDelay Pitch coarse", 96, 48),
    Slider(181, "WaveDelay Pitch fine", 100, 50),
    Selector(182, "Waveshapes", L::shaperCurves, 15),
    Group(185, 4, 7, "EG %d Delay time", 1, K::slider, 128, 128),
    Group(186, 4, 7, "EG %d Attack time", 1, K::slider, 128, 128),
    Group(187, 4, 7, "EG %d Decay time", 1, K::slider, 128, 128),
    Group(188, 4, 7, "EG %d Sustain level", 1, K::slider, 128, 0),
    Group(189, 4, 7, "EG %d Release time", 1, K::slider, 128, 128),
    Group(191, 4, 7, "EG %d trigger mode", 1, K::selector, 6, 0, L::egTrigger),
    Group(213, 4, 4, "LFO %d Waveform", 1, K::selector, 6, 0, L::lfoWaves),
    Group(215, 4, 4, "LFO %d Rate", 1, K::slider, 128, 64),
    Group(216, 4, 4, "LFO %d Wave sync", 1, K::selector, 3, 0, L::lfoSync),
    Selector(229, "Filter 1 Type", L::filterTypes, 7),
    Slider(230, "Filter 1 Tracking", 128, 64),
    Selector(233, "Filter 2 type", L::filterTypes, 7),
    Slider(234, "Filter 2 Tracking", 128, 64),
    Single(238, "OSC2 FM source", K::input, 16, 0, L::moduleInputs),
    Single(239, "OSC3 FM source", K::input, 16, 0, L::moduleInputs),
    Group(240, 2, 1, "Ringmodulator input source %d", 1, K::input, 16, 0, L::moduleInputs),
    Group(242, 5, 1, "Mixer input source %d", 1, K::input, 16, 0, L::moduleInputs),
    Single(248, "WaveShaper Input source", K::input, 16, 0, L::moduleInputs),
    Single(250, "Filter 1 input source", K::input, 16, 0, L::moduleInputs),
    Single(253, "WaveGuide input source", K::input, 16, 0, L::moduleInputs),
    Single(254, "WaveGuide feedback source", K::input, 16, 1, L::moduleInputs),
    Single(255, "Amplifier input source", K::input, 16, 0, L::moduleInputs),
    Single(256, "Formant filter input source", K::input, 16, 0, L::moduleInputs),
    Single(257, "Filter 2 input source", K::input, 16, 0, L::moduleInputs),
    Switch(260, "OSC/NOISE sync'd to Note ON", 0),
    Selector(267, "Portamento mode", L::portamentoMode, 1),
    Selector(268, "Portamento type", L::portamentoType, 1),
    Selector(269, "Key priority (monophonic only)", L::keyPriority, 2),
    Selector(271, "Bit reducer", L::bitReducer, 15),
    Selector(272, "Subsampling factor", L::subsampling, 2),
    Selector(278, "Modulation effect type", L::modFxType, 2),
    Slider(279, "Modulation effect Speed", 128, 96),
    Slider(281, "Modulation effect Delay", 128, 96),
    Slider(282, "Modulation effect Depth", 128, 96),
    Slider(283, "Modulation effect Feedback", 128, 64),
    Slider(284, "Modulation effect Level", 128, 96),
    Selector(285, "Echo/Delay type", L::echoType, 2),
    Slider(286, "Echo/Delay Time 1", 128, 96),
    Slider(287, "Echo/Delay Time 2", 128, 128),
    Slider(288, "Echo/Delay Feedback", 128, 96),
    Slider(289, "Echo/Delay Level", 128, 96),
    Slider(290, "Echo/Delay HiCut", 128, 96),
    Switch(291, "Sync to MIDI clock on/off", 0),
    Selector(292, "Overdrive type", L::overdriveType, 3),
    Slider(293, "Overdrive cutoff", 128, 96),
    Slider(294, "Overdrive tone control", 128, 96),
    Slider(295, "Overdrive output level", 128, 128),
    Slider(296, "Overdrive input level", 128, 96),
    Slider(298, "Morph speed [seconds]", 128, 0),
    Switch(315, "Overdrive on/off", 0),
    Switch(316, "Echo/Delay on/off", 0),
    Switch(317, "Modulation effect on/off", 0),
    Group(318, 4, 1, "EG %d Attack punch on/off", 1, K::onOff, 1, 0),
    Switch(323, "MultiOsc Tracking On/Off", 1),
    Slider(324, "MultiOsc Pitch", 96, 48),
    Selector(325, "MultiOsc waveform", L::oscWaves, 63),
    Switch(326, "MultiOsc Wave modulation on/off", 0),
    Switch(327, "Bandpass/Bandreject", 0),
};

// The 8D axis label fields (space 10) live at the sound indices 299..306.
constexpr CatalogueRow morphAxisRows[] = {
    Single(299, "Morph 1-X", K::axis, 127, 0), Single(300, "Morph 1-Y", K::axis, 127, 0),
    Single(301, "Morph 2-X", K::axis, 127, 0), Single(302, "Morph 2-Y", K::axis, 127, 0),
    Single(303, "Morph 3-X", K::axis, 127, 0), Single(304, "Morph 3-Y", K::axis, 127, 0),
    Single(305, "Morph 4-X", K::axis, 127, 0), Single(306, "Morph 4-Y", K::axis, 127, 0),
};

}  // namespace

// The span refers to the constant table itself, so nothing is copied, it stays valid for the whole
// run and its size follows the rows. A row's default matters beyond the control: DefaultProgram
// fills the program record with default positions by index. The kind matters for the value text as
// well: SoundParamText shows a list name for selectors, sources, destinations and inputs, clears
// the text for on/off switches, and computes a text for the sliders from their index. A new slider
// index therefore also needs a case there if it is to show a value.
std::span<const CatalogueRow> SoundRows() {
    return soundRows;
}
// Kept apart from soundRows, which has no rows between 298 and 315, because these indices belong
// to another space: the index alone does not tell which table is meant. X and Y alternate, so with
// morphs counted from 0, morph m has X at 299 + 2m and Y at 300 + 2m; Morph 3-X is 299 + 4 = 303.
// Like SoundRows, it returns a view of constant storage that the caller need not keep alive.
std::span<const CatalogueRow> MorphAxisRows() {
    return morphAxisRows;
}

}  // namespace zendari
