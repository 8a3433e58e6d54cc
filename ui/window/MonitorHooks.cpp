// Monitor hooks: posted events only, never a widget call.
#include "MonitorHooks.h"

#include <QCoreApplication>

#include "AppServices.h"
#include "CZendariView.h"
#include "UiEvents.h"

namespace zendari {

namespace {

const MonitorTargets& TargetsOf(void* context) {
    // The hooks receive the pointer untyped, so this cast holds only while ConnectMonitorHooks
    // stores the address of a MonitorTargets as the context.
    return *static_cast<const MonitorTargets*>(context);
}

void PostProgramChange(void* context, uint32_t request) {
    // postEvent may be called from another thread and takes ownership of the event, which
    // therefore has to be allocated with new and not touched afterwards.
    QCoreApplication::postEvent(TargetsOf(context).window, new ProgramSyncEvent(1, request));
}

void Pass(void* context, uint64_t passNumber) {
    const MonitorTargets& t = TargetsOf(context);
    t.view->RefreshLiveDisplays();
    // With a period of 5 this posts on pass numbers 0, 5, 10 and so on.
    if (passNumber % audioPollEveryPasses == 0)
        QCoreApplication::postEvent(t.window, new QEvent(EventType(UiMessage::audioPoll)));
}

void VoicesAndLoad(void* context, int voiceLimit, int reportedLoad) {
    const MonitorTargets& t = TargetsOf(context);
    // The load is turned into a percentage here, before posting, so the event carries finished
    // numbers.
    QCoreApplication::postEvent(
        t.window, new VoicesLoadEvent(voiceLimit, LoadPercent(*t.services, reportedLoad)));
}

void Problem(void* context, const std::string& text) {
    QCoreApplication::postEvent(TargetsOf(context).window,
                                new NoticeEvent(QString::fromStdString(text)));
}

// On the status line: playing goes on, and a box would stop the player.
void MidiOverflow(void* context, const std::string& text) {
    QCoreApplication::postEvent(TargetsOf(context).window,
                                new NoticeEvent(QString::fromStdString(text), true));
}

}  // namespace

void ConnectMonitorHooks(Monitor& monitor, MonitorTargets& targets) {
    // The address of `targets` is stored, not a copy, so later changes to its fields are seen by
    // the hooks.
    monitor.hooks =
        MonitorHooks{PostProgramChange, Pass, VoicesAndLoad, Problem, MidiOverflow, &targets};
}

}  // namespace zendari
