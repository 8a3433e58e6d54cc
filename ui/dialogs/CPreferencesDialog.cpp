// The preferences: built in code with group boxes, filled from the modules
// and the settings, then connected, so that filling reacts to nothing.
#include "CPreferencesDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "AppServices.h"
#include "AppSettings.h"
#include "CBufferSizeDialog.h"

namespace zendari {

namespace {

// Lets the user change audio output and MIDI settings, with each change applied from its own
// signal handler. The constructor runs Build, Fill and Connect in that order: the later two need
// the widgets, and the handlers must not see the initial values arrive. Output choices go through
// SwitchToStream or SwitchToCallback, which set the controls, switch the path and then show the
// device messages. MIDI ports share ChooseMidiPort, while the numeric fields write to the settings
// and then pass them on to the engine.
constexpr int controllerIds[4] = {1741, 1743, 1746, 1749};
constexpr int bankZeroGmId = 1753;

constexpr int deviceNameChars = 32;  // shown without scrolling

// Returns the pointer it was given with its concrete type kept, so a widget can be created, named
// and assigned in one expression; id 1803 gives "ctl1803".
template <typename W>
W* Named(W* widget, int id) {
    widget->setObjectName(QStringLiteral("ctl%1").arg(id));
    return widget;
}

QComboBox* DeviceList(QWidget* parent, int id) {
    auto* list = Named(new QComboBox(parent), id);
    list->setMinimumContentsLength(deviceNameChars);
    // The width follows the fixed character count instead of the longest entry, so a long device
    // name cannot stretch the dialog.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return list;
}

void FillList(QComboBox& list, const std::vector<std::string>& names, const std::string& chosen) {
    list.clear();
    for (const std::string& name : names) list.addItem(QString::fromStdString(name));
    // A name that is not listed gives index -1, which leaves the list without a selection. The
    // call is needed in that case too, because adding the first item to an empty box makes it
    // current.
    list.setCurrentIndex(list.findText(QString::fromStdString(chosen), Qt::MatchExactly));
}

std::vector<std::string> StreamDeviceNames(AudioSystem& audio) {
    // The list the last start found; without one (no device opened yet), ask now.
    if (!SoundDeviceName(audio, 0))
        FillSoundDeviceList(audio.stream.devices, ReportedSoundDevices());
    std::vector<std::string> names;
    // The null pointer returned for an index past the last device ends the loop.
    for (std::size_t i = 0; const char* name = SoundDeviceName(audio, i); ++i)
        names.emplace_back(name);
    return names;
}

// Gives an empty string when the list has no current entry.
std::string Chosen(const QComboBox& list) {
    return list.currentText().toStdString();
}

}  // namespace

// A device choice closes the open port, takes the chosen name and opens it.
struct MidiPortKind {
    void (*close)(MidiDevices&);
    void (*select)(MidiDevices&, std::string_view);
    // Returns false on failure; the string then supplies the message text that ChooseMidiPort
    // shows.
    bool (*open)(MidiDevices&, std::string&);
    const char* errorCaption;
};

namespace {
constexpr MidiPortKind midiInputPort{CloseMidiInput, SelectMidiInputName, OpenMidiInput,
                                     "MIDI input error"};
constexpr MidiPortKind midiOutputPort{CloseMidiOutput, SelectMidiOutputName, OpenMidiOutput,
                                      "MIDI output error"};
}  // namespace

CPreferencesDialog::CPreferencesDialog(AppServices& services, AppSettings& settings,
                                       const UserMessenger& messenger, QWidget* parent)
    : QDialog(parent), services_(services), settings_(settings), messenger_(messenger) {
    setObjectName(QStringLiteral("dialog124"));
    setWindowTitle(QStringLiteral("Preferences"));
    Build();
    Fill();
    Connect();
}

void CPreferencesDialog::Build() {
    auto* output = new QGroupBox(QStringLiteral("Audio output"), this);
    auto* grid = new QGridLayout(output);
    streamButton_ = Named(new QRadioButton(QStringLiteral("Stream"), output), 1803);
    streamList_ = DeviceList(output, 1736);
    latency_ = Named(new QSlider(Qt::Horizontal, output), 1806);
    // One slider step stands for latencyFramesPerStep frames, so the positions 0 to 100 cover 0 to
    // 1600 frames.
    latency_->setRange(0, latencySteps);
    measuredLatency_ = Named(new QLineEdit(output), 1807);
    measuredLatency_->setReadOnly(true);
    measuredLatency_->setFocusPolicy(Qt::NoFocus);
    measuredLatency_->setMaximumWidth(
        measuredLatency_->fontMetrics().horizontalAdvance(QStringLiteral("0000.0 ms")) + 12);
    callbackButton_ = Named(new QRadioButton(QStringLiteral("Callback"), output), 1804);
    callbackList_ = DeviceList(output, 1738);
    controlPanel_ = Named(new QPushButton(QStringLiteral("Callback control panel"), output), 1805);
    grid->addWidget(streamButton_, 0, 0);
    grid->addWidget(streamList_, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Latency"), output), 1, 0);
    grid->addWidget(latency_, 1, 1);
    grid->addWidget(measuredLatency_, 1, 2);
    grid->addWidget(callbackButton_, 2, 0);
    grid->addWidget(callbackList_, 2, 1, 1, 2);
    grid->addWidget(controlPanel_, 3, 1, 1, 2, Qt::AlignRight);
    grid->setColumnStretch(1, 1);

    auto* midi = new QGroupBox(QStringLiteral("MIDI"), this);
    auto* form = new QFormLayout(midi);
    midiInput_ = DeviceList(midi, 1479);
    midiOutput_ = DeviceList(midi, 1737);
    midiOutputEnable_ = Named(new QCheckBox(QStringLiteral("Enable MIDI output"), midi), 1739);
    form->addRow(QStringLiteral("Input device"), midiInput_);
    form->addRow(QStringLiteral("Output device"), midiOutput_);
    form->addRow(QString(), midiOutputEnable_);
    for (int i = 0; i < 4; ++i) {
        QSpinBox* field = Named(new QSpinBox(midi), controllerIds[i]);
        field->setRange(0, largestControllerNumber);
        // The position in this array is also the index into settings_.midiControllers, in Fill and
        // in Connect.
        controllers_[static_cast<std::size_t>(i)] = field;
        form->addRow(QStringLiteral("MIDI controller %1").arg(QChar(u'A' + i)), field);
    }
    pitchBendRange_ = Named(new QSpinBox(midi), 1752);
    pitchBendRange_->setRange(0, largestPitchbendRange);
    pitchBendRange_->setSuffix(QStringLiteral(" halftones"));
    form->addRow(QStringLiteral("Pitchbend range +/-"), pitchBendRange_);
    bankZeroGm_ =
        Named(new QCheckBox(QStringLiteral("Bank 0 selects General MIDI"), midi), bankZeroGmId);
    form->addRow(QString(), bankZeroGm_);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = Named(buttons->addButton(QDialogButtonBox::Close), 8);
    close->setText(QStringLiteral("Close"));
    // The Close button has the reject role, so its signal is routed to accept and the dialog ends
    // as accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(output);
    layout->addWidget(midi);
    layout->addWidget(buttons);
}

void CPreferencesDialog::Fill() {
    AudioSystem& audio = *services_.audio;
    FillList(*midiInput_, MidiInputNames(audio.midi), SelectedMidiInputName(audio.midi));
    FillList(*midiOutput_, MidiOutputNames(audio.midi), SelectedMidiOutputName(audio.midi));
    FillList(*streamList_, StreamDeviceNames(audio), SelectedSoundDeviceName(audio));
    FillList(*callbackList_, AsioDriverNames(audio), audio.asioDriverName);
    // A stored name that is not listed leaves both choices open.
    if (streamList_->currentIndex() >= 0) ShowPathState(true);
    // Tested second so that the callback path wins when both lists have a selection: this call
    // then undoes the state set for the stream.
    if (!audio.asioDriverName.empty() && callbackList_->currentIndex() >= 0) ShowPathState(false);

    midiOutputEnable_->setChecked(settings_.midiOutputEnable);
    for (std::size_t i = 0; i < controllers_.size(); ++i)
        controllers_[i]->setValue(settings_.midiControllers[i]);
    pitchBendRange_->setValue(settings_.pitchbendRange);
    bankZeroGm_->setChecked(settings_.bankZeroSelectsGm);
    // The division rounds down: 1000 frames give position 62, which stands for 992. As no handler
    // is connected yet, the 1000 frames stay in force until the slider is moved.
    latency_->setValue(WriteAheadFrames(audio) / latencyFramesPerStep);
    ShowMeasuredLatency();
}

// The radio buttons use clicked and the lists use activated, which only user actions emit, so
// ShowPathState can check a button without starting another switch. Picking the entry that is
// already current also emits activated, and so runs the switch again.
void CPreferencesDialog::Connect() {
    connect(streamButton_, &QRadioButton::clicked, this, [this] { SwitchToStream(); });
    connect(callbackButton_, &QRadioButton::clicked, this, [this] { SwitchToCallback(); });
    connect(streamList_, &QComboBox::activated, this, [this] { SwitchToStream(); });
    connect(callbackList_, &QComboBox::activated, this, [this] { SwitchToCallback(); });
    connect(controlPanel_, &QPushButton::clicked, this, [this] { OpenControlPanel(); });
    connect(latency_, &QSlider::valueChanged, this, [this](int position) {
        // Position 50 sets 800 frames. The latency is read again afterwards, so the field follows
        // the slider.
        SetWriteAheadFrames(*services_.audio, position * latencyFramesPerStep);
        ShowMeasuredLatency();
    });
    connect(midiInput_, &QComboBox::activated, this,
            [this] { ChooseMidiPort(midiInputPort, *midiInput_); });
    connect(midiOutput_, &QComboBox::activated, this,
            [this] { ChooseMidiPort(midiOutputPort, *midiOutput_); });
    connect(midiOutputEnable_, &QCheckBox::toggled, this,
            [this](bool on) { settings_.midiOutputEnable = on; });
    for (std::size_t i = 0; i < controllers_.size(); ++i) {
        connect(controllers_[i], &QSpinBox::valueChanged, this, [this, i](int number) {
            // Stored first, because the preferences handed to the engine are built from the
            // settings as a whole.
            settings_.midiControllers[i] = number;
            ApplyMidiPreferences(services_.synth.engine, MidiPreferencesOf(settings_));
        });
    }
    connect(bankZeroGm_, &QCheckBox::toggled, this, [this](bool on) {
        settings_.bankZeroSelectsGm = on;
        // The program object may be absent; the setting is kept either way.
        if (services_.programs) services_.programs->bankZeroSelectsGm = on;
    });
    connect(pitchBendRange_, &QSpinBox::valueChanged, this, [this](int semitones) {
        settings_.pitchbendRange = semitones;
        ApplyMidiPreferences(services_.synth.engine, MidiPreferencesOf(settings_));
    });
}

// Checks one radio button and enables only that path's controls. The radio buttons stay enabled,
// so the other path can still be reached.
void CPreferencesDialog::ShowPathState(bool stream) {
    (stream ? streamButton_ : callbackButton_)->setChecked(true);
    streamList_->setEnabled(stream);
    callbackList_->setEnabled(!stream);
    controlPanel_->setEnabled(!stream);
}

void CPreferencesDialog::SwitchToStream() {
    ShowPathState(true);
    // Just one of the two names is filled in; the empty one belongs to the path that is not
    // wanted. SwitchToCallback passes them the other way round.
    SwitchOutputPath(services_, Chosen(*streamList_), {});
    ShowDeviceMessages();
    ShowMeasuredLatency();
}

void CPreferencesDialog::SwitchToCallback() {
    ShowPathState(false);
    SwitchOutputPath(services_, {}, Chosen(*callbackList_));
    ShowDeviceMessages();
}

void CPreferencesDialog::OpenControlPanel() {
    CBufferSizeDialog panel(*services_.audio, this);
    // Accepting the panel runs the full switch with the driver already chosen in the list, which
    // is how a new buffer size takes effect. Cancel leaves the running path untouched.
    if (panel.exec() == QDialog::Accepted) SwitchToCallback();
}

// Serves input and output alike through the function pointers in `kind`. When devices are not
// allowed, the chosen name is still recorded but no port is closed or opened.
void CPreferencesDialog::ChooseMidiPort(const MidiPortKind& kind, const QComboBox& list) {
    MidiDevices& midi = services_.audio->midi;
    // Closing comes before the new name is selected, so the close still works with the old
    // selection in place.
    if (services_.devicesAllowed) kind.close(midi);
    kind.select(midi, Chosen(list));
    std::string error;
    if (services_.devicesAllowed && !kind.open(midi, error))
        messenger_.Tell({QString::fromLatin1(kind.errorCaption),
                         QString::fromStdString(error),
                         {},
                         MessageIcon::error});
}

void CPreferencesDialog::ShowMeasuredLatency() {
    // One decimal, padded to at least four characters: 12.34 shows as "12.3 ms" and 5 as " 5.0
    // ms".
    measuredLatency_->setText(QString::asprintf("%4.1f ms", MeasuredLatencyMs(*services_.audio)));
}

void CPreferencesDialog::ShowDeviceMessages() {
    // Called after a path switch, so that messages the switch has left in the services reach the
    // user at once.
    messenger_.TellNews(TakeDeviceMessages(services_));
}

}  // namespace zendari
