// Taking free parts for the channels a song uses.
#include "ChannelParts.h"

#include "SlotIds.h"

namespace zendari {

namespace {

constexpr int drumChannel = 9;
constexpr int wholeRangeLow = 0;
constexpr int wholeRangeHigh = 127;

int ChannelOf(const Engine& e, int part) { return e.partMix[part].I(mixChannel); }

bool HasPart(const Engine& e, int channel) {
    for (int p = 0; p < numParts; ++p)
        if (ChannelOf(e, p) == channel) return true;
    return false;
}

// A melodic part whose channel has not been used, the highest channel first.
int UnusedMelodicPart(const Synth& s) {
    int best = -1;
    for (int p = 0; p < numParts; ++p) {
        const int channel = ChannelOf(s.engine, p);
        if (channel == drumChannel || s.control.channelUsed[channel] != 0) continue;
        if (best < 0 || channel >= ChannelOf(s.engine, best)) best = p;
    }
    return best;
}

// The drum part with the highest number; the split below it (else the one
// above) takes over its keys.
int DrumPartToGive(Synth& s) {
    Engine& e = s.engine;
    int count = 0;
    int last = -1;
    for (int p = 0; p < numParts; ++p) {
        if (ChannelOf(e, p) != drumChannel) continue;
        ++count;
        last = p;
    }
    if (last < 0 || (count == 1 && s.control.channelUsed[drumChannel] != 0)) return -1;
    const int32_t low = e.partMix[last].I(mixKeyLow);
    const int32_t high = e.partMix[last].I(mixKeyHigh);
    int below = -1, above = -1;
    for (int p = 0; p < numParts; ++p) {
        if (p == last || ChannelOf(e, p) != drumChannel) continue;
        if (e.partMix[p].I(mixKeyHigh) == low) below = p;
        if (e.partMix[p].I(mixKeyLow) == high) above = p;
    }
    if (below >= 0)
        e.partMix[below].SetI(mixKeyHigh, high);
    else if (above >= 0)
        e.partMix[above].SetI(mixKeyLow, low);
    return last;
}

// The General MIDI percussion keys 27-87: the family (0 kick, 1 snares,
// 2 hi-hats, 3 toms, 4 cymbals and metal, 5 other percussion) and the key the
// family's part plays. The played keys of a family are spread and ordered so
// that the family's program can tell its instruments apart with the key as
// a modulation source (0 at key 69): the snares from the side stick to the
// clap, the hi-hats from closed to open, the toms from low to high, the
// cymbals from the Chinese and crash cymbals over the rides to the bell,
// tambourine and cowbell, the percussion from the low conga up.
constexpr int firstPercussionKey = 27;
constexpr int lastPercussionKey = 87;
constexpr int familyAnchor[] = {36, 38, 42, 45, 49, 60};
struct DrumKey {
    uint8_t family;
    uint8_t played;
};
constexpr DrumKey drumKeys[lastPercussionKey - firstPercussionKey + 1] = {
    {5, 45},  // 27 high Q
    {5, 47},  // 28 slap
    {5, 49},  // 29 scratch push
    {5, 51},  // 30 scratch pull
    {5, 53},  // 31 sticks
    {5, 55},  // 32 square click
    {5, 57},  // 33 metronome click
    {5, 59},  // 34 metronome bell
    {0, 66},  // 35 acoustic bass drum
    {0, 69},  // 36 bass drum 1
    {1, 57},  // 37 side stick
    {1, 69},  // 38 acoustic snare
    {1, 81},  // 39 hand clap
    {1, 75},  // 40 electric snare
    {3, 57},  // 41 low floor tom
    {2, 69},  // 42 closed hi-hat
    {3, 61},  // 43 high floor tom
    {2, 75},  // 44 pedal hi-hat
    {3, 65},  // 45 low tom
    {2, 93},  // 46 open hi-hat
    {3, 69},  // 47 low-mid tom
    {3, 73},  // 48 hi-mid tom
    {4, 65},  // 49 crash cymbal 1
    {3, 77},  // 50 high tom
    {4, 77},  // 51 ride cymbal 1
    {4, 61},  // 52 Chinese cymbal
    {4, 85},  // 53 ride bell
    {4, 89},  // 54 tambourine
    {4, 71},  // 55 splash cymbal
    {4, 97},  // 56 cowbell
    {4, 67},  // 57 crash cymbal 2
    {4, 93},  // 58 vibraslap
    {4, 79},  // 59 ride cymbal 2
    {5, 77},  // 60 hi bongo
    {5, 73},  // 61 low bongo
    {5, 67},  // 62 mute hi conga
    {5, 69},  // 63 open hi conga
    {5, 63},  // 64 low conga
    {5, 75},  // 65 high timbale
    {5, 71},  // 66 low timbale
    {5, 97},  // 67 high agogo
    {5, 95},  // 68 low agogo
    {5, 81},  // 69 cabasa
    {5, 79},  // 70 maracas
    {5, 91},  // 71 short whistle
    {5, 93},  // 72 long whistle
    {5, 83},  // 73 short guiro
    {5, 85},  // 74 long guiro
    {5, 103},  // 75 claves
    {5, 101},  // 76 hi wood block
    {5, 99},  // 77 low wood block
    {5, 87},  // 78 mute cuica
    {5, 89},  // 79 open cuica
    {5, 105},  // 80 mute triangle
    {5, 107},  // 81 open triangle
    {5, 109},  // 82 shaker
    {5, 111},  // 83 jingle bell
    {5, 113},  // 84 bell tree
    {5, 115},  // 85 castanets
    {5, 61},  // 86 mute surdo
    {5, 65},  // 87 open surdo
};

}  // namespace

int FollowChannel(Synth& s, const MidiMessage& m) {
    ControlState& c = s.control;
    const int channel = m.Channel();
    const bool program = m.Kind() == midiProgramChange;
    if (program) c.channelProgram[channel] = m.data1;
    if (!program && !m.IsNoteStart()) return -1;
    const bool firstUse = c.channelUsed[channel] == 0;
    c.channelUsed[channel] = 1;
    if (!firstUse || channel == drumChannel ||
        c.partsFollowChannels.load(std::memory_order_relaxed) == 0 || HasPart(s.engine, channel))
        return -1;
    int part = UnusedMelodicPart(s);
    if (part < 0) part = DrumPartToGive(s);
    if (part < 0) return -1;
    PartMix& mix = s.engine.partMix[part];
    mix.SetI(mixKeyLow, wholeRangeLow);
    mix.SetI(mixKeyHigh, wholeRangeHigh);
    mix.SetI(mixChannel, channel);
    // A program change reaches the part next and asks for its own program.
    if (!program)
        PostProgramRequest(c, part, c.pendingBank.load(std::memory_order_relaxed),
                           c.channelProgram[channel]);
    return part;
}

namespace {

bool IsRoutedDrumKey(const Synth& s, int channel, int key) {
    return channel == drumChannel && key >= firstPercussionKey && key <= lastPercussionKey &&
           s.control.partsFollowChannels.load(std::memory_order_relaxed) != 0;
}

}  // namespace

int RoutingKey(const Synth& s, int channel, int key) {
    if (!IsRoutedDrumKey(s, channel, key)) return key;
    return familyAnchor[drumKeys[key - firstPercussionKey].family];
}

int PlayedKey(const Synth& s, int channel, int key) {
    if (!IsRoutedDrumKey(s, channel, key)) return key;
    return drumKeys[key - firstPercussionKey].played;
}

void SetPartsFollowChannels(Synth& s, bool on) {
    ControlState& c = s.control;
    c.channelUsed.fill(0);
    c.channelProgram.fill(0);
    c.partsFollowChannels.store(on ? 1 : 0, std::memory_order_relaxed);
}

}  // namespace zendari
