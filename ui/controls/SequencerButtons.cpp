// The sequencer and song pages' special buttons. The step lamp and the gate
// bar are painted as vector shapes, so they stay sharp at any density.
#include "SequencerButtons.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyleOptionButton>
#include <algorithm>
#include <iterator>

#include "UiEvents.h"

namespace zendari {

namespace {

// Buttons for a step sequencer: a row of numbered choices, a painted step lamp, a gate button that
// cycles through percentages, and a start or stop button with two icons. A click on a row or lamp
// first runs the handler, if one is set, and then posts messages to the frame, so the handler has
// finished before the frame receives them. Setting a value from code changes only what is shown
// and calls no handler. The lamp and the gate button keep their state in a field and paint from
// it.
constexpr int gateSteps[] = {25, 50, 75, 100};
constexpr int fullGate = 100;

void Post(QObject* frame, UiMessage message, int value) {
    // Qt deletes the event once it is delivered; with a null frame nothing is created.
    if (frame) QCoreApplication::postEvent(frame, new ValueEvent(message, value));
}

struct LampColours {
    QColor fill;
    QColor text;
};

LampColours ColoursOf(CZendariStepButton::Image image, const QPalette& palette) {
    switch (image) {
        case CZendariStepButton::Image::current:
            return {QColor(250, 210, 40), Qt::black};
        case CZendariStepButton::Image::disabled:
            // Derived from the window colour, so a disabled lamp sinks into the background of
            // light and dark palettes alike.
            return {palette.color(QPalette::Window).darker(112),
                    palette.color(QPalette::Window).darker(160)};
        case CZendariStepButton::Image::normal:
            break;
    }
    return {QColor(40, 88, 96), Qt::white};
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
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The id counts from 0 and the label from 1: the button marked 3 has the value 2.
        group_.addButton(button, i);
        layout->addWidget(button);
    }
    // An exclusive group starts with nothing checked and would report -1. With a count of 0 there
    // is no first button and the value stays -1.
    if (QAbstractButton* first = group_.button(0)) first->setChecked(true);
    // idClicked comes from user clicks and not from setChecked, so SetValue does not lead back
    // into Choose. A click on the button already checked does report again.
    connect(&group_, &QButtonGroup::idClicked, this, [this](int value) { Choose(value); });
}

int CZendariGroupButtons::Value() const {
    return group_.checkedId();
}

void CZendariGroupButtons::SetValue(int value) {
    // A value without a button leaves the present choice alone.
    if (QAbstractButton* button = group_.button(value)) button->setChecked(true);
}

void CZendariGroupButtons::SetChosenHandler(std::function<void(int, int)> handler) {
    chosen_ = std::move(handler);
}

QAbstractButton* CZendariGroupButtons::Button(int value) const {
    return group_.button(value);
}

void CZendariGroupButtons::Choose(int value) {
    if (chosen_) chosen_(row_, value);
    // Both messages carry the row and not the chosen value, so a receiver has to get the value
    // from the handler or from Value().
    Post(frame_, UiMessage::sequencerValue, row_);
    Post(frame_, UiMessage::songValue, row_);
}

CZendariStepButton::CZendariStepButton(int step, QObject* frame, QWidget* parent)
    : QAbstractButton(parent), step_(step), frame_(frame) {
    setFocusPolicy(Qt::StrongFocus);
    // Two digits with a leading zero: step 0 shows "01", step 15 shows "16".
    setText(QStringLiteral("%1").arg(step + 1, 2, 10, QLatin1Char('0')));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (pressed_) pressed_(step_);
        Post(frame_, UiMessage::stepDisplay, 0);
    });
}

void CZendariStepButton::Show(Image image) {
    // Repeated calls with the same image cost no repaint.
    if (image == image_) return;
    image_ = image;
    update();
}

void CZendariStepButton::SetPressedHandler(std::function<void(int)> handler) {
    pressed_ = std::move(handler);
}

QSize CZendariStepButton::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    // Measured on two digits rather than on the button's own text, so that lamps with the same
    // font get equal widths.
    return {metrics.horizontalAdvance(QStringLiteral("00")) + 12, metrics.height() + 4};
}

QSize CZendariStepButton::minimumSizeHint() const {
    return sizeHint();
}

void CZendariStepButton::paintEvent(QPaintEvent*) {
    const LampColours colours = ColoursOf(image_, palette());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline is centred on the shape's edge, so a 2-pixel focus pen reaches 1 pixel outwards;
    // the 1.5-pixel inset keeps it and its smoothed edge inside the widget.
    const QRectF lamp = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(QPen(hasFocus() ? palette().color(QPalette::Highlight) : Qt::black,
                        hasFocus() ? 2.0 : 1.0));
    painter.setBrush(isDown() ? colours.fill.darker(130) : colours.fill);
    painter.drawRoundedRect(lamp, 3.0, 3.0);
    painter.setPen(colours.text);
    painter.drawText(lamp, Qt::AlignCenter, text());
}

CZendariGateButton::CZendariGateButton(QWidget* parent) : QPushButton(parent) {
    // Puts the default value's text on the button before anyone sets a value.
    SetValue(value_);
    setFocusPolicy(Qt::StrongFocus);
    // A push button would not shrink below its style's width; sixteen of
    // them share a row.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QPushButton::clicked, this, [this] {
        int next = gateSteps[0];
        // The loop stops before the last entry, so 50 leads to 75, while 100 matches nothing and
        // keeps the first step, 25.
        for (int i = 0; i + 1 < int(std::size(gateSteps)); ++i)
            if (value_ == gateSteps[i]) next = gateSteps[i + 1];
        SetValue(next);
        if (changed_) changed_(value_);
    });
}

void CZendariGateButton::SetValue(int value) {
    // Only the four listed steps are kept; 60, for example, becomes 100. The click handler relies
    // on this when it looks for the present step.
    const bool known =
        std::find(std::begin(gateSteps), std::end(gateSteps), value) != std::end(gateSteps);
    value_ = known ? value : fullGate;
    setText(QStringLiteral("%1%").arg(value_));
    update();
}

void CZendariGateButton::SetChangedHandler(std::function<void(int)> handler) {
    changed_ = std::move(handler);
}

QSize CZendariGateButton::minimumSizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    // Room for the longest text, so the width does not change with the value.
    return {metrics.horizontalAdvance(QStringLiteral("100%")) + 6, metrics.height() + 8};
}

// The button with its text, and under the text a bar as long as the gate is
// of the step.
void CZendariGateButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    QPainter painter(this);
    // The track is 3 pixels high, from 5 to 2 pixels above the lower edge, and is drawn after the
    // button so that it lies on top.
    const QRectF track = QRectF(rect()).adjusted(4, height() - 5.0, -4, -2);
    painter.fillRect(track, palette().color(QPalette::Window).darker(125));
    QRectF bar = track;
    // On a button 108 pixels wide the track has 100, and a gate of 25 fills 25 of them.
    bar.setWidth(track.width() * value_ / fullGate);
    painter.fillRect(bar, QColor(40, 88, 96));
}

CZendariTransportButton::CZendariTransportButton(const QString& stoppedImage,
                                                 const QString& runningImage, QWidget* parent)
    : QToolButton(parent), stopped_(stoppedImage), runningImage_(runningImage) {
    setFocusPolicy(Qt::StrongFocus);
    setAutoRaise(false);
    setIconSize(QSize(28, 20));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIcon(stopped_);
}

void CZendariTransportButton::ShowRunning(bool running) {
    // Leaves the icon alone when the state has not changed, so this may be called repeatedly.
    if (running == running_) return;
    running_ = running;
    setIcon(running_ ? runningImage_ : stopped_);
}

CZendariTransportButton* CreateTransportButton(TransportKind kind, int id, const QString& tip,
                                               QWidget* parent) {
    const bool start = kind == TransportKind::start;
    const QString image = start ? QStringLiteral(":/resources/icons/sequencer-start")
                                : QStringLiteral(":/resources/icons/sequencer-stop");
    // Both icons share a base path: the start button uses sequencer-start.svg while stopped and
    // sequencer-start-running.svg while running.
    auto* button = new CZendariTransportButton(image + QStringLiteral(".svg"),
                                               image + QStringLiteral("-running.svg"), parent);
    // Id 12 gives the name "ctl12", by which findChild can look the button up.
    button->setObjectName(QStringLiteral("ctl%1").arg(id));
    button->setText(start ? QStringLiteral("Start") : QStringLiteral("Stop"));
    button->setToolTip(tip);
    return button;
}

}  // namespace zendari
