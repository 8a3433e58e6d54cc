// What context help says about a spot of the main window: the control there
// by its name (the name its tooltip shows) and what it does, what it belongs
// to (a sound parameter of the program, the part mixer, the whole
// instrument, a pattern, an 8D axis label) and how its MIDI learn and 8D
// menus are reached; for a spot that is no control, the page or the part of
// the window. User-interface thread.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

class QWidget;

namespace zendari {

class ParameterMenuActions;

struct ControlHelp {
    QString name;
    QStringList lines;  // each a sentence or two, in reading order
};

// `clicked` is the widget under the pointer and `at` the spot in its
// coordinates. `morph` tells which 8D axes carry a parameter (may be null).
ControlHelp DescribeSpot(QWidget& clicked, QPoint at, const ParameterMenuActions* morph);

// The help as rich text: the name in bold, then the lines.
QString ControlHelpHtml(const ControlHelp& help);

}  // namespace zendari
