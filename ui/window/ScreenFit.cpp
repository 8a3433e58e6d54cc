// Keeping the window within its screen.
#include "ScreenFit.h"

#include <QScreen>
#include <QWidget>

namespace zendari {

namespace {

// A title bar and frame as window managers draw them, in logical pixels;
// the window does not know its frame before it is shown.
constexpr int frameAllowanceWidth = 8;
constexpr int frameAllowanceHeight = 36;

}  // namespace

QSize SizeWithinScreen(const QWidget& window, QSize wanted) {
    const QScreen* screen = window.screen();
    if (!screen) return wanted;
    const QSize available = screen->availableGeometry().size();
    if (wanted.width() <= available.width() && wanted.height() <= available.height()) return wanted;
    const QSize room = available - QSize(frameAllowanceWidth, frameAllowanceHeight);
    return wanted.boundedTo(room.expandedTo(window.minimumSizeHint()));
}

}  // namespace zendari
