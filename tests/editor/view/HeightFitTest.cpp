// Fitting the editor window to its content, in screen coordinates.
#include "app/editor/view/HeightFit.h"
#include "tests/editor/view/EditorWindowFixture.h"

#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

// Checks the calculation that turns a content height into a window frame, then a shown window that
// has to follow its view. The calculation runs on fixed rectangles, so its numbers hold on any
// screen. The window tests compare with the height the view itself reports, and call settle after
// a change before they read the window again.
TEST(HeightFit, KeepsTheTopUnlessTheBottomWouldLeaveTheVisibleArea)
{
    const QMargins decorations(1, 30, 1, 1);
    const QRect visible(0, 25, 1440, 875); // a panel of 25 at the top
    struct Case {
        const char *name;
        QRect frame;
        int content;
        QRect expectedFrame;
        int expectedContent;
    };
    for (const Case &c : {
             // The decorations add 30 + 1 = 31: content 500 makes a frame of 531 that ends at 631,
             // above the visible bottom of 25 + 875 = 900, so the top stays. Content 400 needs 431
             // and moves up to 900 - 431 = 469. Content 2000 is cut to 875 - 31 = 844.
             Case{"grows down", QRect(100, 100, 762, 351), 500, QRect(100, 100, 762, 531), 500},
             Case{"shrinks", QRect(100, 100, 762, 531), 200, QRect(100, 100, 762, 231), 200},
             Case{"moves up to rest on the bottom", QRect(100, 600, 762, 231), 400, QRect(100, 469, 762, 431), 400},
             Case{"capped at the visible height", QRect(100, 100, 762, 231), 2000, QRect(100, 25, 762, 875), 844},
         }) {
        const HeightFit fit = HeightFit::compute(c.frame, decorations, visible, c.content);
        EXPECT_EQ(fit.frame, c.expectedFrame) << c.name;
        EXPECT_EQ(fit.contentHeight, c.expectedContent) << c.name;
    }
}

TEST(EditorWindowController, TheWindowTakesTheContentHeightAndOnlyItsWidthCanChange)
{
    EditorWindowFixture f;
    f.show();
    QWidget *window = f.window();
    const int content = f.view()->contentHeight();
    EXPECT_EQ(window->height(), content);
    // Equal minimum and maximum pin the height, while the width has only a lower bound to meet.
    EXPECT_EQ(window->minimumHeight(), content);
    EXPECT_EQ(window->maximumHeight(), content);
    EXPECT_EQ(window->minimumWidth(), EditorWindowController::minimumContentWidth);

    f.model->showReview(Review::make("I has a apple", "I have an apple"));
    f.settle();
    // Without this check the next one would also pass if neither the view nor the window had
    // grown.
    EXPECT_GT(window->height(), content);
    EXPECT_EQ(window->height(), f.view()->contentHeight());

    f.controller.reset(); // a report after the controller is gone does nothing
    f.settle();
}

TEST(EditorWindowController, AWindowOfTheContentsHeightOffersNoMaximiseAndUndoesOne)
{
    EditorWindowFixture f;
    f.show();
    QWidget *window = f.window();
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);

    window->setWindowState(Qt::WindowMaximized);
    f.settle();
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(window->height(), f.view()->contentHeight()) << "no strip below the content";
}

} // namespace
