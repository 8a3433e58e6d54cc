// The plug-in's instrument below the framework: the parameter list, the
// state's framing and checks, the host transport's messages, and the
// editor's edits that have no host parameter.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

#include "EditorEdits.h"
#include "HostTransport.h"
#include "PluginInstrument.h"
#include "ProjectFile.h"
#include "SequencerStorage.h"
#include "TestSupport.h"

namespace zendari {
namespace {

// Sets only the factory folder, pointing at the build tree's data, so that instances can be made
// without an installation; the other places keep their defaults.
PluginPlaces BuildTreePlaces() {
    PluginPlaces places;
    places.factoryFolder = ZENDARI_BUILD_DATA_DIR;
    return places;
}

// Part and control numbers passed to FindHostParameter count from 0, while symbols and names count
// from 1: part 0, axis 0 is "part01_axis1", and part 11 is "Part 12".
TEST(HostParameters, TheListIsStableAndComplete) {
    const std::vector<HostParameter> list = HostParameterList();
    std::set<std::string> symbols;
    // The second member of insert's result is false when the symbol is already there, so a
    // duplicate is reported by name.
    for (const HostParameter& p : list) EXPECT_TRUE(symbols.insert(p.symbol).second) << p.symbol;
    // Ids are positions: these must never move.
    ASSERT_GT(list.size(), 100u);
    EXPECT_EQ(list[0].symbol, "sound001");
    EXPECT_EQ(list[0].name, "OSC1 WM");
    // The axes follow directly after the sound parameters, so the entry before the first axis must
    // be the last sound. A parameter put in between or added to the sounds shifts every later id
    // and fails here.
    const int firstAxis = FindHostParameter(list, spaceMorphAxis, 0, 0);
    EXPECT_EQ(list[firstAxis].symbol, "part01_axis1");
    EXPECT_EQ(list[firstAxis - 1].symbol, "sound327");
    // After the sounds come 12 * 13 = 156 part parameters and 19 globals (6 to 24 inclusive), 175
    // in all, with global 24 as the last entry.
    EXPECT_EQ(list.back().symbol, "global024");
    // Every part: eight axes and five mixer columns; the globals 6..24.
    EXPECT_EQ(list.size(), std::size_t(firstAxis) + 12 * (8 + 5) + 19);
    EXPECT_EQ(list[FindHostParameter(list, spaceMixer, 11, 9)].name, "Mute Part 12");
}

// Checks the conversion both ways, for controls that run along with their position and for ones
// that run against it.
TEST(HostParameters, HostValuesAreMusicalValuesOfThePositions) {
    const std::vector<HostParameter> list = HostParameterList();
    const HostParameter& cutoff = list[FindHostParameter(list, spaceSound, 0, 16)];
    const HostParameter& wave = list[FindHostParameter(list, spaceSound, 0, 155)];
    const HostParameter& overdrive = list[FindHostParameter(list, spaceSound, 0, 62)];
    struct Case {
        const HostParameter& p;
        double value;
        int position;
    };
    // The cutoff's position is 128 minus its value: 63.6 gives 64.4, rounded to 64, and values
    // outside the range are held at its ends, so 500 counts as 128 (position 0) and -3 as 0
    // (position 128). The overdrive runs backwards from 64. The wave's value is its position, held
    // at 63, the last of 64 entries.
    const Case cases[] = {
        {cutoff, 128.0, 0},  {cutoff, 0.0, 128},    {cutoff, 63.6, 64},  {cutoff, 500.0, 0},
        {cutoff, -3.0, 128}, {wave, 4.0, 4},        {wave, 70.0, 63},    {overdrive, 64.0, 0},
        {overdrive, 0.0, 64},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PositionOfHostValue(c.p, c.value), c.position) << c.p.name << " " << c.value;
        // The way back: the value shown for a position must lead to that same position, or a host
        // that writes back what it read would move the control.
        EXPECT_EQ(PositionOfHostValue(c.p, HostValueOfPosition(c.p, c.position)), c.position);
    }
    EXPECT_EQ(wave.entries.size(), 64u);
    EXPECT_EQ(wave.entries[0], "Sawtooth");
    EXPECT_EQ(cutoff.defaultValue, 64.0);
}

// A state that the decoder accepts: a project of the full size and the current version, with
// scattered nonzero bytes that make a misplaced or lost part of it show up in a comparison.
PluginState SomeState() {
    PluginState s;
    s.project.assign(projectFileBytes, 0);
    s.project[versionOffset] = currentFormatVersion;
    // Every 977th byte gets the low eight bits of its index times 7: byte 977 gets 6839 mod 256 =
    // 183.
    for (std::size_t i = 0; i < s.project.size(); i += 977) s.project[i] = uint8_t(i * 7);
    // Set once more because the loop writes over this byte if its offset is 0 or another multiple
    // of 977.
    s.project[versionOffset] = currentFormatVersion;
    s.editedPart = 5;
    s.sync = SyncMode::externalSong;
    return s;
}

TEST(PluginState, ARoundTripGivesTheSameInstrument) {
    const PluginState s = SomeState();
    const DecodedState d = DecodePluginState(EncodePluginState(s));
    ASSERT_TRUE(d.state) << d.error;
    EXPECT_EQ(d.state->project, s.project);
    EXPECT_EQ(d.state->editedPart, 5);
    EXPECT_EQ(d.state->sync, SyncMode::externalSong);
    // The same decoder also takes a short reference to a factory program. It then fills `preset`
    // instead of `state`, and the caller has to look at which of the two is there.
    const DecodedState preset = DecodePluginState(EncodePresetReference({2, 17}));
    ASSERT_TRUE(preset.preset);
    EXPECT_EQ(preset.preset->bank, 2);
    EXPECT_EQ(preset.preset->program, 17);
}

// Each case breaks one thing and names a piece of the message that must result, so a state refused
// for the wrong reason fails as well.
TEST(PluginState, DamagedStatesAreRefusedSayingWhy) {
    const std::string good = EncodePluginState(SomeState());
    std::string flipped = good;
    // Always puts in a different character, and one that base64 allows, so the text still decodes
    // but to other bytes.
    flipped[good.size() / 2] = flipped[good.size() / 2] == 'Q' ? 'R' : 'Q';
    // The two bad projects are encoded in the normal way, so their framing is intact and only the
    // check of the contents can refuse them.
    PluginState shortProject = SomeState();
    shortProject.project.resize(1000);
    PluginState oldProject = SomeState();
    oldProject.project[versionOffset] = 3;
    // Dereferenced without a test, so the good text must decode.
    const std::vector<uint8_t> framed = *Base64Decode(good);
    // Changes one byte of the decoded frame and encodes it again, which keeps the text valid
    // base64 and leads to the check of that field. Going by the messages expected below, byte 0
    // belongs to the opening mark, byte 4 is the state format, byte 5 the edited part (12 is one
    // past the last) and byte 6 the sync mode.
    const auto reframed = [&](int at, uint8_t value) {
        std::vector<uint8_t> f = framed;
        f[std::size_t(at)] = value;
        return Base64Encode(f);
    };
    struct Case {
        std::string text;
        const char* why;
    };
    const Case cases[] = {
        {good.substr(0, good.size() / 2), "damaged or cut short"},
        {good.substr(0, good.size() - 1), "not base64"},
        {flipped, ""},
        {"", "too short"},
        {"hello, world", "not base64"},
        {Base64Encode(std::vector<uint8_t>(8, 'Z')), "too short"},
        {reframed(0, 'X'), "no Zendari state"},
        {reframed(4, 2), "state format 2"},
        {reframed(5, 12), "edited part"},
        {reframed(6, 4), "sync mode"},
        {EncodePluginState(shortProject), "holds 1000 bytes"},
        {EncodePluginState(oldProject), "not of the current format"},
        {"program 0 1", "no factory program"},
        {"program 3 128", "no factory program"},
    };
    for (const Case& c : cases) {
        const DecodedState d = DecodePluginState(c.text);
        // A refused text must yield neither form, so that a caller cannot load half of it.
        EXPECT_FALSE(d.state || d.preset) << c.why;
        EXPECT_NE(d.error.find(c.why), std::string::npos) << c.why << ": " << d.error;
        EXPECT_NE(d.error.find("the current sound is kept"), std::string::npos);
    }
}

// Frame 0 of the reckoning below is the first block with `playing` set. At 120 beats a minute and
// 48 kHz a beat has 24000 frames and, with 24 MIDI clocks to a beat, a clock falls every 1000.
TEST(HostTransport, ClocksStartAndStopFollowTheHostsTimeline) {
    HostTransport t;
    TransportEvents out;
    HostTime time;
    time.beatsPerMinute = 120.0;  // at 48 kHz a clock every 1000 frames
    TransportBlock(t, time, 48000.0, 4096, out);
    EXPECT_EQ(out.count, 0) << "nothing while stopped";
    time.playing = true;
    time.bbtValid = true;
    // Beats count from 1, so at beat 2 of a bar of four the next bar line is three beats away: 3 *
    // 24000 = frame 72000.
    time.beat = 2;  // in mid-bar: the pattern waits for the bar line, 3 beats on
    TransportBlock(t, time, 48000.0, 4096, out);
    EXPECT_EQ(out.count, 0);
    // The playing block just run covered frames 0 to 4095, so the loop goes on at 4096.
    uint64_t frame = 4096;
    std::vector<std::pair<uint64_t, uint8_t>> seen;
    for (int block = 0; block < 40; ++block) {
        // The host's time is moved on before the block, as it has to describe the block's first
        // frame. Without this each block would look like a jump back.
        AdvanceHostTime(time, 4096, 48000.0);
        TransportBlock(t, time, 48000.0, 4096, out);
        // Event frames count from the block's start; adding `frame` puts them on one timeline,
        // where a clock lost or doubled at a block's edge shows up.
        for (int i = 0; i < out.count; ++i) seen.emplace_back(frame + out.events[i].frame, out.events[i].status);
        frame += 4096;
    }
    ASSERT_GE(seen.size(), 3u);
    // Start (0xFA) comes ahead of the first clock (0xF8) on the same frame, since a MIDI receiver
    // begins with the clock that follows the start. From there entry i lies at 72000 + 1000 * (i -
    // 1), so entry 2 is at 73000.
    EXPECT_EQ(seen[0], std::make_pair(uint64_t(72000), uint8_t(0xFA))) << "start at the bar line";
    EXPECT_EQ(seen[1], std::make_pair(uint64_t(72000), uint8_t(0xF8)));
    for (std::size_t i = 2; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], std::make_pair(uint64_t(72000 + 1000 * (i - 1)), uint8_t(0xF8)));
    // A jump of the host's position stops the pattern; it starts again at
    // the next bar line.
    time.bar = 9;
    // The jump lands exactly on a bar line, so stop, start and at least one further event must
    // come within this single block, with the stop first.
    time.beat = 1;
    time.tick = 0.0;
    TransportBlock(t, time, 48000.0, 512, out);
    ASSERT_GE(out.count, 3);
    EXPECT_EQ(out.events[0].status, 0xFC);
    EXPECT_EQ(out.events[1].status, 0xFA);
    time.playing = false;
    TransportBlock(t, time, 48000.0, 512, out);
    // Stopping the host gives one stop message and no clock with it.
    ASSERT_EQ(out.count, 1);
    EXPECT_EQ(out.events[0].status, 0xFC);
}

TEST(PluginCore, InstantiationTakesTheTemplateAndASecondInstanceIsIndependent) {
    auto a = CreatePluginInstrument(48000.0, 4096, BuildTreePlaces());
    auto b = CreatePluginInstrument(96000.0, 4096, BuildTreePlaces());
    EXPECT_EQ(a->instrument.synth->engine.sampleRate, 48000);
    // The engine runs at 48 kHz for a 96 kHz host too. The latency is told in host frames, so the
    // engine's event delay counts twice, and the rate adapter's own latency is added.
    EXPECT_EQ(b->instrument.synth->engine.sampleRate, 48000);
    EXPECT_EQ(b->latencyFrames, 2 * eventDelayEngineFrames + b->adapter.latencyFrames);
    std::vector<float> left(8192), right(8192);
    // A note-on of three bytes at frame 100 of the first block: channel 1, key 69, velocity 100.
    const HostMidiEvent on{100, 3, {0x90, 69, 100}};
    ProcessPlugin(*a, left.data(), right.data(), 4096, std::span(&on, 1), nullptr);
    ProcessPlugin(*a, left.data() + 4096, right.data() + 4096, 4096, {}, nullptr);
    EXPECT_GT(test::Peak(left), 0.01) << "the template's piano on channel 1";
    // Filled with ones so that the silence found below must have been written by `b`; a buffer
    // left untouched would fail. Only the first 4096 frames are checked, as no more are processed.
    std::fill(left.begin(), left.end(), 1.0f);
    ProcessPlugin(*b, left.data(), right.data(), 4096, {}, nullptr);
    EXPECT_LT(test::Peak(std::vector<float>(left.begin(), left.begin() + 4096)), 1e-9)
        << "the other instance heard nothing";
}

}  // namespace
}  // namespace zendari

namespace zendari {
namespace {

// The table of doc/plugin.md, as the list gives it.
std::string ParameterTable() {
    // The text is compared with the page character by character, so any change to its form here
    // requires the table in the page to be renewed.
    std::string t = "| Id | Symbol | Name | Values | Default |\n|---|---|---|---|---|\n";
    const std::vector<HostParameter> list = HostParameterList();
    for (std::size_t id = 0; id < list.size(); ++id) {
        const HostParameter& p = list[id];
        std::string values;
        // Four forms: a plain range for continuous controls, a number range where there are no
        // entries, all entries with their numbers up to 8 of them, and beyond that only the count
        // with the first and last. Nine entries would give "9 entries: 0 first .. 8 last".
        if (p.Continuous()) {
            values = "0 .. 1";
        } else if (p.entries.empty()) {
            values = "0 .. " + std::to_string(p.max);
        } else if (p.entries.size() <= 8) {
            for (std::size_t i = 0; i < p.entries.size(); ++i)
                values += (i ? ", " : "") + std::to_string(i) + " " + p.entries[i];
        } else {
            values = std::to_string(p.entries.size()) + " entries: 0 " + p.entries.front() + " .. " +
                     std::to_string(p.entries.size() - 1) + " " + p.entries.back();
        }
        char defaultText[32];
        // %g drops needless zeros, so a default of 64.0 reads "64".
        std::snprintf(defaultText, sizeof defaultText, "%g", p.defaultValue);
        t += "| " + std::to_string(id) + " | `" + p.symbol + "` | " + p.name + " | " + values + " | " +
             defaultText + " |\n";
    }
    return t;
}

TEST(HostParameters, TheDocumentationListsEveryParameter) {
    std::ifstream file(ZENDARI_PLUGIN_DOC);
    const std::string page((std::istreambuf_iterator<char>(file)), {});
    const std::string begin = "<!-- parameters -->\n", end = "<!-- end of parameters -->";
    // A page that cannot be opened reads as empty, finds neither marker and stops at the asserts.
    const std::size_t from = page.find(begin), to = page.find(end);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    const std::string table = ParameterTable();
    // The stretch between the markers: it begins behind the first one, newline included, and ends
    // right before the second, so the end marker must stand on its own line after the table.
    const std::string documented = page.substr(from + begin.size(), to - from - begin.size());
    if (documented != table) {
        // On a mismatch the fresh table goes to the temporary folder, ready to be put between the
        // markers. The test fails whether or not that file can be written.
        const std::string fresh = ::testing::TempDir() + "plugin-parameters.md";
        std::FILE* f = std::fopen(fresh.c_str(), "w");
        if (f) std::fputs(table.c_str(), f), std::fclose(f);
        ADD_FAILURE() << "doc/plugin.md does not list the parameters as they are; the list is in "
                      << fresh;
    }
}

// The editor's sequencer data, packed as it travels, merged into a playing
// instance: patterns and song as sent, the song's entry being played kept,
// the state saved afterwards holding them; anything damaged changes nothing.
TEST(EditorEdits, SequencerDataFromTheEditorReachesTheInstanceAndItsState) {
    auto p = CreatePluginInstrument(48000.0, 4096, BuildTreePlaces());
    // A reference into the running instance, so the checks below see what the merge really
    // changed.
    SequencerData& playing = p->instrument.synth->sequencerData;
    // Differs from the 0 that the edited copy gets below, which shows whose value survives the
    // merge.
    playing.song.current = 3;
    auto edited = std::make_unique<SequencerData>(playing);
    edited->parts[4].rows[40].steps[7][stepNote] = 70;
    edited->parts[4].rows[40].noteLength = 9;
    edited->song.entries[2] = {PatternCode(1, 2, 3), 0x0005, 2};
    edited->song.length = 3;
    edited->song.current = 0;
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    SaveSequencerData(*edited, out);
    // Unpacking needs to know the exact length beforehand: one byte less than the data holds is
    // refused, as is a text that breaks off.
    const auto unpacked = UnpackBytes(PackBytes(bytes), sequencerStorageBytes);
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(*unpacked, bytes);
    EXPECT_FALSE(UnpackBytes(PackBytes(bytes), sequencerStorageBytes - 1)) << "a length that does not match";
    EXPECT_FALSE(UnpackBytes(PackBytes(bytes).substr(0, 400), sequencerStorageBytes)) << "cut short";

    // One byte short is refused as a whole. The note length still at its default shows that
    // nothing was written before the refusal.
    EXPECT_FALSE(ApplyEditorSequencer(*p, std::span(bytes).first(bytes.size() - 1)));
    EXPECT_EQ(playing.parts[4].rows[40].noteLength, defaultStepCount);
    ASSERT_TRUE(ApplyEditorSequencer(*p, bytes));
    EXPECT_EQ(playing.parts[4].rows[40].steps[7][stepNote], 70);
    EXPECT_EQ(playing.parts[4].rows[40].noteLength, 9);
    EXPECT_EQ(playing.song.entries[2].patternCode, PatternCode(1, 2, 3));
    EXPECT_EQ(playing.song.length, 3);
    EXPECT_EQ(playing.song.current, 3) << "the song jumped while playing";

    // A new instance starts from the template, so the edits found in it can only have come through
    // the saved state.
    auto restored = CreatePluginInstrument(48000.0, 4096, BuildTreePlaces());
    ASSERT_TRUE(LoadPluginState(*restored, SavePluginState(*p)));
    const SequencerData& kept = restored->instrument.synth->sequencerData;
    EXPECT_EQ(kept.parts[4].rows[40].steps[7][stepNote], 70);
    EXPECT_EQ(kept.song.entries[2].playMask, 0x0005);
}

// A sound parameter of part 5 from the editor: applied to that part only,
// kept by the state; an index with no control is refused.
TEST(EditorEdits, APartsSoundFromTheEditorReachesTheInstanceAndItsState) {
    auto p = CreatePluginInstrument(48000.0, 4096, BuildTreePlaces());
    // Looked up for part 0, but only the control's index is used below, and that is the same for
    // every part.
    const HostParameter& speed = p->parameters[static_cast<std::size_t>(
        FindHostParameter(p->parameters, spaceSound, 0, 298))];
    const int before = CurrentSoundPosition(*p->instrument.data, 0, speed.index);
    // Picks a position that part 0 does not have, so an edit that reached the wrong part would be
    // noticed: 10 becomes 20, anything else becomes 10.
    const int position = before == 10 ? 20 : 10;
    ASSERT_TRUE(ApplyEditorSound(*p, 4, speed.index, position));
    EXPECT_EQ(CurrentSoundPosition(*p->instrument.data, 4, speed.index), position);
    EXPECT_EQ(CurrentSoundPosition(*p->instrument.data, 0, speed.index), before);
    EXPECT_FALSE(ApplyEditorSound(*p, 4, 511, 1));
    // The first edit was made before this switch; the next one goes to the part that is now the
    // edited one, and its position is what the state must carry.
    SwitchPluginPart(*p, 4);
    EXPECT_EQ(p->instrument.data->editedPart, 4);
    ASSERT_TRUE(ApplyEditorSound(*p, 4, speed.index, position + 1));

    auto restored = CreatePluginInstrument(48000.0, 4096, BuildTreePlaces());
    ASSERT_TRUE(LoadPluginState(*restored, SavePluginState(*p)));
    EXPECT_EQ(restored->instrument.data->editedPart, 4);
    // The later edit must win, with the edited part and the untouched part 0 restored beside it.
    EXPECT_EQ(CurrentSoundPosition(*restored->instrument.data, 4, speed.index), position + 1);
    EXPECT_EQ(CurrentSoundPosition(*restored->instrument.data, 0, speed.index), before);
}

}  // namespace
}  // namespace zendari
