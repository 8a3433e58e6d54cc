// The switch control.
#include "CZendariSwitch.h"

#include <QContextMenuEvent>
#include <QSignalBlocker>

namespace zendari {

// Carries an on/off parameter on a check box. A click reaches the toggled handler, which refreshes
// the caption and passes on the position held before the change; values set by the program go
// through SetPosition, which does not trigger that handler.
CZendariSwitch::CZendariSwitch(const ControlContext& context, QWidget* parent)
    : QCheckBox(parent), CParameterControl(*this, context) {
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QCheckBox::toggled, this, [this](bool on) {
        ShowCaption();
        ApplyUserChange({on ? 0 : 1});
    });
}

void CZendariSwitch::BindSwitch(const ParameterBinding& binding, const QString& captionOff,
                                const QString& captionOn) {
    captionOff_ = captionOff;
    captionOn_ = captionOn;
    Bind(binding, nullptr);
    ShowCaption();
}

void CZendariSwitch::SetPosition(int position) {
    // Without the blocker, setChecked would fire toggled and pass for a user's change; with it,
    // the caption has to be refreshed here.
    const QSignalBlocker quiet(this);
    setChecked(position != 0);
    ShowCaption();
}

void CZendariSwitch::ShowCaption() {
    const QString& caption = isChecked() ? captionOn_ : captionOff_;
    if (!caption.isEmpty()) setText(caption);
}

bool CZendariSwitch::event(QEvent* event) {
    return HandleControlEvent(event) || QCheckBox::event(event);
}

void CZendariSwitch::contextMenuEvent(QContextMenuEvent* event) {
    OpenParameterMenu(*event);
}

}  // namespace zendari
