// The bitmap switch control.
#include "CZendariBitmapSwitch.h"

#include <QContextMenuEvent>
#include <QSignalBlocker>
#include <utility>

namespace zendari {

// Keeps a two-state button's icon, its listener and its parameter in step. A user's toggle updates
// the icon and then applies the change, passing the position held before it. SetPosition blocks
// the toggled signal, so values set from code change only what is shown and reported to the
// listener.
CZendariBitmapSwitch::CZendariBitmapSwitch(const ControlContext& context, QWidget* parent)
    : QToolButton(parent), CParameterControl(*this, context) {
    setCheckable(true);
    setAutoRaise(true);
    setFocusPolicy(Qt::StrongFocus);
    setIconSize(QSize(32, 20));
    connect(this, &QToolButton::toggled, this, [this](bool on) {
        ShowImage();
        // The state has already flipped, so the earlier position is the opposite: switching on
        // passes 0.
        ApplyUserChange({on ? 0 : 1});
    });
}

void CZendariBitmapSwitch::BindBitmapSwitch(const ParameterBinding& binding, const QString& imageOn,
                                            const QString& imageOff) {
    imageOn_ = QIcon(imageOn);
    imageOff_ = QIcon(imageOff);
    Bind(binding, nullptr);
    // Needed even when the state stays the same, since no toggle would then bring in the new
    // icons.
    ShowImage();
}

void CZendariBitmapSwitch::SetPosition(int position) {
    const QSignalBlocker quiet(this);
    setChecked(position != 0);
    // Called directly because the blocked signal cannot do it.
    ShowImage();
}

void CZendariBitmapSwitch::SetStateListener(std::function<void(bool on)> listener) {
    listener_ = std::move(listener);
    if (listener_) listener_(isChecked());
}

void CZendariBitmapSwitch::ShowImage() {
    setIcon(isChecked() ? imageOn_ : imageOff_);
    if (listener_) listener_(isChecked());
}

bool CZendariBitmapSwitch::event(QEvent* event) {
    return HandleControlEvent(event) || QToolButton::event(event);
}

void CZendariBitmapSwitch::contextMenuEvent(QContextMenuEvent* event) {
    OpenParameterMenu(*event);
}

}  // namespace zendari
