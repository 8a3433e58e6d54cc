// Buffer sizes from 32 to 4,096 frames in powers of two.
#include "CBufferSizeDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>

#include "AudioStartup.h"

namespace zendari {

namespace {

constexpr int smallestBuffer = 32;
constexpr int largestBuffer = 4096;

// The choice is recognised by the prefix of the driver name alone; it decides which size is shown
// and whether it can be changed.
bool JackChosen(const AudioSystem& audio) {
    return audio.asioDriverName.starts_with("JACK: ");
}

}  // namespace

CBufferSizeDialog::CBufferSizeDialog(AudioSystem& audio, QWidget* parent)
    : QDialog(parent), audio_(audio) {
    setObjectName(QStringLiteral("bufferSizeDialog"));
    setWindowTitle(QStringLiteral("Callback control panel"));
    auto* form = new QFormLayout(this);
    form->addRow(new QLabel(QString::fromStdString(audio.asioDriverName), this));
    sizes_ = new QComboBox(this);
    sizes_->setObjectName(QStringLiteral("bufferFrames"));
    // Doubling from 32 to 4096 gives eight entries. Each keeps its number as item data, so later
    // lookups do not parse the caption.
    for (int frames = smallestBuffer; frames <= largestBuffer; frames *= 2)
        sizes_->addItem(QStringLiteral("%1 frames").arg(frames), frames);
    const bool jack = JackChosen(audio);
    // Under JACK the server's size is shown if it reports one above zero; otherwise the stored
    // ALSA size stands in.
    const int shown = jack && JackOutputBufferFrames(audio.jack) > 0
                          ? JackOutputBufferFrames(audio.jack)
                          : audio.alsa.bufferFrames;
    // A size outside the powers of two, such as 480, is added at the end, so the lookup on the
    // next line finds an entry.
    if (sizes_->findData(shown) < 0) sizes_->addItem(QStringLiteral("%1 frames").arg(shown), shown);
    sizes_->setCurrentIndex(sizes_->findData(shown));
    sizes_->setEnabled(!jack);
    form->addRow(QStringLiteral("Buffer size"), sizes_);
    if (jack)
        form->addRow(new QLabel(QStringLiteral("The JACK server sets the buffer size."), this));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // The box is disabled under JACK, so OK then closes the dialog without touching the ALSA
        // size. Cancel stores nothing in either case.
        if (sizes_->isEnabled() && sizes_->currentIndex() >= 0)
            audio_.alsa.bufferFrames = sizes_->currentData().toInt();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

}  // namespace zendari
