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

// The drum part with the highest split; its neighbour below takes its keys.
int DrumPartToGive(Synth& s) {
    Engine& e = s.engine;
    int count = 0;
    int top = -1;
    for (int p = 0; p < numParts; ++p) {
        if (ChannelOf(e, p) != drumChannel) continue;
        ++count;
        if (top < 0 || e.partMix[p].I(mixKeyLow) >= e.partMix[top].I(mixKeyLow)) top = p;
    }
    if (top < 0 || (count == 1 && s.control.channelUsed[drumChannel] != 0)) return -1;
    const int32_t low = e.partMix[top].I(mixKeyLow);
    const int32_t high = e.partMix[top].I(mixKeyHigh);
    for (int p = 0; p < numParts; ++p)
        if (p != top && ChannelOf(e, p) == drumChannel && e.partMix[p].I(mixKeyHigh) == low)
            e.partMix[p].SetI(mixKeyHigh, high);
    return top;
}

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

void SetPartsFollowChannels(Synth& s, bool on) {
    ControlState& c = s.control;
    c.channelUsed.fill(0);
    c.channelProgram.fill(0);
    c.partsFollowChannels.store(on ? 1 : 0, std::memory_order_relaxed);
}

}  // namespace zendari
