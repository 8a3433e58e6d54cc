// The editor mode's socket to the plug-in, the embedding, and the look for
// changed host values after the user's input.
#include "CEditorLink.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QSocketNotifier>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cerrno>
#include <cmath>

#include "CKeyboardStrip.h"
#include "ControlRegistry.h"
#include "ParameterCatalogue.h"
#include "ParameterControlBase.h"
#include "PluginState.h"
#include "PluginValues.h"
#include "SequencerStorage.h"
#include "SlotIds.h"
#include "SoundData.h"
#include "Synth.h"
#include "UiEvents.h"

namespace zendari {

namespace {

// Input ends in a burst of posted control events; the look for changes waits
// for them to settle.
// The toolbar's program selector, placed in the report too.
constexpr const char* programSelectorName = "ctl34001";
constexpr const char* morphPadName = "ctl1990";  // the 8D page's pad
constexpr int settleMilliseconds = 10;

// The user's input, and what it leaves posted for later: a program
// synchronisation, a control's position from outside.
bool MayChange(QEvent::Type type) {
    if (type == static_cast<QEvent::Type>(UiMessage::programSync) ||
        type == static_cast<QEvent::Type>(UiMessage::externalValue))
        return true;
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        default:
            return false;
    }
}

// The sequencer data as a project stores it.
std::vector<uint8_t> SequencerBytes(const SoundData& data) {
    std::vector<uint8_t> bytes;
    bytes.reserve(sequencerStorageBytes);
    ByteWriter out(bytes);
    SaveSequencerData(data.synth->sequencerData, out);
    return bytes;
}

}  // namespace

CEditorLink::CEditorLink(int socket, SoundData& data, QWidget& window)
    : socket_(socket),
      data_(data),
      window_(window),
      notifier_(new QSocketNotifier(socket, QSocketNotifier::Read, this)),
      changes_(new QTimer(this)),
      parameters_(HostParameterList()),
      reportFile_(qEnvironmentVariable("ZENDARI_EDITOR_REPORT")) {
    known_.reserve(parameters_.size());
    for (const HostParameter& h : parameters_) {
        known_.push_back(HostValueIn(data_, h));
        if (h.space == spaceSound) soundIndexes_.push_back(h.index);
    }
    TakeKnownData();
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Receive(); });
    changes_->setSingleShot(true);
    changes_->setInterval(settleMilliseconds);
    connect(changes_, &QTimer::timeout, this, [this] { SendChanges(); });
    qApp->installEventFilter(this);
    // The on-screen keyboard plays the plug-in, not this process's silent
    // instrument.
    // (A plain QWidget to Qt's casts: found by name, then by type.)
    if (auto* keyboard =
            dynamic_cast<CKeyboardStrip*>(window_.findChild<QWidget*>(QStringLiteral("keyboardStrip"))))
        keyboard->SetSender([this](uint32_t message) {
            const int status = static_cast<int>(message & 0xf0);
            const int key = static_cast<int>((message >> 8) & 0x7f);
            const int velocity = status == 0x90 ? static_cast<int>((message >> 16) & 0x7f) : 0;
            if (status == 0x90 || status == 0x80)
                Send(EditorNoteLine(static_cast<int>(message & 0x0f), key, velocity));
        });
    if (auto* tabs = window_.findChild<QTabWidget*>())
        connect(tabs, &QTabWidget::currentChanged, this,
                [this] { QTimer::singleShot(0, this, [this] { ReportPlaces(); }); });
}

CEditorLink::~CEditorLink() {
    qApp->removeEventFilter(this);
    if (socket_ >= 0) close(socket_);
}

void CEditorLink::Show(uint64_t parent) {
    if (parent != 0) {
        window_.setWindowFlag(Qt::FramelessWindowHint);
        window_.winId();  // the native window, to reparent
        host_.reset(QWindow::fromWinId(static_cast<WId>(parent)));
        window_.windowHandle()->setParent(host_.get());
        window_.move(0, 0);
    }
    window_.show();
    // In the host's pixels: scaled (QT_SCALE_FACTOR), the window is larger.
    const double ratio = window_.devicePixelRatioF();
    Send(EditorSizeLine(static_cast<int>(std::lround(window_.width() * ratio)),
                        static_cast<int>(std::lround(window_.height() * ratio))));
    Send(EditorWindowLine(static_cast<uint64_t>(window_.winId())));
    QTimer::singleShot(0, this, [this] { ReportPlaces(); });
}

bool CEditorLink::eventFilter(QObject* watched, QEvent* event) {
    if (MayChange(event->type()) && !changes_->isActive()) changes_->start();
    return QObject::eventFilter(watched, event);
}

void CEditorLink::Receive() {
    char buffer[4096];
    for (;;) {
        const ssize_t n = recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            reader_.Add(std::string_view(buffer, static_cast<std::size_t>(n)));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // The plug-in has gone: the editor goes too.
        notifier_->setEnabled(false);
        QCoreApplication::exit(0);
        return;
    }
    std::string line;
    while (reader_.Next(line))
        if (const auto m = ParseEditorLine(line)) Apply(*m);
}

void CEditorLink::SetStateLoader(std::function<void(const PluginState&)> loader) {
    loader_ = std::move(loader);
}

void CEditorLink::LoadState(const std::string& text) {
    const DecodedState decoded = DecodePluginState(text);
    if (!decoded.state || !loader_) return;
    if (changes_->isActive()) {
        changes_->stop();
        SendChanges();
    }
    loader_(*decoded.state);
    TakeKnownValues();
    Report(QStringLiteral("loaded %1").arg(data_.editedPart));
    ReportControls();
    ReportPlaces();
}

void CEditorLink::TakeKnownValues() {
    // The load leaves control positions posted: they land first, and the
    // look for changes they started finds nothing to send.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers);
    changes_->stop();
    for (std::size_t id = 0; id < parameters_.size(); ++id)
        known_[id] = HostValueIn(data_, parameters_[id]);
    TakeKnownData();
}

void CEditorLink::TakeKnownData() {
    knownPart_ = data_.editedPart;
    TakeKnownSounds();
    knownSequencer_ = SequencerBytes(data_);
}

void CEditorLink::SendState(const PluginState& state) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers);
    changes_->stop();
    Send(EditorStateLine(EncodePluginState(state)));
    TakeKnownData();
    SendChanges();
}

void CEditorLink::TakeKnownSounds() {
    knownSound_.clear();
    for (const int index : soundIndexes_)
        knownSound_.push_back(CurrentSoundPosition(data_, data_.editedPart, index));
}

void CEditorLink::Apply(const EditorMessage& m) {
    if (m.kind == EditorMessage::Kind::state) {
        LoadState(m.text);
        return;
    }
    if (m.kind == EditorMessage::Kind::size) {
        // The host's pixels; the window's size is in scaled ones.
        const double ratio = window_.devicePixelRatioF();
        window_.resize(static_cast<int>(std::lround(m.width / ratio)),
                       static_cast<int>(std::lround(m.height / ratio)));
        return;
    }
    if (m.kind != EditorMessage::Kind::set || m.id >= parameters_.size()) return;
    // What the user changed here and has not yet been sent goes first, so
    // that the host's value is the last word.
    if (changes_->isActive()) {
        changes_->stop();
        SendChanges();
    }
    const HostParameter& h = parameters_[m.id];
    ApplyHostValueTo(data_, h, m.value);
    // Applied once more by the control itself, which shows the value's text.
    const bool shown = h.space == spaceGlobal || (h.space != spaceMorphAxis && h.part == data_.editedPart);
    if (shown && ControlFor(data_, h.space, h.index))
        RefreshControl(data_, h.space, h.index);
    if (h.space == spaceMorphAxis) {
        // No engine glides this process's morph towards the target: the pad
        // shows it reached (the plug-in's glide takes the morph time).
        auto& axes = data_.synth->engine.partSlots[static_cast<std::size_t>(h.part)];
        axes.SetF(slotMorphCurrent + h.index, axes.F(slotMorphTarget + h.index));
        if (auto* pad = window_.findChild<QWidget*>(QString::fromLatin1(morphPadName))) pad->update();
    }
    known_[m.id] = HostValueIn(data_, h);
    Report(QStringLiteral("shown %1 %2").arg(m.id).arg(known_[m.id]));
}

void CEditorLink::SendChanges() {
    for (std::size_t id = 0; id < parameters_.size(); ++id) {
        const double now = HostValueIn(data_, parameters_[id]);
        if (now == known_[id]) continue;
        known_[id] = now;
        Send(EditorSetLine(static_cast<uint32_t>(id), now));
    }
    const int part = data_.editedPart;
    if (part != knownPart_) {
        // The new part's sound is the plug-in's already.
        knownPart_ = part;
        Send(EditorPartLine(part));
        TakeKnownSounds();
    } else if (part != 0) {
        // Part 1's sound went as host parameters.
        for (std::size_t i = 0; i < soundIndexes_.size(); ++i) {
            const int now = CurrentSoundPosition(data_, part, soundIndexes_[i]);
            if (now == knownSound_[i]) continue;
            knownSound_[i] = now;
            Send(EditorSoundLine(part, soundIndexes_[i], now));
        }
    }
    std::vector<uint8_t> sequencer = SequencerBytes(data_);
    if (sequencer != knownSequencer_) {
        knownSequencer_ = std::move(sequencer);
        Send(EditorSequencerLine(PackBytes(knownSequencer_)));
    }
}

void CEditorLink::Send(const std::string& line) {
    std::size_t done = 0;
    while (done < line.size() && socket_ >= 0) {
        // Blocking: the plug-in reads at the host's idle pace, and a line
        // half sent would garble the next.
        const ssize_t n = send(socket_, line.data() + done, line.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            return;
        }
    }
}

void CEditorLink::ReportPlaces() {
    if (reportFile_.isEmpty()) return;
    for (std::size_t id = 0; id < parameters_.size(); ++id) {
        const HostParameter& h = parameters_[id];
        if (h.space == spaceMorphAxis || h.part != data_.editedPart) continue;
        auto* control = dynamic_cast<CParameterControl*>(ControlFor(data_, h.space, h.index));
        if (!control || !control->Widget().isVisible()) continue;
        ReportPlace(QStringLiteral("at %1").arg(id), control->Widget());
    }
    ReportWidget(QString::fromLatin1(programSelectorName));
    ReportWidget(QStringLiteral("keyboardKeys"));
    ReportWidget(QString::fromLatin1(morphPadName));
    for (int part = 1; part <= numParts; ++part) ReportWidget(QStringLiteral("partButton%1").arg(part));
    if (const auto* tabs = window_.findChild<QTabWidget*>()) {
        const QTabBar* bar = tabs->tabBar();
        for (int tab = 0; tab < bar->count(); ++tab) {
            const QRect r = bar->tabRect(tab);
            ReportRect(QStringLiteral("widget tab%1").arg(tab), bar->mapToGlobal(r.topLeft()), r.size());
        }
    }
    // The sequencer page's note controls, while it shows.
    for (std::size_t step = 0; step < data_.registry.steps[0].size(); ++step) {
        auto* control = dynamic_cast<CParameterControl*>(data_.registry.steps[0][step].control);
        if (!control || !control->Widget().isVisible()) continue;
        ReportPlace(QStringLiteral("widget step%1").arg(step), control->Widget());
    }
}

void CEditorLink::ReportControls() {
    if (reportFile_.isEmpty()) return;
    const ControlRegistry& registry = data_.registry;
    for (std::size_t index = 0; index < registry.sound.size(); ++index)
        if (const ParameterControl* control = registry.sound[index].control)
            Report(QStringLiteral("control %1 %2 %3").arg(spaceSound).arg(index).arg(control->Position()));
    for (std::size_t step = 0; step < registry.steps[0].size(); ++step)
        if (const ParameterControl* control = registry.steps[0][step].control)
            Report(QStringLiteral("control %1 %2 %3").arg(spaceStepNote).arg(step).arg(control->Position()));
}

void CEditorLink::ReportWidget(const QString& name) {
    const auto* w = window_.findChild<QWidget*>(name);
    if (w && w->isVisible()) ReportPlace(QStringLiteral("widget ") + name, *w);
}

void CEditorLink::ReportPlace(const QString& what, const QWidget& w) {
    ReportRect(what, w.mapToGlobal(QPoint(0, 0)), w.size());
}

void CEditorLink::ReportRect(const QString& what, QPoint at, QSize size) {
    Report(QStringLiteral("%1 %2 %3 %4 %5")
               .arg(what)
               .arg(at.x())
               .arg(at.y())
               .arg(size.width())
               .arg(size.height()));
}

void CEditorLink::Report(const QString& line) {
    if (reportFile_.isEmpty()) return;
    QFile file(reportFile_);
    if (file.open(QIODevice::Append | QIODevice::Text)) file.write((line + u'\n').toUtf8());
}

}  // namespace zendari
