// The part mixer on real widgets: each strip drives its own part whatever
// part is edited; the channel and split menu; the keyboard split learned from
// keys played on another thread while that thread renders, as the audio
// thread does; and the level meters fed from the peak registers on the shown
// page only.
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSlider>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "CZendariChannelField.h"
#include "CZendariMeter.h"
#include "MenuFields.h"
#include "RenderCycle.h"
#include "TimedEventQueue.h"
#include "UiFixture.h"
#include "ValueTexts.h"

namespace zendari::test {
namespace {

// Tab indexes count from 0 in the order of the tab bar.
constexpr int partMixerTab = 9;
constexpr int formantTab = 3;
constexpr int filterAmpTab = 4;
// Far below float resolution near 1, so 1.0 + eps still compares equal to 1.0f.
constexpr double eps = 1e-12;

// The widget ids follow no regular step, so each table lists them by part index from 0:
// levelIds[2] is the level slider of part 3.
constexpr std::array<int, numParts> levelIds = {1421, 1080, 1083, 1098, 1104, 1110,
                                                1116, 1122, 1128, 1136, 1144, 1154};
constexpr std::array<int, numParts> reverbIds = {1190, 1197, 1203, 1208, 1212, 1217,
                                                 1222, 1228, 1233, 1239, 1246, 1252};
constexpr std::array<int, numParts> chorusIds = {1187, 1193, 1199, 1205, 1210, 1214,
                                                 1219, 1225, 1231, 1236, 1242, 1249};
constexpr std::array<int, numParts> panIds = {1486, 1487, 1488, 1489, 1490, 1491,
                                              1492, 1493, 1494, 1495, 1496, 1497};
constexpr std::array<int, numParts> meterIds = {1893, 1895, 1897, 1899, 1901, 1903,
                                                1905, 1907, 1910, 1912, 1914, 1916};
// These two names count parts from 1, while the engine arrays count from 0: part 3 is partMix[2]
// and part 2 is partMix[1].
constexpr int part3Channel = 1464;
constexpr int part2Voices = 1474;

// dBgain(lo, hi, c) = 10^((lo + c (hi - lo) / 127) / 20).
double DbGain(double lo, double hi, double c) {
    // c may exceed 127. The strips reach 128 at position 0, which lies a little above hi: -64 +
    // 128 * 76 / 127 = 12.6 dB.
    return std::pow(10.0, (lo + c * (hi - lo) / 127.0) / 20.0);
}

// The meter image of a level: 23 up to 0.001, else 24 - trunc(24 d^2) with
// d = (20 log10 v + 64) / 76, kept to 0..23.
int ExpectedImage(double v) {
    // Leaving early keeps zero and negative levels away from the logarithm, whose result could not
    // be cast to int. A level of 0.2 goes on: d = 0.658, 24 d^2 = 10.4, image 14.
    if (v <= 0.001) return 23;
    const double d = (20.0 * std::log10(v) + 64.0) / 76.0;
    return std::clamp(24 - static_cast<int>(std::trunc(24.0 * d * d)), 0, 23);
}

uint32_t NoteOn(int channel, int key) {
    // Status in the low byte, then key, then velocity 100. Channel 4 with key 67 gives 0x644394.
    // The channel must be 0 to 15, or it would spill into the status bits.
    return uint32_t(0x90 | channel) | uint32_t(key) << 8 | 100u << 16;
}

// A MIDI keyboard and the audio thread in one: renders block after block
// and, whenever a key-learn request is raised on `channel`, plays the next of
// `keys` once.
class KeyboardAndAudio {
public:
    // The thread starts inside the constructor and uses the synth by reference, so the synth must
    // outlive this object.
    KeyboardAndAudio(Synth& synth, int channel, std::vector<int> keys)
        : synth_(synth), channel_(channel), keys_(std::move(keys)), thread_([this] { Run(); }) {}
    // The loop sees the flag on its next turn. Without the join, destroying a running thread would
    // end the program.
    ~KeyboardAndAudio() {
        stop_.store(true);
        thread_.join();
    }
    int Played() const { return played_.load(); }

private:
    void Run() {
        std::array<float, 32> left{};
        std::array<float, 32> right{};
        const auto start = std::chrono::steady_clock::now();
        std::atomic<uint8_t>& request = synth_.control.heldKeys.learnRequest[channel_];
        // A request can stay raised over several turns of the loop, and without this flag each
        // turn would use up another key. With keys 67 and 48, the first raise plays 67; 48 waits
        // until the request has been seen lowered and raised again.
        bool answered = false;  // the raised request already has its key
        while (!stop_.load()) {
            const bool raised = request.load(std::memory_order_acquire) != 0;
            if (!raised) answered = false;
            const int next = played_.load();
            // Once the keys are used up, or if none were given, a request goes unanswered and only
            // the rendering continues.
            if (raised && !answered && next < int(keys_.size())) {
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - start);
                // The note is queued ahead of the render call in the same turn, stamped with the
                // current tick and the milliseconds since the thread began.
                PushEvent(synth_.control.queue, synth_.engine.tickCounter.load(),
                          NoteOn(channel_, keys_[next]), uint32_t(ms.count()));
                // Counted after the push, so Played() does not report a key that is not yet in the
                // queue.
                played_.store(next + 1);
                answered = true;
            }
            // Rendering goes on in every turn, with or without a key, in blocks of 32 frames whose
            // sound is thrown away.
            RenderFloat(synth_, left.data(), right.data(), int(left.size()));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    Synth& synth_;
    int channel_;
    std::vector<int> keys_;
    // The test thread sets stop_ and reads played_ while Run() is working, hence the atomics.
    std::atomic<bool> stop_{false};
    std::atomic<int> played_{0};
    // Must stay the last member: members are initialised in order of declaration, and Run() uses
    // all the others as soon as the thread starts.
    std::thread thread_;
};

// Every 5 ms, the prompt of the open "Define keyboard split" dialog, once per
// dialog; `cancelAt` (1 or 2) presses "Cancel" on that dialog.
class SplitDialogWatch {
public:
    explicit SplitDialogWatch(int cancelAt = 0) : cancelAt_(cancelAt) {
        // The lambda holds this without a context object, which works because timer_ is a member
        // and stops firing when the watch is destroyed.
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start(5);
        // A dialog that no key ends would hang the test: close it.
        QTimer::singleShot(20000, &timer_, [] {
            // The timer is the context of this single shot, so it is dropped if the watch ends
            // first. With no dialog open there is nothing to close.
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
    }
    const QStringList& Prompts() const { return prompts_; }
    // Filled in step with the prompts, so equal indexes belong to the same dialog.
    QStringList titles;

private:
    void Look() {
        QWidget* modal = QApplication::activeModalWidget();
        // The timer finds the same dialog many times while it stays open; only a new one is
        // recorded.
        if (!modal || modal == last_) return;
        auto* text = modal->findChild<QPlainTextEdit*>(QStringLiteral("ctl1562"));
        // A modal widget without the prompt field is passed over and not remembered, so it is
        // looked at again on the next tick.
        if (!text) return;
        last_ = modal;
        prompts_.push_back(text->toPlainText());
        titles.push_back(modal->windowTitle());
        // Compared after the prompt is added, so 1 means the first dialog. The default 0 matches
        // none and lets every dialog run.
        if (int(prompts_.size()) == cancelAt_)
            if (auto* cancel = modal->findChild<QAbstractButton*>(QStringLiteral("ctl2")))
                cancel->click();
    }

    int cancelAt_;
    QTimer timer_;
    // Becomes null when the dialog is deleted, so a second dialog created at the same address
    // still counts as new.
    QPointer<QWidget> last_;
    QStringList prompts_;
};

const QString lowestPrompt = QStringLiteral("Press lowest key responding to part on MIDI-Keyboard");
const QString highestPrompt =
    QStringLiteral("Press highest key responding to part on MIDI-Keyboard");

using PartMixerTest = UiTest;

TEST_F(PartMixerTest, EachStripDrivesItsOwnPartWhateverPartIsEdited) {
    // The edited part stays the same throughout, so a strip that followed it instead of its own
    // part would change the wrong entry.
    frame->SelectPart(7);
    frame->View().SelectTab(partMixerTab);
    struct Row {
        const char* what;
        const std::array<int, numParts>& ids;
        MixTarget target;
        double atPositionZero;  // the target at position 0 (x = 1)
    };
    const Row rows[] = {
        // e = 128 sqrt(x) = 128: dBgain(-64, 12, 128) + eps.
        {"level", levelIds, mixTargetVolume, DbGain(-64, 12, 128) + eps},
        {"reverb send", reverbIds, mixTargetReverb, DbGain(-40, 0, 128) + eps},
        {"chorus send", chorusIds, mixTargetChorus, 1.0 + eps},
        {"pan", panIds, mixTargetPan, 1.0 + eps},
    };
    for (const Row& row : rows) {
        for (int p = 0; p < numParts; ++p) {
            SCOPED_TRACE(std::string(row.what) + " of part " + std::to_string(p + 1));
            std::array<float, numParts> before{};
            // Taken before the key press, to show afterwards that the other eleven parts kept
            // exactly the same value.
            for (int q = 0; q < numParts; ++q) before[q] = E().mixTargets[q].F(row.target);
            auto* slider = Find<QSlider>(row.ids[p]);
            slider->setFocus();
            // Home moves the slider to 0 by the user's own path. Position 0 is the loud end of the
            // scale, not silence.
            QTest::keyClick(slider, Qt::Key_Home);
            ASSERT_EQ(slider->value(), 0);
            EXPECT_FLOAT_EQ(E().mixTargets[p].F(row.target), float(row.atPositionZero));
            for (int q = 0; q < numParts; ++q)
                if (q != p) {
                    EXPECT_EQ(E().mixTargets[q].F(row.target), before[q]) << q + 1;
                }
        }
    }
    // The text divides by 128 and the gain by 127, so the display reads exactly 12 dB while the
    // target is near 12.6 dB.
    EXPECT_EQ(ValueText(levelIds[2]), QStringLiteral(" +12 dB")) << "e 76/128 - 64 at e = 128";

    // Mute part 5: only its flag. Solo part 3: every part's "any soloed" word.
    QTest::mouseClick(Find<QAbstractButton>(1506), Qt::LeftButton);
    for (int p = 0; p < numParts; ++p) EXPECT_EQ(E().partMix[p].I(mixMute), p == 4 ? 1 : 0);
    QTest::mouseClick(Find<QAbstractButton>(1503), Qt::LeftButton);
    // The solo flag belongs to one strip, but every part has to know that some part is soloed, so
    // the second word is set in all of them.
    for (int p = 0; p < numParts; ++p) {
        EXPECT_EQ(E().partMix[p].I(mixSolo), p == 2 ? 1 : 0);
        EXPECT_EQ(E().partMix[p].I(mixSoloActive), 1) << "solo active for part " << p + 1;
    }
    // A second click releases the solo, and the shared word must drop in all parts.
    QTest::mouseClick(Find<QAbstractButton>(1503), Qt::LeftButton);
    for (int p = 0; p < numParts; ++p) EXPECT_EQ(E().partMix[p].I(mixSoloActive), 0);

    // 16 voices for part 2: with part 1's 4 the voice limit is 20.
    ChooseInNextMenu(command::voicesFirst + 13);
    // The choice is arranged beforehand because it applies to the next menu that opens.
    Find<CZendariVoicesField>(part2Voices)->OpenMenu(false);
    EXPECT_EQ(E().partMix[1].I(mixVoices), 16);
    EXPECT_EQ(E().voiceLimit.load(), 20);
    EXPECT_EQ(Find<QLineEdit>(part2Voices)->text(), QStringLiteral("16"));

    // The checks so far read the engine; the project's records are compared only after the pages
    // have been stored into them.
    frame->View().StorePages();
    EXPECT_EQ(data->mixerSettings[3][2], 0) << "part 4's level byte";
    EXPECT_EQ(data->mixerSettings[4][mixMute], 1);
    EXPECT_EQ(data->mixerSettings[1][mixVoices], 16);
}

TEST_F(PartMixerTest, ChannelMenuSetsTheChannelAndTheSplitLoadsAndClears) {
    auto* field = Find<CZendariChannelField>(part3Channel);
    EXPECT_EQ(field->text(), QStringLiteral("3"));
    bool shown = false;
    ChooseInNextMenu(command::midiChannelFirst + 4, &shown);
    RightClick(field);
    EXPECT_TRUE(shown);
    // Channels are kept from 0 and shown from 1, so menu entry 4 stores 4 and reads "5".
    EXPECT_EQ(E().partMix[2].I(mixChannel), 4);
    EXPECT_EQ(field->text(), QStringLiteral("5"));
    EXPECT_EQ(E().partMix[0].I(mixChannel), 0) << "the edited part keeps its channel";

    // A project's bytes: channel 5, keys 48 (C3) to 67 (G4); the lower bound
    // lies one below the lowest key.
    MixerSettings& bytes = data->mixerSettings[2];
    bytes[mixChannel] = 4;
    bytes[mixKeyLow] = 47;
    bytes[mixKeyHigh] = 67;
    // Writing the bytes alone changes neither the text nor the engine; loading the field carries
    // them to both.
    field->LoadFromRecords();
    EXPECT_EQ(field->text(), QStringLiteral("5:C3\n - G4"));
    EXPECT_EQ(E().partMix[2].I(mixKeyLow), 47);
    EXPECT_EQ(E().partMix[2].I(mixKeyHigh), 67);

    ChooseInNextMenu(command::clearSplitPoint);
    RightClick(field);
    // A bound of 0 means no bound. Clearing the split resets both bounds and leaves the channel
    // alone.
    EXPECT_EQ(E().partMix[2].I(mixKeyLow), 0);
    EXPECT_EQ(E().partMix[2].I(mixKeyHigh), 0);
    EXPECT_EQ(field->text(), QStringLiteral("5"));
    frame->View().StorePages();
    EXPECT_EQ(bytes[mixChannel], 4);
    EXPECT_EQ(bytes[mixKeyLow], 0);
    EXPECT_EQ(bytes[mixKeyHigh], 0);
}

TEST_F(PartMixerTest, SetSplitpointLearnsTwoKeysPlayedOnTheMidiKeyboard) {
    auto* field = Find<CZendariChannelField>(part3Channel);
    ChooseInNextMenu(command::midiChannelFirst + 4);
    // The part is moved to channel 4 first, the channel on which the simulated keyboard waits for
    // requests.
    RightClick(field);
    // The highest key first: the range still runs from the lower to the higher.
    KeyboardAndAudio keyboard(*synth, 4, {67, 48});
    SplitDialogWatch watch;
    ChooseInNextMenu(command::setSplitPoint);
    // Both dialogs run within this call; the watch's timer and the keyboard thread do their work
    // meanwhile, so the results can be checked right after it.
    RightClick(field);

    EXPECT_EQ(keyboard.Played(), 2);
    EXPECT_EQ(watch.Prompts(), (QStringList{lowestPrompt, highestPrompt}));
    EXPECT_EQ(watch.titles.value(0), QStringLiteral("Define keyboard split"));
    // The lower bound is stored one below the lowest key: 48 gives 47, although 48 was played
    // second.
    EXPECT_EQ(E().partMix[2].I(mixKeyLow), 47);
    EXPECT_EQ(E().partMix[2].I(mixKeyHigh), 67);
    EXPECT_EQ(field->text(), QStringLiteral("5:C3\n - G4"));
    EXPECT_EQ(synth->control.heldKeys.learnRequest[4].load(), 0) << "no request left raised";
    for (int p = 0; p < numParts; ++p)
        if (p != 2) {
            EXPECT_EQ(E().partMix[p].I(mixKeyHigh), 0) << "part " << p + 1;
        }
}

// The bounds start at 10 and 20, so both a cleared and a half-learned split would show. In the
// second round key 60 has already answered the first dialog and must still be discarded.
TEST_F(PartMixerTest, CancelLeavesTheSplitAsItWas) {
    auto* field = Find<CZendariChannelField>(part3Channel);
    for (int cancelAt : {1, 2}) {
        SCOPED_TRACE(cancelAt);
        data->mixerSettings[2][mixKeyLow] = 10;
        data->mixerSettings[2][mixKeyHigh] = 20;
        field->LoadFromRecords();
        // One key for the first dialog; the second, if it comes, gets none.
        KeyboardAndAudio keyboard(*synth, 2,
                                  cancelAt == 1 ? std::vector<int>{} : std::vector<int>{60});
        SplitDialogWatch watch(cancelAt);
        ChooseInNextMenu(command::setSplitPoint);
        RightClick(field);
        // Cancelling the first dialog must also keep the second from opening.
        EXPECT_EQ(watch.Prompts().size(), cancelAt);
        EXPECT_EQ(E().partMix[2].I(mixKeyLow), 10);
        EXPECT_EQ(E().partMix[2].I(mixKeyHigh), 20);
        EXPECT_EQ(synth->control.heldKeys.learnRequest[2].load(), 0) << "the request withdrawn";
    }
}

TEST_F(PartMixerTest, MetersFollowThePeakRegistersOnTheShownPageOnly) {
    // The registers take squares, so each level is squared here. Every part gets a different
    // level, 0.05 to 0.6 at a scale of 0.05, so that swapped meters are noticed.
    const auto setPeaks = [&](double partScale, double filterInput, double amp) {
        for (int p = 0; p < numParts; ++p) {
            const double level = partScale * (p + 1);
            E().partSlots[p].SetF(slotPeakPart, float(level * level));
        }
        E().partSlots[0].SetF(slotPeakFilter1, float(std::pow(4096.0 * filterInput, 2)));
        E().partSlots[0].SetF(slotPeakFilter2, float(std::pow(4096.0 * filterInput, 2)));
        E().partSlots[0].SetF(slotPeakAmp, float(amp * amp));
        E().globals.SetF(globalPeakLeft, 0.01f);   // doubled: 0.2
        E().globals.SetF(globalPeakRight, 0.09f);  // 0.6
    };
    // Each pass clears the registers it reads, so the peaks have to be set again before the next
    // one. The meters change only once the posted event is delivered on this thread.
    const auto monitorPass = [&] {
        std::thread monitor([&] { frame->View().RefreshLiveDisplays(); });
        monitor.join();
        QCoreApplication::sendPostedEvents();
    };
    E().running.store(1);

    frame->View().SelectTab(partMixerTab);
    setPeaks(0.05, 0.3, 0.5);
    monitorPass();
    for (int p = 0; p < numParts; ++p)
        EXPECT_EQ(Find<CZendariMeter>(meterIds[p])->Image(), ExpectedImage(0.05 * (p + 1)))
            << "part " << p + 1;
    EXPECT_EQ(Find<CZendariMeter>(1889)->Image(), ExpectedImage(0.2));
    EXPECT_EQ(Find<CZendariMeter>(1891)->Image(), ExpectedImage(0.6));
    // Meters on pages not shown must stay at 23, the image of silence, although their registers
    // held peaks.
    for (int hidden : {1896, 1898, 1900})
        EXPECT_EQ(Find<CZendariMeter>(hidden)->Image(), 23) << hidden << " is not shown";

    frame->View().SelectTab(filterAmpTab);
    // The part scale changes to 0.08 so that a wrongly refreshed mixer would show: part 1 would go
    // from image 19 to 17.
    setPeaks(0.08, 0.7, 0.9);
    monitorPass();
    EXPECT_EQ(Find<CZendariMeter>(1898)->Image(), ExpectedImage(0.7)) << "Filter 1 input / 4096";
    EXPECT_EQ(Find<CZendariMeter>(1900)->Image(), ExpectedImage(0.9)) << "amplifier output";
    EXPECT_EQ(Find<CZendariMeter>(1896)->Image(), 23);
    for (int p = 0; p < numParts; ++p)
        EXPECT_EQ(Find<CZendariMeter>(meterIds[p])->Image(), ExpectedImage(0.05 * (p + 1)))
            << "the hidden mixer keeps what it showed";

    frame->View().SelectTab(formantTab);
    setPeaks(0.08, 0.4, 0.9);
    monitorPass();
    EXPECT_EQ(Find<CZendariMeter>(1896)->Image(), ExpectedImage(0.4)) << "Filter 2 input / 4096";
    E().running.store(0);
}

// A bound of 0 is left out of the text, and the lower bound is shown one key higher: 60 and 61
// both read C#4, a split of a single key.
TEST(ChannelSplitText, ChannelAloneOrWithItsKeys) {
    struct Case {
        int channel, lower, upper;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, 0, "1"},
        {4, 47, 67, "5:C3\n - G4"},  // keys 48 to 67
        {15, 0, 72, "16:-C5"},       // only the upper bound
        {0, 59, 0, "1:C4-"},         // only the lower bound: from key 60
        {9, 60, 61, "10:C#4\n - C#4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChannelSplitText(c.channel, c.lower, c.upper), QString::fromUtf8(c.text))
            << c.text;
    // Octaves start at -1 for key 0, which makes key 60 C4 and 69 = 5 * 12 + 9 A4.
    EXPECT_EQ(KeyName(0), "C-1");
    EXPECT_EQ(KeyName(69), "A4");
    EXPECT_EQ(KeyName(127), "G9");
}

}  // namespace
}  // namespace zendari::test
