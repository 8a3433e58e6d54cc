// The sequencer's live display data. Every word read here is one the audio
// thread writes with single relaxed stores.
#include "SequencerDisplay.h"

#include <QCoreApplication>
#include <algorithm>

#include "ClockSync.h"
#include "SequencerData.h"
#include "SequencerRuntime.h"
#include "Synth.h"
#include "UiEvents.h"

namespace zendari {

namespace {
// Carries the running sequencer's state to the pages as a plain copy inside a posted Qt event.
// PostSequencerDisplay takes one snapshot and posts a separate event with it to each receiver,
// where CSequencerFollower::event unpacks it and calls ShowLive. A reload request goes the other
// way, from a page to the frame, as a ValueEvent. PositionText formats a unit count.
constexpr int32_t unitsPerBeat = 96;
constexpr int32_t beatsPerBar = 4;
}  // namespace

SequencerDisplay TakeSequencerDisplay(Synth& s) {
    const SequencerRuntime& q = s.sequencer;
    SequencerDisplay d;
    d.running = SequencerRunning(s);
    d.songMode = q.songMode.load(std::memory_order_relaxed) != 0;
    d.externalSync = s.sync.external.load(std::memory_order_relaxed) != 0;
    d.externalBpm = ExternalTempoBpm(s);
    d.songCurrent = SharedLoad(s.sequencerData.song.current);
    d.patternSwitched = TakeSequencerRefresh(s);
    for (int p = 0; p < numParts; ++p) {
        const PartPlay& pp = q.parts[p];
        d.parts[p] = {SharedLoad(pp.currentPattern), SharedLoad(pp.noteStep),
                      SharedLoad(pp.controlStep), SharedLoad(pp.unitCounter)};
    }
    return d;
}

QEvent::Type SequencerDisplayEvent::Type() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool CSequencerFollower::PostSequencerReload(QObject* frame) {
    if (!frame) return false;
    QCoreApplication::postEvent(frame, new ValueEvent(UiMessage::sequencerRefresh, 0));
    return true;
}

bool CSequencerFollower::event(QEvent* event) {
    if (event->type() == SequencerDisplayEvent::Type()) {
        ShowLive(static_cast<SequencerDisplayEvent*>(event)->Display());
        return true;
    }
    return CPageExtension::event(event);
}

void PostSequencerDisplay(Synth& s, std::initializer_list<QObject*> receivers) {
    // Taken once before the loop: the refresh request is taken with the snapshot, so a snapshot
    // per receiver could leave later pages without patternSwitched.
    const SequencerDisplay display = TakeSequencerDisplay(s);
    for (QObject* receiver : receivers)
        if (receiver) QCoreApplication::postEvent(receiver, new SequencerDisplayEvent(display));
}

// 500 units give bar 500 / 384 + 1 = 2, beat 500 / 96 % 4 + 1 = 2 and tick 500 % 96 = 20, so
// "0002:02:20". A negative count reads as 0, "0001:01:00".
QString PositionText(int32_t units) {
    const int32_t u = std::max<int32_t>(units, 0);
    const int32_t bar = u / (unitsPerBeat * beatsPerBar) + 1;
    const int32_t beat = u / unitsPerBeat % beatsPerBar + 1;
    const int32_t tick = u % unitsPerBeat;
    return QStringLiteral("%1:%2:%3")
        .arg(bar, 4, 10, QLatin1Char('0'))
        .arg(beat, 2, 10, QLatin1Char('0'))
        .arg(tick, 2, 10, QLatin1Char('0'));
}

}  // namespace zendari
