// Parts that follow the MIDI channels a General MIDI song uses. While
// partsFollowChannels is on, a channel that no part listens to takes a free
// part at its first note or program change: first a part whose own channel
// has had neither (the highest such channel), else a part of the drum kit on
// channel 10, whose highest split goes and whose neighbour below takes over
// its keys, as long as the kit keeps one part (or channel 10 is still unused).
// The part gets the channel, the whole key range and a request for the
// channel's last program (0 if none came yet). When every part is in use a
// further channel stays silent. Audio thread; only single words are written.
#pragma once

#include "PartEvents.h"
#include "Synth.h"

namespace zendari {

// Audio thread, for every channel message before the parts see it. Returns
// the part that was taken for the channel, or -1.
int FollowChannel(Synth& synth, const MidiMessage& message);

// User-interface thread, when a project is loaded (the engine paused) or
// before the audio starts: whether channels take free parts from now on;
// every channel counts as unused again.
void SetPartsFollowChannels(Synth& synth, bool on);

}  // namespace zendari
