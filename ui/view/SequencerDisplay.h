// What a monitor pass hands the sequencer and song pages: the transport, where
// each part plays, the song's current entry, the tempo measured from external
// clock, and whether the sequencer switched patterns by itself since the last
// pass. The monitor thread reads the running sequencer's shared words and
// posts a copy to each page; the pages show it on the user-interface thread.
#pragma once

#include <QEvent>
#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>

#include "CParameterPage.h"
#include "EngineDimensions.h"

class QObject;

namespace zendari {

struct Synth;

struct PartPosition {
    int32_t pattern = -1;  // the pattern code the part plays
    int32_t noteStep = 0;
    int32_t controlStep = 0;
    int32_t units = 0;  // units played since the start (96 per beat)
};

struct SequencerDisplay {
    bool running = false;
    bool songMode = false;
    bool externalSync = false;
    bool patternSwitched = false;  // pattern select or the song changed a pattern
    int externalBpm = 0;           // the tempo of the external clock, 40..295
    int32_t songCurrent = 0;       // the song's current entry
    std::array<PartPosition, numParts> parts{};
};

// Monitor thread: reads the sequencer and takes its refresh request.
SequencerDisplay TakeSequencerDisplay(Synth& synth);

class SequencerDisplayEvent final : public QEvent {
public:
    explicit SequencerDisplayEvent(const SequencerDisplay& display)
        : QEvent(Type()), display_(display) {}
    // Any thread: the event type, registered once.
    static QEvent::Type Type();
    const SequencerDisplay& Display() const { return display_; }

private:
    SequencerDisplay display_;
};

// The part of a page that follows the running sequencer: it receives the
// snapshots, and asks the main window for the sequencer page's full reload.
class CSequencerFollower : public CPageExtension {
public:
    using CPageExtension::CPageExtension;

protected:
    virtual void ShowLive(const SequencerDisplay& display) = 0;
    // Posts the full reload (WM_USER + 14) to `frame`; false without one.
    static bool PostSequencerReload(QObject* frame);
    bool event(QEvent* event) override;
};

// Monitor thread: one snapshot, posted to every receiver that exists.
void PostSequencerDisplay(Synth& synth, std::initializer_list<QObject*> receivers);

// "%04d:%02d:%02d": bar, beat and tick of `units` (96 units per beat, four
// beats per bar), bar and beat counted from 1. Any thread.
QString PositionText(int32_t units);

}  // namespace zendari
