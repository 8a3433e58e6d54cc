// The window on a small screen: it can be made as short as a 1080-pixel
// screen at scale 2 leaves (540 logical pixels, less a title bar), and
// there every page scrolls to show all of itself.
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include "PageTables.h"
#include "UiFixture.h"

namespace zendari::test {
namespace {

constexpr QSize smallScreenWindow(960, 540 - 36);

using WindowFit = UiTest;

TEST_F(WindowFit, TheWindowFitsAScaledFullHdScreenAndThePagesScroll) {
    EXPECT_LE(frame->minimumSizeHint().height(), smallScreenWindow.height());
    EXPECT_LE(frame->minimumSizeHint().width(), smallScreenWindow.width());
    frame->resize(smallScreenWindow);
    QCoreApplication::processEvents();
    ASSERT_EQ(frame->size(), smallScreenWindow);
    QScrollArea& area = frame->View().PageArea();
    for (int tab = 0; tab < tabCount; ++tab) {
        SCOPED_TRACE(tab);
        frame->View().SelectTab(tab);
        QCoreApplication::processEvents();
        QWidget* page = frame->View().Tabs().currentWidget();
        // The page has at least the room it asks for; what the window
        // cannot show is reached by scrolling.
        EXPECT_GE(page->height(), page->minimumSizeHint().height());
        QScrollBar* bar = area.verticalScrollBar();
        const int hidden = frame->View().Tabs().height() - area.viewport()->height();
        EXPECT_EQ(bar->maximum(), std::max(hidden, 0));
        bar->setValue(bar->maximum());
        const QPoint bottom = page->mapTo(area.viewport(), QPoint(0, page->height()));
        EXPECT_LE(bottom.y(), area.viewport()->height()) << "the page's end scrolls into view";
        bar->setValue(0);
    }
}

}  // namespace
}  // namespace zendari::test
