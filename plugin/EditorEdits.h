// The editor's edits that have no host parameter, carried out on the host's
// main thread (where the plug-in's editor side runs) with the sound data
// taken from the audio thread as the state loads take it, so the audio
// thread is never driven from here: the sound parameters of parts 2..12,
// the part being edited, and the sequencer data (patterns, per-part
// sequencer settings, the song). The instance's state holds them from then
// on. Main thread.
#pragma once

#include <cstdint>
#include <span>

namespace zendari {

struct PluginInstrument;

// Sound parameter `index` (one with a host parameter for part 1) of `part`
// at `position` (clamped to its range), applied as a host value is; false
// for an index that has no control.
bool ApplyEditorSound(PluginInstrument& plugin, int part, int index, int position);
// Makes `part` (0..11) the part being edited, as the window's part buttons do.
void SwitchPluginPart(PluginInstrument& plugin, int part);
// The sequencer data in its stored form (SequencerStorage.h, exactly its
// length: false otherwise, nothing changed). Only the words that differ
// are written, one at a time as the window writes them, so a playing
// sequencer goes on; the song's current entry stays.
bool ApplyEditorSequencer(PluginInstrument& plugin, std::span<const uint8_t> bytes);

}  // namespace zendari
