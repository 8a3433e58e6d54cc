// The main window on small screens: a first size (800 x 600) larger than
// the screen it opens on is made to fit it, less room for the title bar the
// window manager adds, so that the whole window shows at any scale (a
// 1080-pixel screen at scale 2 leaves 540). The pages scroll when the
// window is shorter than they are. User-interface thread.
#pragma once

#include <QSize>

class QWidget;

namespace zendari {

// `wanted`, or when the available part of the window's screen is smaller,
// that less the frame's room (never below the window's smallest size).
QSize SizeWithinScreen(const QWidget& window, QSize wanted);

}  // namespace zendari
