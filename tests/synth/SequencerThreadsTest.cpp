// The user-interface thread editing patterns, the song and the tempo while
// the audio thread plays them from the control tick and the MIDI thread
// pushes clock messages: every shared word is a single atomic access, so the
// ThreadSanitizer build finds no race here, and the edits land.
#include <atomic>
#include <thread>

#include "InstrumentFixture.h"
#include "ParameterCatalogue.h"
#include "SequencerApply.h"
#include "SequencerEdit.h"
#include "SequencerRuntime.h"
#include "SlotIds.h"
#include "SongEdit.h"

namespace zendari {
namespace {

using test::InstrumentTest;

TEST_F(InstrumentTest, EditsFromTheInterfaceThreadMeetThePlayingSequencer) {
    Edit(0, spaceSound, slotAmpSource, 1);
    SetSequencerSwitch(*in.data, 0, SequencerSwitch::sequencerOn, true);
    SetSongEditEntry(*in.data, PatternCode(0, 0, 1), 1);
    SongInsert(*in.data, 0);
    SetSyncMode(S(), SyncMode::external);
    RequestTransport(S(), Transport::startPattern);

    std::atomic<bool> done{false};
    std::atomic<int> rendered{0};
    bool finite = true;
    std::thread audio([&] {
        std::vector<float> l(256), r(256);
        for (int segment = 0; segment < 600; ++segment) {
            RenderFloat(S(), l.data(), r.data(), 256);
            finite = finite && test::AllFinite(l);
            rendered = segment + 1;
        }
        done = true;
    });
    std::thread midi([&] {
        uint32_t ms = 0;
        while (!done) {
            PushEvent(S().control.queue, E().tickCounter.load(), 0xF8, ms += 20);
            std::this_thread::yield();
        }
    });
    int edits = 0;
    while (!done) {
        const int n = edits++;
        ApplySequencerParam(*in.data, 0, spaceStepNote, n % 16, n % 73);
        ApplySequencerParam(*in.data, 0, spaceSeqTempo, 0, 100 + n % 100);
        SetStepField(*in.data, 0, n % 64, stepChord, n % 66);
        Randomize(*in.data, randomAllParameters);
        SelectPattern(*in.data, PatternSelector::number, n % 2);
        SongTogglePart(*in.data, 1 + n % 12);
        SongLine(in.synth->sequencerData.song, 1);
        if (n % 50 == 0) RequestTransport(S(), n % 100 == 0 ? Transport::startSong : Transport::startPattern);
    }
    audio.join();
    midi.join();
    EXPECT_EQ(rendered, 600);
    EXPECT_TRUE(finite);
    EXPECT_GT(edits, 1);
    // The last tempo edit holds: 295 - position beats per minute.
    const int position = 100 + (edits - 1) % 100;
    EXPECT_EQ(S().sequencer.masterTempo, 295 - position);
    EXPECT_EQ(S().sequencer.parts[0].samplesPerUnit, 44100 * 60 / ((295 - position) * 96));
}

}  // namespace
}  // namespace zendari
