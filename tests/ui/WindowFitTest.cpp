// The window on a small screen: it can be made as short as a 1080-pixel
// screen at scale 2 leaves (540 logical pixels, less a title bar), and
// there every page scrolls to show all of itself below a tab bar that stays.
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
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
    int scrolled = 0;  // pages taller than the room they have
    for (int tab = 0; tab < tabCount; ++tab) {
        SCOPED_TRACE(tab);
        frame->View().SelectTab(tab);
        QCoreApplication::processEvents();
        QScrollArea& area = frame->View().PageArea(tab);
        ASSERT_EQ(frame->View().Tabs().currentWidget(), &area);
        QWidget* page = area.widget();
        // The page has at least the room it asks for; what the window
        // cannot show is reached by scrolling, below the tab bar, which
        // stays where it is.
        EXPECT_GE(page->height(), page->minimumSizeHint().height());
        QScrollBar* bar = area.verticalScrollBar();
        const int hidden = page->height() - area.viewport()->height();
        if (hidden > 0) ++scrolled;
        EXPECT_EQ(bar->maximum(), std::max(hidden, 0));
        QTabBar* tabBar = frame->View().Tabs().tabBar();
        const QPoint tabBarAt = tabBar->mapTo(frame.get(), QPoint(0, 0));
        bar->setValue(bar->maximum());
        const QPoint bottom = page->mapTo(area.viewport(), QPoint(0, page->height()));
        EXPECT_LE(bottom.y(), area.viewport()->height()) << "the page's end scrolls into view";
        EXPECT_EQ(tabBar->mapTo(frame.get(), QPoint(0, 0)), tabBarAt);
        EXPECT_TRUE(tabBar->isVisible());
        bar->setValue(0);
    }
    EXPECT_GT(scrolled, 0) << "504 pixels are too short for some pages";
}

}  // namespace
}  // namespace zendari::test
