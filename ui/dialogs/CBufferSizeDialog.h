// The callback driver's control panel: the buffer size, in frames, that an
// ALSA device is opened with. A JACK server sets its own period, which the
// panel shows and leaves alone. OK keeps the choice (the caller then starts
// the driver again with it), Cancel drops it. User-interface thread.
#pragma once

#include <QDialog>

class QComboBox;

namespace zendari {

struct AudioSystem;

class CBufferSizeDialog final : public QDialog {
public:
    CBufferSizeDialog(AudioSystem& audio, QWidget* parent = nullptr);

private:
    AudioSystem& audio_;
    QComboBox* sizes_ = nullptr;
};

}  // namespace zendari
