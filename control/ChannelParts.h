// Parts that follow the MIDI channels a General MIDI song uses. While
// partsFollowChannels is on, a channel that no part listens to takes a free
// part at its first note or program change: first a part whose own channel
// has had neither (the highest such channel), else the drum kit's
// highest-numbered part on channel 10, whose split the one below it (else the
// one above) takes over, as long as the kit keeps one part (or channel 10 is
// still unused); the template numbers its splits from the most needed up.
// The part gets the channel, the whole key range and a request for the
// channel's last program (0 if none came yet). When every part is in use a
// further channel stays silent.
//
// General MIDI interleaves its drums on channel 10 (toms between the
// hi-hats, cymbals between the toms), which key ranges alone cannot split.
// While parts follow channels, a percussion key (27-87) on channel 10 is
// routed by its instrument family: the drum part whose key range holds the
// family's anchor key plays it (kick 36, snares 38, hi-hats 42, toms 45,
// cymbals 49, other percussion 60), as a key of its own: the family's keys
// are spread and ordered around A4 (69, where the keytrack source is 0), so
// that the program tells them apart through key modulation.
// Audio thread; only single words are written.
#pragma once

#include "PartEvents.h"
#include "Synth.h"

namespace zendari {

// Audio thread, for every channel message before the parts see it. Returns
// the part that was taken for the channel, or -1.
int FollowChannel(Synth& synth, const MidiMessage& message);

// Any thread: the key whose range decides which part on `channel` plays
// `key` (the key itself but for channel 10 while parts follow channels).
int RoutingKey(const Synth& synth, int channel, int key);
// Any thread: the key the part plays for `key` on `channel` (its key in
// the family's layout for channel 10 while parts follow channels, else the
// key itself).
int PlayedKey(const Synth& synth, int channel, int key);

// User-interface thread, when a project is loaded (the engine paused) or
// before the audio starts: whether channels take free parts from now on;
// every channel counts as unused again.
void SetPartsFollowChannels(Synth& synth, bool on);

}  // namespace zendari
