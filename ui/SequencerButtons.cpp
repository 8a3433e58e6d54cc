// The sequencer page's special buttons. The step lamp is painted as vector
// shapes, so it stays sharp at any density.
#include "SequencerButtons.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <iterator>

#include "UiEvents.h"

namespace zendari {

namespace {

// Provides an exclusive row of numbered buttons, a step lamp that toggles, and a gate button that
// cycles through these values in order. Each keeps its own state: a click changes it and then
// calls the handler, if one is set. The row and the lamp also post an event to the frame. The
// setters change only the state and the display, so code can update a button without triggering
// its handler.
constexpr int gateSteps[] = {25, 50, 75, 100};

// Posting lets the click finish before the frame reacts; with no frame the message is dropped.
void Post(QObject* frame, UiMessage message, int value) {
    if (frame) QCoreApplication::postEvent(frame, new ValueEvent(message, value));
}

}  // namespace

CZendariGroupButtons::CZendariGroupButtons(int row, int count, QObject* frame, QWidget* parent)
    : QWidget(parent), row_(row), frame_(frame) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    group_.setExclusive(true);
    for (int i = 0; i < count; ++i) {
        auto* button = new QToolButton(this);
        button->setText(QString::number(i + 1));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::StrongFocus);
        // Ids count from 0 while captions count from 1, so the button marked "3" has value 2.
        group_.addButton(button, i);
        layout->addWidget(button);
    }
    // With a count of 0 there is no first button, and Value() then returns -1.
    if (QAbstractButton* first = group_.button(0)) first->setChecked(true);
    connect(&group_, &QButtonGroup::idClicked, this, [this](int value) { Choose(value); });
}

int CZendariGroupButtons::Value() const {
    return group_.checkedId();
}

void CZendariGroupButtons::SetValue(int value) {
    // An unknown value finds no button and leaves the present choice; otherwise the exclusive
    // group unchecks the old one.
    if (QAbstractButton* button = group_.button(value)) button->setChecked(true);
}

void CZendariGroupButtons::SetChosenHandler(std::function<void(int, int)> handler) {
    chosen_ = std::move(handler);
}

QAbstractButton* CZendariGroupButtons::Button(int value) const {
    return group_.button(value);
}

// The handler runs at once, before either posted event arrives, so the frame can already find the
// new value in place. Both events carry the row, not the value.
void CZendariGroupButtons::Choose(int value) {
    if (chosen_) chosen_(row_, value);
    Post(frame_, UiMessage::sequencerValue, row_);
    Post(frame_, UiMessage::songValue, row_);
}

CZendariStepButton::CZendariStepButton(int step, QObject* frame, QWidget* parent)
    : QAbstractButton(parent), step_(step), frame_(frame) {
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        SetOn(!on_);
        if (toggled_) toggled_(step_, on_);
        Post(frame_, UiMessage::stepDisplay, 0);
    });
}

CZendariStepButton::Image CZendariStepButton::Shown() const {
    // The current mark hides the on or off state without changing it, so that state shows again
    // once the mark moves on.
    if (current_) return Image::current;
    return on_ ? Image::on : Image::off;
}

void CZendariStepButton::SetOn(bool on) {
    on_ = on;
    update();
}

void CZendariStepButton::SetCurrent(bool current) {
    current_ = current;
    update();
}

void CZendariStepButton::SetToggledHandler(std::function<void(int, bool)> handler) {
    toggled_ = std::move(handler);
}

QSize CZendariStepButton::sizeHint() const {
    return {18, 18};
}

void CZendariStepButton::paintEvent(QPaintEvent*) {
    static const QColor lamp[] = {QColor(48, 64, 64), QColor(40, 200, 80), QColor(250, 210, 40)};
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Leaves 2 pixels on each side of the shorter edge for the outline: an 18 by 18 button gets a
    // circle 14 wide.
    const qreal side = std::min(width(), height()) - 4.0;
    const QRectF r((width() - side) / 2, (height() - side) / 2, side, side);
    painter.setPen(QPen(hasFocus() ? Qt::white : Qt::black, 1.5));
    // The value of Image is the index into lamp, so the colours must follow the order of that
    // enum.
    painter.setBrush(lamp[static_cast<int>(Shown())]);
    painter.drawEllipse(r);
}

CZendariGateButton::CZendariGateButton(QWidget* parent) : QPushButton(parent) {
    SetValue(value_);
    connect(this, &QPushButton::clicked, this, [this] {
        // Starting from the first value makes 100 wrap to 25, since the loop has no successor for
        // the last entry. It compares value_, not next, so 50 moves to 75 and no further.
        int next = gateSteps[0];
        for (int i = 0; i + 1 < int(std::size(gateSteps)); ++i)
            if (value_ == gateSteps[i]) next = gateSteps[i + 1];
        SetValue(next);
        if (changed_) changed_(value_);
    });
}

void CZendariGateButton::SetValue(int value) {
    const bool known =
        std::find(std::begin(gateSteps), std::end(gateSteps), value) != std::end(gateSteps);
    // A value outside the list becomes the last one, so 60 turns into 100 and the click cycle
    // always starts from a listed value.
    value_ = known ? value : gateSteps[std::size(gateSteps) - 1];
    setText(QStringLiteral("%1%").arg(value_));
}

void CZendariGateButton::SetChangedHandler(std::function<void(int)> handler) {
    changed_ = std::move(handler);
}

}  // namespace zendari
