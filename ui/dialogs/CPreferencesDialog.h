// "Preferences": the output path (a stream device with its latency, or a
// callback driver with its buffer size), the MIDI input and output devices,
// "Enable MIDI output", the MIDI controllers A to D, the pitch-bend range
// and "Bank 0 selects General MIDI". Every change acts at once (devices are switched while the dialog is
// open, numbers reach the engine as they are typed); the settings keep them
// for the exit. There is no OK or Cancel, only "Close". Controls carry their
// ids as object names (ctl1803 ...). User-interface thread.
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace zendari {

struct AppServices;
struct AppSettings;
struct MidiPortKind;
class UserMessenger;

constexpr int latencySteps = 100;
constexpr int latencyFramesPerStep = 16;

class CPreferencesDialog final : public QDialog {
public:
    // All three outlive the dialog.
    CPreferencesDialog(AppServices& services, AppSettings& settings, const UserMessenger& messenger,
                       QWidget* parent = nullptr);

private:
    void Build();
    void Fill();
    void Connect();
    void SwitchToStream();
    void SwitchToCallback();
    void OpenControlPanel();
    void ChooseMidiPort(const MidiPortKind& kind, const QComboBox& list);
    void ShowPathState(bool stream);
    void ShowMeasuredLatency();
    void ShowDeviceMessages();

    AppServices& services_;
    AppSettings& settings_;
    const UserMessenger& messenger_;
    QRadioButton* streamButton_ = nullptr;
    QComboBox* streamList_ = nullptr;
    QSlider* latency_ = nullptr;
    QLineEdit* measuredLatency_ = nullptr;
    QRadioButton* callbackButton_ = nullptr;
    QComboBox* callbackList_ = nullptr;
    QPushButton* controlPanel_ = nullptr;
    QComboBox* midiInput_ = nullptr;
    QComboBox* midiOutput_ = nullptr;
    QCheckBox* midiOutputEnable_ = nullptr;
    std::array<QSpinBox*, 4> controllers_{};
    QSpinBox* pitchBendRange_ = nullptr;
    QCheckBox* bankZeroGm_ = nullptr;
};

}  // namespace zendari
