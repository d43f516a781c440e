// The editor window on a 1280 × 720 screen beside a 1920 × 1200 one: its height limits follow the
// screen the window is on, and a long text with a review never makes the window's column scroll
// around the editor's and the edit list's own scroll bars.
#include "tests/editor/view/EditorWindowFixture.h"

#include <QScreen>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

QString lines(int count, const QString &word)
{
    QStringList text;
    for (int i = 0; i < count; ++i)
        text << QStringLiteral("%1 %2").arg(word).arg(i);
    return text.join('\n');
}

struct OnTwoScreens : testing::Test {
    OnTwoScreens()
    {
        EXPECT_EQ(QGuiApplication::screens().size(), 2) << "the test's platform has two screens";
        f.model->setInput(lines(120, "wrod"));
        f.show();
    }

    // Puts the window near the top left of the screen named `name`.
    QScreen *moveTo(const QString &name)
    {
        for (QScreen *screen : QGuiApplication::screens()) {
            if (screen->name() == name) {
                f.window()->move(screen->geometry().topLeft() + QPoint(40, 0));
                f.settle();
                EXPECT_EQ(f.window()->screen(), screen);
                return screen;
            }
        }
        ADD_FAILURE() << "no screen " << name.toStdString();
        return QGuiApplication::primaryScreen();
    }

    int editorHeight() const { return f.view()->editor()->height(); }

    void expectOnScreenWithoutOuterScrolling(const QScreen *screen)
    {
        const QRect frame = f.window()->frameGeometry();
        EXPECT_LE(frame.height(), screen->availableGeometry().height());
        EXPECT_TRUE(screen->availableGeometry().contains(frame)) << "frame " << frame.y() << "+" << frame.height();
        EXPECT_FALSE(f.view()->verticalScrollBar()->isVisible()) << "the column fits the window";
        EXPECT_EQ(f.window()->height(), f.view()->contentHeight());
    }

    EditorWindowFixture f;
};

TEST_F(OnTwoScreens, TheEditorsLimitFollowsTheScreenTheWindowIsOn)
{
    const QScreen *laptop = moveTo("laptop");
    const int onLaptop = editorHeight();
    EXPECT_LE(onLaptop, 720 * 8 / 10);
    EXPECT_GT(onLaptop, 720 / 2) << "the text is long: the editor takes what it may";
    expectOnScreenWithoutOuterScrolling(laptop);

    const QScreen *monitor = moveTo("monitor");
    EXPECT_GT(editorHeight(), onLaptop + 300);
    EXPECT_LE(editorHeight(), 1200 * 8 / 10);
    expectOnScreenWithoutOuterScrolling(monitor);

    moveTo("laptop");
    EXPECT_EQ(editorHeight(), onLaptop);
    expectOnScreenWithoutOuterScrolling(laptop);
}

TEST_F(OnTwoScreens, ALongTextUnderAReviewScrollsOnlyInTheEditorAndTheList)
{
    for (const QString name : {"laptop", "monitor"}) {
        SCOPED_TRACE(name.toStdString());
        const QScreen *screen = moveTo(name);
        f.model->showReview(Review::make(lines(120, "wrod"), lines(120, "word")));
        f.settle();
        EXPECT_GE(editorHeight(), EditorView::minimumBoxHeight);
        EXPECT_LE(editorHeight(), screen->availableGeometry().height() * 3 / 10);
        EXPECT_TRUE(f.view()->editor()->editor()->verticalScrollBar()->isVisible());
        EXPECT_EQ(f.view()->reviewPanel()->list()->height(), ReviewPanel::maxListHeight);
        expectOnScreenWithoutOuterScrolling(screen);
        f.model->restoreOriginal();
        f.settle();
    }
}

} // namespace
