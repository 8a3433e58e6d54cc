// The keyboard split dialog. The request is a release store after the learned
// key is reset, so the audio thread that takes the request (acquire) stores
// the key played after the reset; a poll every 10 ms sees it within a frame
// of the display.
#include "CKeyboardSplitDialog.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "HeldKeyMap.h"

namespace zendari {

namespace {

constexpr int pollMs = 10;
constexpr int32_t noKey = -1;
constexpr int promptLines = 3;

}  // namespace

CKeyboardSplitDialog::CKeyboardSplitDialog(HeldKeyMap& keys, int channel, const QString& prompt,
                                           QWidget* parent)
    : QDialog(parent), keys_(keys), channel_(channel), poll_(new QTimer(this)) {
    setObjectName(QStringLiteral("dialog176"));
    setWindowTitle(QStringLiteral("Define keyboard split"));
    setModal(true);

    auto* text = new QPlainTextEdit(prompt, this);
    text->setObjectName(QStringLiteral("ctl1562"));
    text->setReadOnly(true);
    text->setFocusPolicy(Qt::NoFocus);
    text->setFixedHeight(text->fontMetrics().lineSpacing() * promptLines + 12);
    text->setMinimumWidth(text->fontMetrics().horizontalAdvance(prompt) / 2 + 24);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ctl2"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);

    keys_.learnedKey[channel_].store(noKey, std::memory_order_relaxed);
    keys_.learnRequest[channel_].store(1, std::memory_order_release);
    connect(poll_, &QTimer::timeout, this, [this] { Poll(); });
    poll_->start(pollMs);
}

CKeyboardSplitDialog::~CKeyboardSplitDialog() {
    keys_.learnRequest[channel_].store(0, std::memory_order_relaxed);
}

std::optional<int> CKeyboardSplitDialog::AskKey(HeldKeyMap& keys, int channel,
                                                const QString& prompt, QWidget* parent) {
    CKeyboardSplitDialog dialog(keys, channel, prompt, parent);
    dialog.exec();
    return dialog.Key();
}

void CKeyboardSplitDialog::Poll() {
    const int32_t key = keys_.learnedKey[channel_].load(std::memory_order_relaxed);
    if (key == noKey) return;
    key_ = key;
    accept();
}

void CKeyboardSplitDialog::done(int result) {
    poll_->stop();
    keys_.learnRequest[channel_].store(0, std::memory_order_relaxed);
    if (result != QDialog::Accepted) key_.reset();
    QDialog::done(result);
}

}  // namespace zendari
