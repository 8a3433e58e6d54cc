// The channel and split field. The split is learned with two "Define keyboard
// split" dialogs on the part's channel; keys pressed in the wrong order still
// give the range between them.
#include "CZendariChannelField.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>

#include "ApplyOperations.h"
#include "CKeyboardSplitDialog.h"
#include "SlotIds.h"
#include "SoundData.h"
#include "ValueTexts.h"

namespace zendari {

namespace {

constexpr int channelCount = 16;
constexpr const char* lowestKeyPrompt = "Press lowest key responding to part on MIDI-Keyboard";
constexpr const char* highestKeyPrompt = "Press highest key responding to part on MIDI-Keyboard";

QString KeyText(int key) {
    return QString::fromStdString(KeyName(key));
}

}  // namespace

QString ChannelSplitText(int channel, int lowerBound, int upperBound) {
    const QString number = QString::number(channel + 1);
    // The lower bound lies one below the lowest key that answers.
    if (lowerBound != 0 && upperBound != 0)
        return QStringLiteral("%1:%2\n - %3")
            .arg(number, KeyText(lowerBound + 1), KeyText(upperBound));
    if (lowerBound != 0) return QStringLiteral("%1:%2-").arg(number, KeyText(lowerBound + 1));
    if (upperBound != 0) return QStringLiteral("%1:-%2").arg(number, KeyText(upperBound));
    return number;
}

CZendariChannelField::CZendariChannelField(const ControlContext& context, QWidget* parent)
    : QToolButton(parent), CParameterControl(*this, context) {
    setFocusPolicy(Qt::StrongFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Room for two lines, so the field keeps its height with or without a split.
    setMinimumHeight(fontMetrics().lineSpacing() * 2 + 8);
    connect(this, &QToolButton::clicked, this, [this] { OpenMenu(); });
}

QSize CZendariChannelField::sizeHint() const {
    return minimumSizeHint();
}

QSize CZendariChannelField::minimumSizeHint() const {
    // A split shows its lowest key on the first line, "12:C#2"; the field is
    // as wide as that line in its own font, plus the button's frame.
    const int textWidth = fontMetrics().horizontalAdvance(QStringLiteral("12:C#2"));
    return {textWidth + 8, minimumHeight()};
}

void CZendariChannelField::SetPosition(int position) {
    channel_ = position;
    ShowText();
}

void CZendariChannelField::ShowRecordPosition() {
    const MixerSettings& bytes = Data().mixerSettings[EditedPart()];
    channel_ = bytes[mixChannel];
    lowerBound_ = bytes[mixKeyLow];
    upperBound_ = bytes[mixKeyHigh];
    ShowText();
}

void CZendariChannelField::LoadFromRecords() {
    ShowRecordPosition();
    SetKeyRange(lowerBound_, upperBound_);
    Apply();
}

void CZendariChannelField::StoreToRecords() const {
    MixerSettings& bytes = Data().mixerSettings[EditedPart()];
    bytes[mixChannel] = static_cast<uint8_t>(channel_);
    bytes[mixKeyLow] = static_cast<uint8_t>(lowerBound_);
    bytes[mixKeyHigh] = static_cast<uint8_t>(upperBound_);
}

void CZendariChannelField::RestoreState(const ControlSetting& state) {
    channel_ = state.position;
    SetKeyRange(state.lowerKey, state.upperKey);
    Apply();
}

void CZendariChannelField::SetKeyRange(int lowerBound, int upperBound) {
    lowerBound_ = lowerBound;
    upperBound_ = upperBound;
    ApplyMixerParam(Data(), mixKeyLow, EditedPart(), lowerBound_);
    ApplyMixerParam(Data(), mixKeyHigh, EditedPart(), upperBound_);
    ShowText();
}

void CZendariChannelField::ShowText() {
    setText(ChannelSplitText(channel_, lowerBound_, upperBound_));
}

void CZendariChannelField::OnContextCommand(int command, const ContextTarget&) {
    if (command >= command::midiChannelFirst &&
        command < command::midiChannelFirst + channelCount) {
        SetPosition(command - command::midiChannelFirst);
        Apply();
    } else if (command == command::clearSplitPoint) {
        SetKeyRange(0, 0);
    } else if (command == command::setSplitPoint) {
        LearnKeyRange();
    }
}

// Two keys from the part's channel; the range runs from the lower to the
// higher, both included. Key 0 cannot be included: its bound would be -1,
// which no stored byte holds.
void CZendariChannelField::LearnKeyRange() {
    HeldKeyMap& keys = Data().synth->control.heldKeys;
    const int channel = std::clamp(channel_, 0, channelCount - 1);
    const std::optional<int> lowest =
        CKeyboardSplitDialog::AskKey(keys, channel, QString::fromLatin1(lowestKeyPrompt), this);
    if (!lowest) return;
    const std::optional<int> highest =
        CKeyboardSplitDialog::AskKey(keys, channel, QString::fromLatin1(highestKeyPrompt), this);
    if (!highest) return;
    const auto [low, high] = std::minmax(*lowest, *highest);
    SetKeyRange(std::max(low - 1, 0), high);
}

void CZendariChannelField::OpenMenu() {
    OpenMenuAt(mapToGlobal(QPoint(0, height())));
}

void CZendariChannelField::OpenMenuAt(const QPoint& globalPos) {
    QMenu menu(this);
    for (int channel = 0; channel < channelCount; ++channel) {
        QAction* item = menu.addAction(QStringLiteral("Channel %1").arg(channel + 1));
        item->setData(command::midiChannelFirst + channel);
        item->setCheckable(true);
        item->setChecked(channel == channel_);
    }
    menu.addSeparator();
    menu.addAction(QStringLiteral("Clear Splitpoint"))->setData(command::clearSplitPoint);
    menu.addAction(QStringLiteral("Set Splitpoint"))->setData(command::setSplitPoint);
    RunMenu(menu, globalPos, false);
}

bool CZendariChannelField::event(QEvent* event) {
    return HandleControlEvent(event) || QToolButton::event(event);
}

void CZendariChannelField::contextMenuEvent(QContextMenuEvent* event) {
    OpenMenuAt(event->globalPos());
}

void CZendariChannelField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter || event->key() == Qt::Key_F4) {
        OpenMenu();
        return;
    }
    QToolButton::keyPressEvent(event);
}

}  // namespace zendari
