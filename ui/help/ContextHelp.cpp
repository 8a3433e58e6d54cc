// Context-help mode: an application event filter, installed while the mode
// lasts, takes the clicks meant for the main window's controls.
#include "ContextHelp.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>

#include "ContextHelpTexts.h"

namespace zendari {

namespace {

// Turns the next click in the main window into a question about the thing clicked. Enter installs
// the object as an application-wide filter and SetActive changes the pointer; eventFilter then
// takes the click, ends the mode and has Show build a pop-up from the text that DescribeSpot
// finds. The mode and the filter have separate flags, because the filter must outlive the mode
// until the release of that click has been swallowed.
constexpr int popupWidth = 380;
constexpr int popupMargin = 8;
constexpr QPoint popupOffset{12, 16};

// The help beside the control; any key or click closes it (a click outside
// closes any pop-up).
class HelpPopup final : public QLabel {
public:
    explicit HelpPopup(QWidget* parent) : QLabel(parent, Qt::Popup) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        event->accept();
        close();
    }
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        close();
    }
};

bool IsClick(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
}

}  // namespace

CContextHelp::CContextHelp(QWidget& window, const ParameterMenuActions* morph)
    : QObject(&window), window_(window), morph_(morph) {
    setObjectName(QStringLiteral("contextHelp"));
}

CContextHelp::~CContextHelp() {
    if (active_) QApplication::restoreOverrideCursor();
    if (filtering_) qApp->removeEventFilter(this);
}

QLabel* CContextHelp::Popup() const {
    return popup_;
}

void CContextHelp::Enter() {
    if (popup_) popup_->close();
    if (!filtering_) qApp->installEventFilter(this);
    filtering_ = true;
    swallowRelease_ = false;
    SetActive(true);
}

void CContextHelp::Leave() {
    SetActive(false);
    // While a release is awaited the filter stays installed; eventFilter calls this method again
    // once the release has come, and only then is it removed.
    if (filtering_ && !swallowRelease_) {
        qApp->removeEventFilter(this);
        filtering_ = false;
    }
}

void CContextHelp::SetActive(bool active) {
    // Qt stacks override cursors, so each set needs exactly one restore; a call without a change
    // of state must not touch the stack.
    if (active != active_) {
        if (active)
            QApplication::setOverrideCursor(Qt::WhatsThisCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    active_ = active;
    // Called even when the state stays the same: a help click reports false at the press and again
    // at the release.
    if (activeChanged_) activeChanged_(active);
}

bool CContextHelp::InWindow(const QWidget* widget) const {
    // Parent by parent, so that a floating toolbar counts too.
    for (; widget; widget = widget->parentWidget())
        if (widget == &window_) return true;
    return false;
}

bool CContextHelp::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonRelease && swallowRelease_) {
        swallowRelease_ = false;
        if (!active_) Leave();
        return true;
    }
    if (!active_) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Leave();
        return true;
    }
    // The application filter also sees events of objects that are no widgets, such as the native
    // window's QWindow. The click is judged when it reaches a widget.
    if (!widget) return false;
    if (IsClick(type)) {
        if (!InWindow(widget)) {
            Leave();
            return false;
        }
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Set before Leave, which would otherwise remove the filter and let the release through to
        // the control.
        swallowRelease_ = true;
        Leave();
        if (mouse->button() == Qt::LeftButton)
            Show(*widget, mouse->position().toPoint(), mouse->globalPosition().toPoint());
        return true;
    }
    // Nothing of the window acts while the mode lasts.
    return (type == QEvent::ContextMenu || type == QEvent::MouseButtonRelease) && InWindow(widget);
}

void CContextHelp::Show(QWidget& clicked, QPoint at, QPoint globalAt) {
    const ControlHelp help = DescribeSpot(clicked, at, morph_);
    auto* popup = new HelpPopup(&window_);
    popup->setObjectName(QStringLiteral("contextHelpPopup"));
    // Closing deletes the pop-up, and the QPointer popup_ then becomes null by itself.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setTextFormat(Qt::RichText);
    popup->setWordWrap(true);
    popup->setMargin(popupMargin);
    popup->setFrameShape(QFrame::Box);
    popup->setFixedWidth(popupWidth);
    popup->setText(ControlHelpHtml(help));
    popup->adjustSize();
    // Beside the pointer, inside the screen.
    QPoint place = globalAt + popupOffset;
    if (const QScreen* screen = QGuiApplication::screenAt(globalAt)) {
        const QRect room = screen->availableGeometry();
        // Right and bottom are limited first, left and top last, so a pop-up too large for the
        // screen keeps its top left corner visible. With a right edge of 1919 and the pointer at
        // 1800, x goes from 1812 back to 1539.
        place.setX(std::min(place.x(), room.right() - popup->width()));
        place.setY(std::min(place.y(), room.bottom() - popup->height()));
        place.setX(std::max(place.x(), room.left()));
        place.setY(std::max(place.y(), room.top()));
    }
    popup->move(place);
    popup->show();
    popup_ = popup;
}

}  // namespace zendari
