// The bitmap switch control.
#include "CZendariBitmapSwitch.h"

#include <QContextMenuEvent>
#include <QSignalBlocker>

namespace zendari {

// A checkable button whose checked state is the parameter's position, 0 or 1. A click reaches the
// toggled handler, which changes the picture and applies the value. SetPosition blocks that
// signal, so a move from code applies nothing.
CZendariBitmapSwitch::CZendariBitmapSwitch(const ControlContext& context, QWidget* parent)
    : QToolButton(parent), CParameterControl(*this, context) {
    setCheckable(true);
    setAutoRaise(true);
    setFocusPolicy(Qt::StrongFocus);
    setIconSize(QSize(32, 20));
    connect(this, &QToolButton::toggled, this, [this] {
        ShowImage();
        Apply();
    });
}

void CZendariBitmapSwitch::BindBitmapSwitch(const ParameterBinding& binding, const QString& imageOn,
                                            const QString& imageOff) {
    imageOn_ = QIcon(imageOn);
    imageOff_ = QIcon(imageOff);
    Bind(binding, nullptr);
    // Drawn after Bind, so the picture matches whatever state binding leaves.
    ShowImage();
}

void CZendariBitmapSwitch::SetPosition(int position) {
    const QSignalBlocker quiet(this);
    setChecked(position != 0);
    // The blocked signal would have updated the picture, so it is done by hand.
    ShowImage();
}

void CZendariBitmapSwitch::ShowImage() {
    setIcon(isChecked() ? imageOn_ : imageOff_);
}

bool CZendariBitmapSwitch::event(QEvent* event) {
    return HandleControlEvent(event) || QToolButton::event(event);
}

void CZendariBitmapSwitch::contextMenuEvent(QContextMenuEvent* event) {
    OpenParameterMenu(*event);
}

}  // namespace zendari
