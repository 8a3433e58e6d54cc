// The tables of the ten tab pages. The pages that other work fills later are
// titled tables without bindings for now.
#pragma once

#include <QString>

#include "PageTable.h"

namespace zendari {

class CParameterPage;

constexpr int tabCount = 10;

// Tab order: "8D Access", "Oscillator", "Wave mixer", "Formant",
// "Filter/Amp", "EG/LFO", "Effect", "Sequencer", "Song", "Part mixer".
const PageTable& PageTableForTab(int tab);
// The tabs in the order their pages are created (the part mixer before the
// song page).
const int* PageCreationOrder();

const PageTable& OscillatorPageTable();
const PageTable& SequencerPageTable();
const PageTable& SongPageTable();
const PageTable& WaveMixerPageTable();
const PageTable& FormantPageTable();
const PageTable& FilterAmpPageTable();
const PageTable& EnvelopePageTable();
const PageTable& EffectPageTable();
const PageTable& PartMixerPageTable();
// The name of the program `part` plays, under its strip's caption.
void ShowPartProgramName(CParameterPage& partMixer, int part, const QString& name);

}  // namespace zendari
