// The sequencer heard end to end: a chord step sounding its three notes, and
// a tempo-synced echo whose delay follows the sequencer tempo.
#include <cmath>

#include "InstrumentFixture.h"
#include "ParameterCatalogue.h"
#include "SequencerEdit.h"
#include "SequencerRuntime.h"
#include "SlotIds.h"

namespace zendari {
namespace {

using test::InstrumentTest;

constexpr int inputOsc1 = 1;

double KeyHz(int key) {
    return 440.0 * std::pow(2.0, (key - 69) / 12.0);
}

// Common tempo in beats per minute through the "Sequencer Tempo" control.
void SetBpm(Instrument& in, int bpm) {
    EditParameter(*in.data, 0, spaceSeqTempo, 0, 295 - bpm);
}

// Chord type 2, "Major" in first inversion, on step note 60: 64, 67 and 72
// sound; the root does not.
TEST_F(InstrumentTest, AChordStepSoundsItsInversion) {
    Edit(0, spaceSound, slotAmpSource, inputOsc1);
    SetSequencerSwitch(*in.data, 0, SequencerSwitch::sequencerOn, true);
    SetStepField(*in.data, 0, 0, stepNote, 60);
    SetStepField(*in.data, 0, 0, stepChord, 2);
    SetStepField(*in.data, 0, 0, stepGate, 100);
    RequestTransport(S(), Transport::startPattern);
    const auto r = Render(4096);
    const std::vector<float> held(r.left.begin() + 1024, r.left.end());
    const double root = test::MagnitudeAt(held, KeyHz(60), 44100.0);
    for (int key : {64, 67, 72})
        EXPECT_GT(test::MagnitudeAt(held, KeyHz(key), 44100.0), 10.0 * root) << "key " << key;
}

// First sample above a small threshold at or after `from`.
long FirstAbove(const std::vector<float>& x, long from) {
    for (long i = from; i < long(x.size()); ++i)
        if (std::abs(x[i]) > 0.002f) return i;
    return -1;
}

// "Echo/Delay Time 1" at the top of its slider is a quarter note, 96 units:
// at 120 beats per minute 96 x 229 samples, at 180 beats per minute 96 x 153.
TEST_F(InstrumentTest, ASyncedEchoRepeatsAQuarterNoteLaterAtTheSequencerTempo) {
    struct Case {
        int bpm;
        long delay;
    } cases[] = {{120, 96 * 229}, {180, 96 * 153}};
    for (const Case& c : cases) {
        Instrument inst = CreateInstrument(44100, 0, &test::SharedTables());
        auto edit = [&](int index, int position) {
            EditParameter(*inst.data, 0, spaceSound, index, position);
        };
        edit(slotAmpSource, inputOsc1);
        edit(slotEchoOn, 1);
        edit(slotEchoSync, 1);
        edit(slotEchoTime1, 0);
        edit(slotEchoTime2, 0);
        edit(slotEchoFeedback, 128);  // no repeats of the repeat
        edit(slotEchoLevel, 0);
        edit(slotEchoHiCut, 0);  // above 22 kHz: no lowpass
        SetBpm(inst, c.bpm);
        Synth& s = *inst.synth;
        // The note comes once the levels have settled from the engine's start.
        constexpr int frames = 49152;
        std::vector<float> left(frames), right(frames);
        for (int f = 0; f < frames; f += 256) {
            if (f == 16384) {
                PushEvent(s.control.queue, s.engine.tickCounter.load(),
                          test::ShortMessage(0x90, 69, 100), 0);
                PushEvent(s.control.queue, s.engine.tickCounter.load(),
                          test::ShortMessage(0x80, 69, 0), 20);
            }
            RenderFloat(s, left.data() + f, right.data() + f, 256);
        }
        const long dry = FirstAbove(left, 0);
        ASSERT_GE(dry, 0);
        const long echo = FirstAbove(left, dry + 8000);
        EXPECT_NEAR(double(echo - dry), double(c.delay), 1.0) << c.bpm << " beats per minute";
    }
}

}  // namespace
}  // namespace zendari
