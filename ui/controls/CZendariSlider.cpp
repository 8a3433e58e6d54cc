// The slider control. The range marker is drawn at the trackbar's reference
// geometry (a 40-pixel-wide trackbar, marker at x 32..39, label at 28, 1) and
// scaled to the slider's actual width.
#include "CZendariSlider.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <algorithm>

namespace zendari {

namespace {

constexpr double referenceWidth = 40.0;
constexpr double markerLeft = 32.0;
constexpr double markerRight = 40.0;
constexpr double labelX = 28.0;
constexpr double labelY = 1.0;
constexpr double labelHeight = 10.0;  // a 10 x 6 pixel font
constexpr int minLabelPixels = 7;
constexpr int minMarkerHeight = 3;
constexpr double bandTop = 1.0 / 11.0;
constexpr double bandBottom = 10.0 / 11.0;

constexpr QRgb markerRising = qRgb(0, 96, 160);    // upper value above the lower
constexpr QRgb markerFalling = qRgb(176, 48, 32);  // upper value below the lower

}  // namespace

CZendariSlider::CZendariSlider(const ControlContext& context, QWidget* parent)
    : QSlider(Qt::Vertical, parent), CParameterControl(*this, context) {
    // Position 0 at the top; the Up key and the wheel move the handle up.
    setInvertedAppearance(true);
    setInvertedControls(true);
    setTickPosition(QSlider::TicksRight);
    setSingleStep(1);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // The style would fill the groove from position 0, the top, which reads
    // as the opposite of the value; the handle alone shows it.
    QPalette groove = palette();
    groove.setColor(QPalette::Highlight, groove.color(QPalette::Window).darker(115));
    setPalette(groove);
    // A drag is one undo step; a key, the wheel or a click beside the handle
    // each make their own.
    connect(this, &QSlider::sliderPressed, this, [this] { BeginUserGesture({value()}); });
    connect(this, &QSlider::sliderReleased, this, [this] { EndUserGesture(); });
    connect(this, &QSlider::valueChanged, this, [this] {
        const int before = shown_;
        shown_ = value();
        ApplyUserChange({before});
    });
}

void CZendariSlider::BindSlider(const ParameterBinding& binding, CValueField* field,
                                int tickFrequency, int pageSize) {
    {
        const QSignalBlocker quiet(this);
        setRange(0, binding.range);
    }
    setTickInterval(tickFrequency);
    setPageStep(pageSize);
    Bind(binding, field);
}

void CZendariSlider::SetPosition(int position) {
    const QSignalBlocker quiet(this);
    setValue(position);
    shown_ = value();
}

void CZendariSlider::SetMorphRange(int axis, int lower, int upper) {
    morphAxis_ = axis;
    morphLower_ = lower;
    morphUpper_ = upper;
    update();
}

void CZendariSlider::ClearMorphRange() {
    morphAxis_ = -1;
    morphLower_ = 0;
    morphUpper_ = 0;
    update();
}

bool CZendariSlider::event(QEvent* event) {
    return HandleControlEvent(event) || QSlider::event(event);
}

void CZendariSlider::keyPressEvent(QKeyEvent* event) {
    // Enter opens the value field for a typed value.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && Field()) {
        Field()->StartTyping();
        return;
    }
    if (event->key() == Qt::Key_0 && (event->modifiers() & Qt::KeypadModifier)) {
        const ControlSetting before = State();
        SetPosition(Binding().defaultPosition);
        ApplyUserChange(before);
        return;
    }
    QSlider::keyPressEvent(event);
}

void CZendariSlider::paintEvent(QPaintEvent* event) {
    QSlider::paintEvent(event);
    if (morphAxis_ < 0 || maximum() <= 0) return;
    const double scale = width() / referenceWidth;
    const double top = height() * bandTop;
    const double band = height() * (bandBottom - bandTop);
    // Values run upwards: a value's position is maximum - value.
    const auto yOf = [&](int v) { return top + band * (maximum() - v) / maximum(); };
    const double y1 = std::min(yOf(morphLower_), yOf(morphUpper_));
    const double y2 = std::max(yOf(morphLower_), yOf(morphUpper_));
    const double h = std::max(y2 - y1, double(minMarkerHeight));

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRectF(markerLeft * scale, y1, (markerRight - markerLeft) * scale, h),
                     QColor::fromRgb(morphUpper_ >= morphLower_ ? markerRising : markerFalling));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(minLabelPixels, int(labelHeight * scale + 0.5)));
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QString label = QStringLiteral("%1%2")
                              .arg(morphAxis_ / 2 + 1)
                              .arg(morphAxis_ % 2 == 0 ? QLatin1Char('x') : QLatin1Char('y'));
    // The label's top left corner at (28, 1), moved in to stay inside a
    // narrow slider.
    const double textWidth = QFontMetricsF(font).horizontalAdvance(label);
    const double x = std::max(0.0, std::min(labelX * scale, width() - textWidth));
    painter.drawText(QRectF(x, labelY * scale, textWidth + 1.0, font.pixelSize() * 1.5),
                     Qt::AlignLeft | Qt::AlignTop, label);
}

void CZendariSlider::contextMenuEvent(QContextMenuEvent* event) {
    OpenParameterMenu(*event);
}

}  // namespace zendari
