// The palette: the dialog colour for windows and buttons, white fields,
// black text everywhere; disabled text a darker shade of the background.
#include "DialogColours.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace zendari {

namespace {
// Derives the application's palette from one base colour: buttons, alternate rows and disabled
// text are lighter or darker shades of it, so changing this value shifts them together. The style
// is set first, then the palette is copied, changed and put back.
constexpr QRgb dialogRgb = qRgb(160, 196, 196);
}  // namespace

void ApplyDialogColours(QApplication& application) {
    // Without a Fusion style the current one stays. setStyle takes ownership of the new style.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    const QColor dialogBackground = QColor::fromRgb(dialogRgb);
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Window, dialogBackground);
    p.setColor(QPalette::Button, dialogBackground.lighter(108));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, dialogBackground.lighter(120));
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                     QPalette::ToolTipText, QPalette::PlaceholderText})
        p.setColor(role, Qt::black);
    p.setColor(QPalette::Highlight, QColor(40, 96, 112));
    p.setColor(QPalette::HighlightedText, Qt::white);
    // Divides the brightness by 1.7, so the strongest channel goes from 196 to about 115.
    const QColor greyed = dialogBackground.darker(170);
    // Must follow the loop above: setColor without a group writes all groups, and would turn
    // disabled text black again.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, greyed);
    application.setPalette(p);
}

}  // namespace zendari
