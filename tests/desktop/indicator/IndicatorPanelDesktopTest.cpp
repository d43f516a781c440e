// The indicator's window on a real X server with a window manager: it never takes the focus from the
// window the user works in, and clicks pass through it unless it offers a button.
#include "app/hotkey/indicator/view/IndicatorPanel.h"

#include "tests/support/fakes/FixedCaret.h"
#include "tests/support/fakes/ManualScheduler.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace ww;

namespace {

// The ASSERT macros return from this helper alone: a missing program, a run over 10 seconds or a
// non-zero exit code marks the test as failed, but the caller carries on with its next line.
void run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Blocks without turning this program's event loop, so the windows handle the input sent here
    // only once the test waits with qWaitFor.
    ASSERT_TRUE(process.waitForFinished(10'000)) << program.toStdString();
    ASSERT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
}

void clickAt(QPoint point)
{
    // The move first, waited for: a click sent along with it can reach the server before the pointer.
    run("xdotool", {"mousemove", "--sync", QString::number(point.x()), QString::number(point.y())});
    run("xdotool", {"click", "1"});
}

// The window below the indicator, counting the clicks it gets.
class Target final : public QLineEdit {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Counted before the base class handles the press, so a click counts whatever the line
        // edit does with it.
        ++presses;
        QLineEdit::mousePressEvent(event);
    }
};

class IndicatorPanelDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The field covers the screen from 0,0 to 700,500, which includes the caret the panel is
        // placed by, so a click that passes through the panel lands in it. It must be active
        // first, or the focus checks would have nothing to compare with.
        target.setWindowTitle("target");
        target.setGeometry(0, 0, 700, 500);
        target.show();
        target.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&target, 5000));
    }

    // Can be called again within a test to replace the state; the panel is then already on screen.
    void showAndWait(const IndicatorState &state, IndicatorStyle style)
    {
        panel.show(state, style);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.window(), 5000));
        QCoreApplication::processEvents();
    }

    Target target;
    IndicatorPanel panel{IndicatorStrings(Localizer(QStringLiteral("en"), {})),
                         std::make_shared<test::FixedCaret>(QRectF(150, 120, 2, 18)),
                         std::make_shared<test::ManualScheduler>()};
};

TEST_F(IndicatorPanelDesktop, ShowingItLeavesTheFocusWhereItWas)
{
    showAndWait(Indicator::Failed{QStringLiteral("Add your key."), IndicatorAction::openSettings}, IndicatorStyle::card);
    // The caret's rectangle starts at 150,120, so the panel stands 8 pixels right of its left
    // edge, level with its top.
    EXPECT_EQ(panel.window()->pos(), QPoint(158, 120));
    EXPECT_EQ(QGuiApplication::focusWindow(), target.windowHandle());
    EXPECT_FALSE(panel.window()->isActiveWindow());

    // Checks the focus from the X server's side too: the typed keys go to whichever window really
    // holds it.
    run("xdotool", {"type", "--delay", "1", "still here"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return target.text() == "still here"; }, 5000)) << target.text().toStdString();
}

TEST_F(IndicatorPanelDesktop, ClicksPassThroughAPillWithoutButtons)
{
    showAndWait(Indicator::Done{DoneKind::replaced, 900, 2, false}, IndicatorStyle::pill);
    clickAt(panel.window()->geometry().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return target.presses == 1; }, 5000));
}

TEST_F(IndicatorPanelDesktop, AButtonTakesTheClickAtOnceWithoutActivating)
{
    // The callback refers to this local, so no action may be performed once the test body has
    // ended.
    std::optional<IndicatorAction> performed;
    panel.onAction = [&](IndicatorAction action) { performed = action; };
    showAndWait(Indicator::Failed{QStringLiteral("Add your key."), IndicatorAction::openSettings}, IndicatorStyle::pill);
    const auto buttons = panel.window()->findChildren<QPushButton *>();
    ASSERT_EQ(buttons.size(), 1);
    clickAt(buttons[0]->mapToGlobal(buttons[0]->rect().center()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return performed.has_value(); }, 5000));
    EXPECT_EQ(performed, IndicatorAction::openSettings);
    EXPECT_EQ(target.presses, 0);
    EXPECT_EQ(QGuiApplication::focusWindow(), target.windowHandle());
}

TEST_F(IndicatorPanelDesktop, AGrownCardTakesClicksOverItsWholeArea)
{
    std::optional<IndicatorAction> performed;
    panel.onAction = [&](IndicatorAction action) { performed = action; };
    showAndWait(Indicator::Done{DoneKind::restored, 0, 0, false}, IndicatorStyle::card);
    // Read before the next state is shown, because the same window then grows.
    const int smallHeight = panel.window()->height();
    showAndWait(Indicator::Failed{QStringLiteral("The keyboard shortcut isn’t available. Choose another one in Settings."),
                                  IndicatorAction::openSettings},
                IndicatorStyle::card);
    // Searches the current view, not the whole window, since each state comes in a view of its
    // own.
    const auto buttons = panel.view()->findChildren<QPushButton *>();
    ASSERT_EQ(buttons.size(), 1);
    const QPoint button = buttons[0]->mapToGlobal(buttons[0]->rect().center());
    // With a first card 60 pixels high, say, the button's centre must lie more than 60 below the
    // window's top; otherwise the click would not test the added area.
    ASSERT_GT(button.y() - panel.window()->y(), smallHeight); // below what the first card covered
    clickAt(button);
    EXPECT_TRUE(QTest::qWaitFor([&] { return performed.has_value(); }, 5000));
    EXPECT_EQ(target.presses, 0);
}

} // namespace
