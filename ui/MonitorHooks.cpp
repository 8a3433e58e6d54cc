// Monitor hooks: posted events only, never a widget call.
#include "MonitorHooks.h"

#include <QCoreApplication>

#include "AppServices.h"
#include "CMainFrame.h"
#include "CZendariView.h"
#include "UiEvents.h"

namespace zendari {

namespace {

// The context must be the CMainFrame pointer that ConnectMonitorHooks stored; the cast cannot
// check it.
CMainFrame& FrameOf(void* context) {
    return *static_cast<CMainFrame*>(context);
}

// postEvent takes ownership of the heap event and returns without waiting for the frame to handle
// it.
void PostProgramChange(void* context, uint32_t request) {
    QCoreApplication::postEvent(&FrameOf(context), new ProgramSyncEvent(1, request));
}

void Pass(void* context, uint64_t passNumber) {
    CMainFrame& frame = FrameOf(context);
    frame.View().RefreshLiveDisplays();
    // The displays are refreshed on each pass, the audio poll is posted only when the pass number
    // is a multiple of the interval.
    if (passNumber % audioPollEveryPasses == 0)
        QCoreApplication::postEvent(&frame, new QEvent(EventType(UiMessage::audioPoll)));
}

void VoicesAndLoad(void* context, int voiceLimit, int reportedLoad) {
    CMainFrame& frame = FrameOf(context);
    frame.PostVoicesLoad(voiceLimit, LoadPercent(*frame.Services(), reportedLoad));
}

// The text is converted into the event's own string, so the caller's string need only last for the
// call.
void Problem(void* context, const std::string& text) {
    QCoreApplication::postEvent(&FrameOf(context), new NoticeEvent(QString::fromStdString(text)));
}

// On the status line: playing goes on, and a box would stop the player.
void MidiOverflow(void* context, const std::string& text) {
    QCoreApplication::postEvent(&FrameOf(context),
                                new NoticeEvent(QString::fromStdString(text), true));
}

}  // namespace

// The hooks are filled by position. Problem and MidiOverflow have the same signature, so swapping
// them would compile unnoticed. The frame must outlive the monitor's use of them.
void ConnectMonitorHooks(Monitor& monitor, CMainFrame& frame) {
    monitor.hooks =
        MonitorHooks{PostProgramChange, Pass, VoicesAndLoad, Problem, MidiOverflow, &frame};
}

}  // namespace zendari
