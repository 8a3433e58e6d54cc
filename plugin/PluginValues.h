// Host parameters against the sound data: the value a parameter has in the
// instrument, and a host value applied through the same apply operations as
// the editor's controls, linked controls included. Called by whichever
// thread owns the sound data (the audio thread inside ProcessPlugin, the
// main thread or the worker with the store taken); nothing here allocates,
// locks or waits.
#pragma once

#include <cstdint>

namespace zendari {

struct HostParameter;
struct PluginInstrument;
struct SoundData;

// The same on any sound-data store (the editor process holds one of its
// own): the parameter's value as a host value, and a host value applied.
double HostValueIn(const SoundData& data, const HostParameter& parameter);
void ApplyHostValueTo(SoundData& data, const HostParameter& parameter, double value);
// Sound parameter `index` of `part` at `position`, applied as a host value
// is (the editor's edits of parts that have no host parameters).
void ApplySoundPosition(SoundData& data, int part, int index, int position);

// The parameter's current value in the instrument, as a host value.
double CurrentHostValue(const PluginInstrument& plugin, uint32_t id);
// Applies a host value to the instrument.
void ApplyHostValue(PluginInstrument& plugin, uint32_t id, double value);
// Every parameter whose value moved inside the instrument since the host
// last set or was told it: the host value follows and the change is marked
// for the host.
void NoteValuesMovedInside(PluginInstrument& plugin);
// After a state or project load: the host values become the instrument's,
// nothing pending either way.
void ResetHostValues(PluginInstrument& plugin);

}  // namespace zendari
