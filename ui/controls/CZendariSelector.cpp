// The selector control. Only a choice the user makes applies (`activated`);
// moving the selection from code does not.
#include "CZendariSelector.h"

#include <QContextMenuEvent>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>

#include "ElidedText.h"
#include "ParameterCatalogue.h"

namespace zendari {

// Keeps the parameter's position beside the combo box's own index, so that a position outside the
// list survives although no entry can show it. A user's choice arrives through activated, which
// updates the position and applies it with the earlier state. SetPosition changes both without
// applying anything.
CZendariSelector::CZendariSelector(const ControlContext& context, QWidget* parent)
    : QComboBox(parent), CParameterControl(*this, context) {
    setFocusPolicy(Qt::StrongFocus);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(3);
    connect(this, &QComboBox::activated, this, [this](int entry) {
        // Taken before position_ changes, or the earlier value would be lost.
        const ControlSetting before = State();
        position_ = entry;
        ApplyUserChange(before);
    });
}

void CZendariSelector::BindSelector(const ParameterBinding& binding) {
    {
        // Clearing and refilling move the current index, which must not be announced as a change.
        const QSignalBlocker quiet(this);
        clear();
        for (const char* entry : ValueList(binding.space, binding.index))
            addItem(QString::fromUtf8(entry));
    }
    FitComboList(*this);
    Bind(binding, nullptr);
}

QString CZendariSelector::ToolTipNote() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Empty when the entry fits, as the box then shows it whole.
    return ComboTextElided(*this, option) ? currentText() : QString();
}

void CZendariSelector::paintEvent(QPaintEvent* event) {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    if (!PaintElidedComboBox(*this, option)) QComboBox::paintEvent(event);
}

void CZendariSelector::SetPosition(int position) {
    position_ = position;
    const QSignalBlocker quiet(this);
    // With 5 entries, position 9 selects index -1 and the box is blank, while position_ stays 9.
    setCurrentIndex(position >= 0 && position < count() ? position : -1);
}

bool CZendariSelector::event(QEvent* event) {
    return HandleControlEvent(event) || QComboBox::event(event);
}

void CZendariSelector::contextMenuEvent(QContextMenuEvent* event) {
    OpenParameterMenu(*event);
}

}  // namespace zendari
