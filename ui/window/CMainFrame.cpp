// The main window.
#include "CMainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include "AppServices.h"
#include "CAboutDialog.h"
#include "CControlToolBar.h"
#include "CMorphPage.h"
#include "CPartButton.h"
#include "CZendariView.h"
#include "HelpCommands.h"
#include "LiveCommands.h"
#include "ParameterControlBase.h"
#include "PartEvents.h"
#include "ScreenFit.h"
#include "SlotIds.h"
#include "SoundData.h"
#include "StatusPanes.h"
#include "UiEvents.h"
#include "VoiceRequests.h"
#include "WebAddress.h"

namespace zendari {

namespace {

constexpr int initialWidth = 800;
constexpr int initialHeight = 600;
constexpr int recentCount = 4;
// Keeps the low four bits, so a channel is always 0 to 15 and fits a bit of the 16-bit activity
// mask.
constexpr int midiChannelMask = 15;

}  // namespace

CMainFrame::CMainFrame(SoundData& soundData, QWidget* parent)
    : QMainWindow(parent), data_(soundData), context_{&soundData, this, this, &edits_} {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(QStringLiteral("New project - Zendari"));
    setWindowIcon(QIcon(QStringLiteral(":/resources/zendari.svg")));
    resize(initialWidth, initialHeight);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);

    // The menu comes first because the toolbar shares its actions and looks them up while it is
    // being constructed.
    menu_ = BuildMainMenu(*menuBar(), *this);
    addAction(menu_.actions.value(command::helpHere));
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    toolBar_ = new CControlToolBar(menu_, this);
    addToolBar(Qt::TopToolBarArea, toolBar_);

    view_ = new CZendariView(context_, this);
    setCentralWidget(view_);
    // The menu actions belong to the view's morph page, so this has to follow the creation of the
    // view.
    SetParameterMenuActions(&view_->MorphPage().MenuActions());

    ConnectOwnCommands();
    resize(SizeWithinScreen(*this, size()));
    new CHelpCommands(*this, *view_);  // a child of the frame, which owns it
    // The part item texts and the command states are brought up to date as a menu opens, so
    // changes made elsewhere since the last update still show correctly.
    connect(menu_.partMenu, &QMenu::aboutToShow, this, [this] { ShowPartItemTexts(); });
    for (QMenu* m : {menu_.projectMenu, menu_.sequencerMenu, menu_.wavefileMenu, menu_.midiMenu,
                     menu_.systemMenu})
        connect(m, &QMenu::aboutToShow, this, [this] { UpdateCommandStates(); });
    messenger_.SetParent(this);
    messenger_.SetStatusLine([this](const QString& text) { statusBar()->showMessage(text); });
    UpdateCommandStates();
    RefreshPartButtons();
    // The first synchronisation of the selectors.
    QCoreApplication::postEvent(this, new ProgramSyncEvent(0, 0));
}

CMainFrame::~CMainFrame() {
    // The monitor thread was started with targets that point at this frame and its view, so it is
    // stopped before either goes. The view is then deleted by hand, because Qt would otherwise
    // delete it in the base class destructor, after the members of this class are gone.
    StopLiveServices();
    // The controls leave the edit relay as they go, before the relay does.
    delete view_;
    view_ = nullptr;
}

void CMainFrame::ConnectOwnCommands() {
    for (const auto& [id, action] : menu_.actions.asKeyValueRange()) {
        // The handler is looked up when the action fires, not now, so one connected or replaced
        // later through ConnectCommand takes effect without a new connection.
        connect(action, &QAction::triggered, this, [this, id = id] {
            const auto handler = handlers_.constFind(id);
            if (handler != handlers_.constEnd() && *handler) (*handler)();
            // Qt flips a checkable action's mark on a click before the handler runs. This update
            // sets the marks back to the real state, for example when the sync mode already in
            // force is chosen again.
            UpdateCommandStates();
        });
    }
    handlers_.insert(command::exitApp, [this] { close(); });
    handlers_.insert(command::panic, [this] { Panic(); });
    for (int part = 0; part < numParts; ++part)
        handlers_.insert(command::selectPart[part], [this, part] { SelectPart(part); });
    handlers_.insert(command::internalSync, [this] { SetSync(SyncMode::internal); });
    handlers_.insert(command::externalSync, [this] { SetSync(SyncMode::external); });
    handlers_.insert(command::externalSyncSong, [this] { SetSync(SyncMode::externalSong); });
    handlers_.insert(command::externalSyncPattern, [this] { SetSync(SyncMode::externalPattern); });
    const struct {
        int command;
        Transport transport;
    } transports[] = {{command::startSequencer, Transport::startPattern},
                      {command::stopSequencer, Transport::stopPattern},
                      {command::startSong, Transport::startSong},
                      {command::stopSong, Transport::stopSong}};
    for (const auto& t : transports)
        handlers_.insert(t.command, [this, t] { RequestTransport(*data_.synth, t.transport); });
    handlers_.insert(command::webPage, [this] { OpenWebAddress(HomePageAddress(), messenger_); });
    handlers_.insert(command::about, [this] {
        CAboutDialog about(messenger_, this);
        about.exec();
    });
    // UpdateCommandStates sets the marks on these items, and a mark shows only on a checkable
    // action.
    for (int id : {command::internalSync, command::externalSync, command::externalSyncSong,
                   command::externalSyncPattern, command::recordWave, command::stopRecording})
        Action(id)->setCheckable(true);
    for (const SampleRateCommand& rate : sampleRateCommands)
        Action(rate.command)->setCheckable(true);
}

void CMainFrame::ConnectCommand(int command, std::function<void()> handler) {
    // A second handler for the same command replaces the first. The update enables the item at
    // once, unless a rule forbids it.
    handlers_.insert(command, std::move(handler));
    UpdateCommandStates();
}

void CMainFrame::ConnectEnableRule(int command, std::function<bool()> rule) {
    // The rule only narrows: a command without a handler stays disabled whatever its rule returns.
    enableRules_.insert(command, std::move(rule));
    UpdateCommandStates();
}

void CMainFrame::ConnectCloseGuard(std::function<bool()> mayClose) {
    mayClose_ = std::move(mayClose);
}

void CMainFrame::ConnectProgramSync(std::function<void(int, uint32_t)> handler) {
    programSync_ = std::move(handler);
}

void CMainFrame::ConnectPartSwitch(std::function<void(int)> handler) {
    // Once set, this handler carries out the whole switch in SelectPart, including the change of
    // data_.editedPart.
    partSwitch_ = std::move(handler);
}

void CMainFrame::AttachServices(AppServices& services, AppSettings& settings) {
    services_ = &services;
    new CStatusPanes(*statusBar(), services);  // a child of the status bar, which owns it
    ConnectLiveCommands(*this, services, settings);
    // The targets are filled and the hooks connected before the thread starts, so the monitor does
    // not run without them. liveRunning_ is set last and tells StopLiveServices that there is
    // something to stop.
    monitorTargets_ = {this, view_, &services};
    ConnectMonitorHooks(services.monitor, monitorTargets_);
    StartMonitorThread(services.monitor);
    liveRunning_ = true;
}

void CMainFrame::ShowDeviceMessages() {
    if (!services_) return;
    messenger_.TellNews(TakeDeviceMessages(*services_));
    UpdateCommandStates();
}

void CMainFrame::StopLiveServices() {
    // Both closeEvent and the destructor come here. Clearing the flag first makes the second call
    // return at once, and a call before AttachServices does nothing.
    if (!services_ || !liveRunning_) return;
    liveRunning_ = false;
    AppServices& s = *services_;
    // A running recording is finished before the devices stop. An empty string from StopRecording
    // means success; anything else is shown as a write problem.
    if (IsRecording(s.recorder)) {
        const std::string error = StopRecording(s.recorder);
        if (!error.empty()) messenger_.Tell(RecordingMessage(RecordingProblem::write, error));
    }
    StopDevices(s);
    StopMonitorThread(s.monitor);
}

void CMainFrame::PollDevices() {
    // A poll event may still be queued when the services stop, so it is ignored from then on.
    if (!services_ || !liveRunning_) return;
    PollAudio(*services_->audio);
    ShowDeviceMessages();
}

void CMainFrame::TellOnce(const QString& text) {
    messenger_.TellOnce({QStringLiteral("Write error"), text, {}, MessageIcon::warning});
}

void CMainFrame::UpdateCommandStates() {
    for (const auto& [id, action] : menu_.actions.asKeyValueRange()) {
        const auto rule = enableRules_.constFind(id);
        // An item is enabled when it has a handler and its rule, if it has one, agrees. An empty
        // std::function counts as no rule.
        action->setEnabled(handlers_.contains(id) &&
                           (rule == enableRules_.constEnd() || !*rule || (*rule)()));
    }

    const SequencerClipboard& clipboard = data_.sequencerEdit.clipboard;
    QAction* paste = Action(command::paste);
    const std::string_view pasteLabel = PasteLabel(clipboard);
    paste->setText(QString::fromUtf8(pasteLabel.data(), qsizetype(pasteLabel.size())));
    // This overrides the state from the loop above: paste depends on its handler and on the
    // clipboard holding something, not on an enable rule.
    paste->setEnabled(handlers_.contains(command::paste) && clipboard.kind != PatternScope::none);

    // The recorder's items stay enabled, so that their check marks (record
    // while recording, stop while not) never sit on a greyed item; choosing
    // the checked one changes nothing. Without the recorder both are greyed
    // and unchecked.
    Action(command::recordWave)->setChecked(handlers_.contains(command::recordWave) && recording_);
    Action(command::stopRecording)
        ->setChecked(handlers_.contains(command::stopRecording) && !recording_);

    // The mode is read back from the synth and not remembered from the last click, so at most one
    // of the four items is checked.
    const SyncMode sync = CurrentSyncMode(*data_.synth);
    Action(command::internalSync)->setChecked(sync == SyncMode::internal);
    Action(command::externalSync)->setChecked(sync == SyncMode::external);
    Action(command::externalSyncSong)->setChecked(sync == SyncMode::externalSong);
    Action(command::externalSyncPattern)->setChecked(sync == SyncMode::externalPattern);

    const int rate = data_.synth->engine.sampleRate;
    // A sample rate that is not in the table leaves all the rate items unchecked.
    for (const SampleRateCommand& r : sampleRateCommands)
        Action(r.command)->setChecked(r.rate == rate);

    // The placeholder is never selectable. The real entries can be chosen only once
    // ConnectRecentProject has supplied a function to open them.
    Action(command::recentProjects)->setEnabled(false);
    for (QAction* item : recentItems_) item->setEnabled(bool(openRecent_));
}

void CMainFrame::SetSync(SyncMode mode) {
    SetSyncMode(*data_.synth, mode);
}

void CMainFrame::Panic() {
    for (int part = 0; part < numParts; ++part)
        PostVoiceRequest(data_.synth->engine, part, requestRelease);
}

void CMainFrame::ShowPartItemTexts() {
    for (int part = 0; part < numParts; ++part)
        Action(command::selectPart[part])->setText(PartItemText(part, part == data_.editedPart));
}

void CMainFrame::SelectPart(int part) {
    if (part < 0 || part >= numParts) return;
    // Without a connected handler the frame switches by itself. The pages are stored while
    // editedPart still names the old part, since afterwards their values would land in the new
    // one. The refresh runs with engine writes suppressed, so showing the new part does not write
    // its values back to the engine.
    if (partSwitch_) {
        partSwitch_(part);
    } else {
        view_->StorePages();
        data_.editedPart = part;
        SetEngineWritesSuppressed(data_, true);
        view_->RefreshPages();
        SetEngineWritesSuppressed(data_, false);
    }
    view_->RefreshPartFlags(false);
    RefreshPartButtons();
}

void CMainFrame::PostVoicesLoad(int voiceLimit, double loadPercent) {
    // Posting lets the caller return without touching a widget; event() sets the text later on the
    // frame's own thread. Qt owns the event from here on.
    QCoreApplication::postEvent(this, new VoicesLoadEvent(voiceLimit, loadPercent));
}

void CMainFrame::RefreshPartButtons() {
    const uint16_t activity = TakeMidiActivity(data_.synth->control);
    const Engine& engine = data_.synth->engine;
    for (int part = 0; part < numParts; ++part) {
        // Each part tests the bit of its own MIDI channel: a stored channel of 2 tests mask 4.
        // Parts sharing a channel light together, and activity takes precedence over the selected
        // image until a refresh finds the bit clear.
        const int channel = engine.partMix[part].I(mixChannel) & midiChannelMask;
        PartImage image = part == data_.editedPart ? PartImage::selected : PartImage::notSelected;
        if (activity & (1u << channel)) image = PartImage::activity;
        toolBar_->PartButton(part).SetImage(image);
    }
}

void CMainFrame::SetRecording(bool recording) {
    recording_ = recording;
    UpdateCommandStates();
}

void CMainFrame::SetRecentProjects(const QStringList& paths) {
    // Entries beyond the first recentCount are dropped, so the list must arrive with the newest
    // first.
    recent_ = paths.mid(0, recentCount);
    RebuildRecentItems();
}

void CMainFrame::ConnectRecentProject(std::function<void(const QString&)> open) {
    openRecent_ = std::move(open);
    UpdateCommandStates();
}

void CMainFrame::AddRecentProject(const QString& path) {
    QStringList paths = recent_;
    // Removing the path before putting it in front keeps it from appearing twice. From A, B, C, D,
    // adding C gives C, A, B, D, while adding E gives E, A, B, C because SetRecentProjects cuts
    // the list to four. Paths are compared as plain strings.
    paths.removeAll(path);
    paths.prepend(path);
    SetRecentProjects(paths);
}

void CMainFrame::RebuildRecentItems() {
    qDeleteAll(recentItems_);
    recentItems_.clear();
    QAction* placeholder = Action(command::recentProjects);
    // The placeholder shows only while the list is empty, but even when hidden it marks the place:
    // each item is inserted before it, which keeps the items in list order.
    placeholder->setVisible(recent_.isEmpty());
    for (int i = 0; i < recent_.size(); ++i) {
        const QString path = recent_[i];
        auto* item =
            new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()), this);
        item->setStatusTip(path);
        connect(item, &QAction::triggered, this, [this, path] {
            if (openRecent_) openRecent_(path);
        });
        menu_.projectMenu->insertAction(placeholder, item);
        recentItems_.push_back(item);
    }
    // The items are new, so their enabled state has yet to be set.
    UpdateCommandStates();
}

void CMainFrame::RegisterContextTarget(const ContextTarget& target) {
    target_ = target;
    // The widget is kept beside the target because MenuStateForTarget and RouteContextCommand
    // check it before using the target. A target without a control clears it, and later context
    // commands then do nothing.
    targetWidget_ = target.control ? &target.control->Widget() : nullptr;
}

ParameterMenuState CMainFrame::MenuStateForTarget() const {
    // Without menu actions or a target widget the caller gets a default-constructed state.
    if (!menuActions_ || !targetWidget_) return {};
    return menuActions_->StateFor(target_);
}

void CMainFrame::RouteContextCommand(int command) {
    if (!targetWidget_ || !target_.control) return;
    if (command == command::midiLearn || command == command::midiForget) {
        if (!menuActions_) return;
        if (command == command::midiLearn)
            menuActions_->Learn(target_);
        else
            menuActions_->Forget(target_);
        return;
    }
    if (command >= command::morphFirst && command <= command::morphLast) {
        if (!menuActions_) return;
        // The morph commands are numbered in consecutive groups of morphOperations. The quotient
        // picks the group and the remainder the operation: offset 0 is group 0 with operation 0,
        // and offset morphOperations is group 1 with operation 0.
        const int offset = command - command::morphFirst;
        menuActions_->AssignMorph(target_, offset / morphOperations,
                                  static_cast<MorphOperation>(offset % morphOperations));
        return;
    }
    // Whatever is neither MIDI learn or forget nor a morph command is left to the control itself.
    target_.control->OnContextCommand(command, target_);
}

bool CMainFrame::event(QEvent* event) {
    // The event type decides the cast, so each type must be posted only with its matching event
    // class. Handled events return true; the rest go on to QMainWindow.
    if (event->type() == EventType(UiMessage::voicesLoad)) {
        const auto* e = static_cast<VoicesLoadEvent*>(event);
        toolBar_->VoicesLoadField().setText(VoicesLoadText(e->VoiceLimit(), e->LoadPercent()));
        // The part buttons have no event of their own here; they are redrawn with each load
        // report, which keeps the activity images current.
        RefreshPartButtons();
        return true;
    }
    if (event->type() == EventType(UiMessage::programSync)) {
        const auto* e = static_cast<ProgramSyncEvent*>(event);
        if (programSync_) programSync_(e->Kind(), e->Request());
        return true;
    }
    if (event->type() == EventType(UiMessage::audioPoll)) {
        PollDevices();
        return true;
    }
    if (event->type() == EventType(UiMessage::userNotice)) {
        const auto* notice = static_cast<NoticeEvent*>(event);
        // Notices meant for the status line are told each time they arrive, while the others go
        // through TellOnce.
        if (notice->StatusLine())
            messenger_.Tell(
                {QStringLiteral("MIDI input"), notice->Text(), {}, MessageIcon::warning, true});
        else
            TellOnce(notice->Text());
        return true;
    }
    return QMainWindow::event(event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The guard is asked before anything is stopped, so a refused close leaves audio, MIDI and a
    // running recording as they were.
    if (mayClose_ && !mayClose_()) {
        event->ignore();
        return;
    }
    StopLiveServices();
    QMainWindow::closeEvent(event);
}

}  // namespace zendari
