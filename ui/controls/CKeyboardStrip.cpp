// The on-screen keyboard. The keys drawn run from an octave below the
// computer keyboard's C to three octaves above it; white keys share the
// width, black keys sit on the borders of the white keys they lie between.
#include "CKeyboardStrip.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>

#include "SlotIds.h"
#include "SoundData.h"
#include "ValueTexts.h"

namespace zendari {

namespace {

// Turns mouse and computer-key presses into MIDI note messages and draws the keys that result.
// Both inputs meet in PlayKey and ReleaseKey, which share held_: a key's entry is the channel its
// note was started on, or -1. The nested Keys widget remembers just the key under the mouse and
// asks the strip for the visible range and the held keys. base_ fixes both that range and what a
// computer key plays, so it is changed through SetOctave, which also updates the buttons and the
// drawing.
constexpr uint32_t noteOn = 0x90;
constexpr uint32_t noteOff = 0x80;
constexpr int channelMask = 15;
constexpr int defaultVelocity = 100;
constexpr int octave = 12;
constexpr int keysBelowBase = octave;
constexpr int keysAboveBase = 3 * octave;
constexpr double blackWidth = 0.6;   // of a white key
constexpr double blackHeight = 0.6;  // of the keys' height

// The computer keyboard: the key's offset from the octave's C.
struct ComputerKey {
    int key;
    int offset;
};
// Offsets 12 to 16 occur in both rows, so comma and Q play the same key; held together they sound
// one note, and the first release ends it.
constexpr ComputerKey computerKeys[] = {
    {Qt::Key_Z, 0},
    {Qt::Key_S, 1},
    {Qt::Key_X, 2},
    {Qt::Key_D, 3},
    {Qt::Key_C, 4},
    {Qt::Key_V, 5},
    {Qt::Key_G, 6},
    {Qt::Key_B, 7},
    {Qt::Key_H, 8},
    {Qt::Key_N, 9},
    {Qt::Key_J, 10},
    {Qt::Key_M, 11},
    {Qt::Key_Comma, 12},
    {Qt::Key_L, 13},
    {Qt::Key_Period, 14},
    {Qt::Key_Semicolon, 15},
    {Qt::Key_Slash, 16},
    {Qt::Key_Q, 12},
    {Qt::Key_2, 13},
    {Qt::Key_W, 14},
    {Qt::Key_3, 15},
    {Qt::Key_E, 16},
    {Qt::Key_R, 17},
    {Qt::Key_5, 18},
    {Qt::Key_T, 19},
    {Qt::Key_6, 20},
    {Qt::Key_Y, 21},
    {Qt::Key_7, 22},
    {Qt::Key_U, 23},
    {Qt::Key_I, 24},
    {Qt::Key_9, 25},
    {Qt::Key_O, 26},
    {Qt::Key_0, 27},
    {Qt::Key_P, 28},
    {Qt::Key_BracketLeft, 29},
    {Qt::Key_Equal, 30},
    {Qt::Key_BracketRight, 31},
};
// Must equal the largest offset in the table, as it sets the length of the mark under the keys. At
// highestBase the top key is 96 + 31 = 127, the last MIDI note.
constexpr int computerKeySpan = 31;

bool IsBlack(int key) {
    switch (key % octave) {
        case 1:
        case 3:
        case 6:
        case 8:
        case 10:
            return true;
        default:
            return false;
    }
}

// White keys from key 0 up to (not including) `key`.
int WhitesBelow(int key) {
    // Entry n counts the white keys among the first n keys of an octave. Key 61 has five full
    // octaves and one more white key below it: 5 * 7 + 1 = 36.
    static constexpr int whitesInOctaveBelow[octave] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};
    return key / octave * 7 + whitesInOctaveBelow[key % octave];
}

}  // namespace

// The keys themselves: drawn, and played with the mouse.
class CKeyboardStrip::Keys final : public QWidget {
public:
    explicit Keys(CKeyboardStrip& strip) : QWidget(&strip), strip_(strip) {
        setObjectName(QStringLiteral("keyboardKeys"));
        setMinimumWidth(WhiteCount() * 8);
        setMinimumHeight(fontMetrics().height() * 2 + 8);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFocusPolicy(Qt::NoFocus);
    }
    QSize sizeHint() const override { return {WhiteCount() * 16, minimumHeight()}; }

    int WhiteCount() const {
        return WhitesBelow(strip_.HighestKey() + 1) - WhitesBelow(strip_.LowestKey());
    }
    double WhiteWidth() const { return double(width()) / WhiteCount(); }
    QRectF KeyRect(int key) const {
        const double w = WhiteWidth();
        // For a black key this is the border between its two white neighbours, and the key is
        // centred on it. With whites 10 pixels wide and lowest key 36, key 49 gives (29 - 21) * 10
        // = 80 and spans 77 to 83.
        const double left = (WhitesBelow(key) - WhitesBelow(strip_.LowestKey())) * w;
        if (!IsBlack(key)) return {left, 0.0, w, double(height())};
        return {left - w * blackWidth / 2.0, 0.0, w * blackWidth, height() * blackHeight};
    }
    int KeyAt(QPointF at) const {
        // Black keys are tried first because they lie over the upper part of the whites, whose
        // rectangles run the full height.
        for (int key = strip_.LowestKey(); key <= strip_.HighestKey(); ++key)
            if (IsBlack(key) && KeyRect(key).contains(at)) return key;
        for (int key = strip_.LowestKey(); key <= strip_.HighestKey(); ++key)
            if (!IsBlack(key) && KeyRect(key).contains(at)) return key;
        return -1;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor held = palette().color(QPalette::Highlight);
        painter.setPen(palette().color(QPalette::Dark));
        // Whites in the first pass, blacks in the second; in key order the next white would paint
        // over half of a black key.
        for (int pass = 0; pass < 2; ++pass) {
            for (int key = strip_.LowestKey(); key <= strip_.HighestKey(); ++key) {
                if (IsBlack(key) != (pass == 1)) continue;
                const QColor face = strip_.IsHeld(key) ? held
                                    : IsBlack(key)     ? Qt::black
                                                       : Qt::white;
                painter.setBrush(face);
                painter.drawRect(KeyRect(key).adjusted(0.0, 0.0, -1.0, -1.0));
            }
        }
        // The Cs named, and the computer keyboard's keys marked at the bottom.
        painter.setPen(palette().color(QPalette::Dark));
        // Stepping by an octave finds the Cs only because LowestKey() is itself a C, so base_ has
        // to stay a multiple of 12.
        for (int key = strip_.LowestKey(); key <= strip_.HighestKey(); key += octave)
            painter.drawText(KeyRect(key).adjusted(2.0, 0.0, 0.0, -2.0),
                             Qt::AlignBottom | Qt::AlignLeft, QString::fromStdString(KeyName(key)));
        const int first = strip_.Octave();
        const int last = std::min(first + computerKeySpan, strip_.HighestKey());
        const QRectF mark(KeyRect(first).left(), height() - 3.0,
                          KeyRect(last).right() - KeyRect(first).left(), 3.0);
        painter.fillRect(mark, strip_.hasFocus() ? held : palette().color(QPalette::Mid));
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        strip_.setFocus(Qt::MouseFocusReason);
        Play(KeyAt(event->position()));
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->buttons() & Qt::LeftButton) Play(KeyAt(event->position()));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        if (mouseKey_ >= 0) strip_.ReleaseKey(mouseKey_);
        mouseKey_ = -1;
    }

private:
    // Slides from key to key: the former key stops before the next one starts, movement within one
    // key does nothing, and -1 (off the keys) only stops.
    void Play(int key) {
        if (key == mouseKey_) return;
        if (mouseKey_ >= 0) strip_.ReleaseKey(mouseKey_);
        mouseKey_ = key;
        if (key >= 0) strip_.PlayKey(key);
    }

    CKeyboardStrip& strip_;
    int mouseKey_ = -1;
};

CKeyboardStrip::CKeyboardStrip(const SoundData& soundData, QWidget* parent)
    : QWidget(parent), data_(soundData) {
    setObjectName(QStringLiteral("keyboardStrip"));
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(
        QStringLiteral("Keyboard: plays the part being edited (click it, then the "
                       "computer keys Z to / and Q to ] play)"));
    // 0 is a valid channel, so the array's zero start would read as 128 held keys.
    held_.fill(-1);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);
    down_ = new QToolButton(this);
    down_->setObjectName(QStringLiteral("keyboardOctaveDown"));
    down_->setText(QStringLiteral("Oct -"));
    down_->setToolTip(QStringLiteral("An octave lower (Left arrow)"));
    up_ = new QToolButton(this);
    up_->setObjectName(QStringLiteral("keyboardOctaveUp"));
    up_->setText(QStringLiteral("Oct +"));
    up_->setToolTip(QStringLiteral("An octave higher (Right arrow)"));
    for (QToolButton* b : {down_, up_}) b->setFocusPolicy(Qt::NoFocus);
    connect(down_, &QToolButton::clicked, this, [this] { SetOctave(base_ - octave); });
    connect(up_, &QToolButton::clicked, this, [this] { SetOctave(base_ + octave); });
    auto* velocityLabel = new QLabel(QStringLiteral("Velocity"), this);
    velocity_ = new QSpinBox(this);
    velocity_->setObjectName(QStringLiteral("keyboardVelocity"));
    // In MIDI a note on with velocity 0 means note off, so the range starts at 1.
    velocity_->setRange(1, 127);
    velocity_->setValue(defaultVelocity);
    velocity_->setToolTip(QStringLiteral("The velocity the keys play with"));
    velocity_->setFocusPolicy(Qt::ClickFocus);
    keys_ = new Keys(*this);
    row->addWidget(down_);
    row->addWidget(up_);
    row->addWidget(velocityLabel);
    row->addWidget(velocity_);
    row->addWidget(keys_, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

CKeyboardStrip::~CKeyboardStrip() {
    // The child widgets and send_ still exist here, so the note offs go out; whatever send_ refers
    // to has to outlive the strip.
    ReleaseAll();
}

int CKeyboardStrip::Velocity() const {
    return velocity_->value();
}

void CKeyboardStrip::SetVelocity(int velocity) {
    velocity_->setValue(velocity);
}

// Clamps to 12..96 but does not round, so callers pass a C, as the buttons and arrow keys do by
// moving 12 at a time.
void CKeyboardStrip::SetOctave(int base) {
    base_ = std::clamp(base, lowestBase, highestBase);
    down_->setEnabled(base_ > lowestBase);
    up_->setEnabled(base_ < highestBase);
    keys_->setMinimumWidth(keys_->WhiteCount() * 8);
    keys_->update();
}

int CKeyboardStrip::LowestKey() const {
    return std::max(base_ - keysBelowBase, 0);
}

int CKeyboardStrip::HighestKey() const {
    return std::min(base_ + keysAboveBase, 127);
}

// For a white key the point lies at 0.8 of the height, below the black keys, which end at 0.6, so
// a click there reaches the white key.
QPoint CKeyboardStrip::KeyCentre(int key) const {
    const QRectF rect = keys_->KeyRect(key);
    const QPointF centre(rect.center().x(),
                         IsBlack(key) ? rect.height() / 2.0 : rect.height() * 0.8);
    return keys_->mapTo(this, centre.toPoint());
}

void CKeyboardStrip::PlayKey(int key) {
    if (key < 0 || key > 127 || IsHeld(key)) return;
    const int channel = data_.synth->engine.partMix[data_.editedPart].I(mixChannel) & channelMask;
    // Kept for the release: the edited part or its channel may change while the key is down, and
    // the note off has to reach the channel that got the note on.
    held_[key] = channel;
    // Key 60 on channel 0 at velocity 100 gives 0x90 | 0x3C00 | 0x640000 = 0x643C90.
    if (send_) send_(noteOn | uint32_t(channel) | uint32_t(key) << 8 | uint32_t(Velocity()) << 16);
    keys_->update();
}

void CKeyboardStrip::ReleaseKey(int key) {
    if (!IsHeld(key)) return;
    const int channel = held_[key];
    held_[key] = -1;
    if (send_) send_(noteOff | uint32_t(channel) | uint32_t(key) << 8);
    keys_->update();
}

void CKeyboardStrip::ReleaseAll() {
    for (int key = 0; key < 128; ++key) ReleaseKey(key);
}

int CKeyboardStrip::KeyFor(const QKeyEvent& event) const {
    // The -1 makes the callers hand the event to QWidget, so combinations with Ctrl, Alt or Meta
    // are not taken as notes.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return -1;
    for (const ComputerKey& k : computerKeys)
        if (k.key == event.key()) return std::min(base_ + k.offset, 127);
    return -1;
}

void CKeyboardStrip::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        if (!event->isAutoRepeat()) {
            // Ends the notes before base_ moves: Z pressed at base 48 plays 48, but after a step
            // up its release would map to 60 and 48 would sound on.
            ReleaseAll();
            SetOctave(base_ + (event->key() == Qt::Key_Left ? -octave : octave));
        }
        return;
    }
    const int key = KeyFor(*event);
    if (key < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (!event->isAutoRepeat()) PlayKey(key);
}

void CKeyboardStrip::keyReleaseEvent(QKeyEvent* event) {
    const int key = KeyFor(*event);
    if (key < 0) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    // Some platforms send repeated releases while a key stays down; acting on them would cut the
    // note short.
    if (!event->isAutoRepeat()) ReleaseKey(key);
}

void CKeyboardStrip::focusOutEvent(QFocusEvent* event) {
    ReleaseAll();
    // ReleaseAll repaints only if a key was held, but the mark changes colour with the focus in
    // any case.
    keys_->update();
    QWidget::focusOutEvent(event);
}

void CKeyboardStrip::hideEvent(QHideEvent* event) {
    ReleaseAll();
    QWidget::hideEvent(event);
}

}  // namespace zendari
