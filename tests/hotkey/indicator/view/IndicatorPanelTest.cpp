/*
 * Drives an indicator panel through shows, dismissals, clicks and pointer events and checks the
 * window that results: its flags, place, shape, colours and what a screen reader learns from it.
 * The fixture gives the panel a caret that tests can move and a scheduler whose time they advance
 * by hand. It also records the panel's callbacks as strings in one list, so a test can compare
 * which were called and in what order. The fade after a dismissal does not follow that scheduler,
 * so tests about it let real time pass while events are processed.
 */
#include "app/hotkey/indicator/view/IndicatorPanel.h"

#include "app/hotkey/indicator/view/IndicatorView.h"
#include "tests/hotkey/indicator/view/IndicatorViewFixture.h"
#include "app/hotkey/indicator/view/SymbolView.h"
#include "tests/support/fakes/ManualScheduler.h"
#include "tests/support/fixtures/RenderedContrast.h"
#include "tests/support/fixtures/WidgetChecks.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <QtMath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace ww;
using namespace ww::test;

namespace {

const IndicatorState working = Indicator::Working{QStringLiteral("GPT-5.4 mini"), QStringLiteral("Grammar")};
// The card's second line is made from 1200, the duration, and 3, the number of edits; the final
// true lets the card offer Undo.
const IndicatorState replaced = Indicator::Done{DoneKind::replaced, 1200, 3, true};
const IndicatorState plainFailure = Indicator::Failed{QStringLiteral("Nothing to undo."), std::nullopt};
// The attached action gives even the pill a button, which is what makes that pill take clicks.
const IndicatorState settingsFailure = Indicator::Failed{QStringLiteral("Add your key."), IndicatorAction::openSettings};

// Processes events in slices of at most 10 ms until the condition holds or the timeout has passed,
// so timers and animations go on while the test waits. The condition is asked once more on return,
// so one that came true in the last slice still counts.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 2000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

class IndicatorPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        panel.onDismiss = [this] { calls.push_back("dismiss"); };
        // The state still has a value here only if the panel was not dismissed before this
        // callback, so the recorded suffix tells which of the two came first. The same holds for
        // Undo and the other actions.
        panel.onReview = [this] { calls.push_back(panel.state() ? "review while showing" : "review"); };
        panel.onUndo = [this] { calls.push_back(panel.state() ? "undo while showing" : "undo"); };
        panel.onAction = [this](IndicatorAction) { calls.push_back(panel.state() ? "action while showing" : "action"); };
    }

    // Returns the first visible button with this title, or null if there is none. Hidden buttons
    // with the same title are passed over, so a test presses only what a user could press.
    QPushButton *button(const QString &title) const
    {
        for (QPushButton *candidate : panel.window()->findChildren<QPushButton *>()) {
            if (candidate->text() == title && candidate->isVisible())
                return candidate;
        }
        return nullptr;
    }

    // Members are built in the order they are declared: caretAt refers to caret, and the panel
    // takes strings, caretAt and scheduler, so each has to stand before the member that uses it.
    IndicatorStrings strings{Localizer(QStringLiteral("en"), {})};
    std::optional<QRectF> caret = QRectF(100, 50, 2, 18);
    // The selected text stands wherever `caret` says at the time.
    struct Caret final : CaretLocating {
        // A reference and not a copy: when a test assigns or resets the fixture's caret, the next
        // caretBounds call answers with the new value, without a new panel.
        const std::optional<QRectF> &bounds;
        explicit Caret(const std::optional<QRectF> &bounds) : bounds(bounds) {}
        std::optional<QRectF> caretBounds() const override { return bounds; }
    };
    std::shared_ptr<Caret> caretAt = std::make_shared<Caret>(caret);
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    IndicatorPanel panel{strings, caretAt, scheduler};
    std::vector<std::string> calls;
};

// Nothing has been shown yet, so these flags and attributes have to be in place from construction
// on.
TEST_F(IndicatorPanelTest, TheWindowRefusesFocusAndFloatsFramelessOnTop)
{
    QWidget *window = panel.window();
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window->windowType(), Qt::Tool);
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(window->isVisible());
    // That it leaves the active window alone is checked on a real X server (desktop tests).
}

// With WORDWARDEN_SCREENSHOTS set, the indicator on a light desktop as a compositor shows it (its
// transparency blended) and as an X server without one does (the pixels over black, in the shape).
void saveDesktopLook(const char *style, const QImage &composited, const QImage &shaped, const QRegion &shape)
{
    // An unset or empty variable, or a folder that cannot be made, ends the function without
    // failing the test, so an ordinary run writes no picture.
    const QString folder = qEnvironmentVariable("WORDWARDEN_SCREENSHOTS");
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    // The image size counts device pixels; dividing by the ratio gives the logical size used for
    // the layout here. A grab 400 pixels wide at ratio 2 takes up 200.
    const QSizeF logical = QSizeF(shaped.size()) / shaped.devicePixelRatio();
    // Holds two pictures side by side with margins of 16: three across make 48, two down make 32.
    // A logical size of 200 by 40 gives a desktop of 448 by 72.
    QImage desktop(qCeil(2 * logical.width()) + 48, qCeil(logical.height()) + 32, QImage::Format_ARGB32);
    desktop.fill(QColor(0xd8, 0xdc, 0xe0));
    QPainter painter(&desktop);
    painter.drawImage(QRectF(QPointF(16, 16), logical), composited);
    // Premultiplied colours are already scaled by their alpha, so setting the alpha to full and
    // leaving the rest gives the colour blended over black. Half-transparent white, stored as
    // 0x80808080, becomes the grey 0xff808080. In a format that is not premultiplied it would turn
    // plain white.
    QImage opaque = shaped.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < opaque.height(); ++y)
        for (int x = 0; x < opaque.width(); ++x)
            opaque.setPixel(x, y, opaque.pixel(x, y) | 0xff000000u); // alpha dropped: the colour over black
    // Left margin, first picture and the gap between the two: for a width of 200 the second
    // picture starts at 16 + 200 + 16 = 232.
    const QPoint origin(32 + qCeil(logical.width()), 16);
    // The shape is in window coordinates, so it moves to the picture's origin before it clips. It
    // is set after the first picture is drawn, which must stay whole.
    painter.setClipRegion(shape.translated(origin));
    painter.drawImage(QRectF(origin, logical), opaque);
    painter.end();
    desktop.save(QDir(folder).filePath(QStringLiteral("indicator-compositor-and-none-%1.png").arg(QLatin1String(style))));
}

// In every state, pill and card, the texts are readable on the indicator's own background, never in
// the colours of a turned-off control, and its symbols and buttons stand out (WCAG AA, measured on the
// rendered pixels), under Fusion and Adwaita, light and dark.
TEST_F(IndicatorPanelTest, EveryTextAndSymbolReachesAAInEveryLook)
{
    for (const ContrastLook &look : everyLook()) {
        if (!applyLook(look, darkPalette))
            GTEST_SKIP() << look.style << " is not installed";
        for (const NamedState &named : everyState(strings)) {
            for (IndicatorStyle style : {IndicatorStyle::pill, IndicatorStyle::card}) {
                panel.show(named.state, style);
                QWidget *window = panel.window();
                // ASSERT ends the test here if the window is never exposed, since measuring the
                // pixels of a window that did not appear would say nothing.
                ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
                const std::string where = rawValue(style).toStdString() + " " + named.name;
                EXPECT_THAT(unreadableParts(window, where, look.name), ::testing::IsEmpty());
                // RGB32 carries no alpha, so the measurements below compare plain opaque colours.
                const QImage whole = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
                const qreal ratio = whole.devicePixelRatio();
                // On the indicator's fill around it.
                const QColor fill = dominantColour(window, window);
                for (SymbolView *symbol : window->findChildren<SymbolView *>()) {
                    if (!symbol->isVisibleTo(window))
                        continue;
                    // Widgets are placed in logical units but the grab is in device pixels, so
                    // both position and size are scaled. At ratio 2, a symbol of 16 by 16 at (12,
                    // 10) is measured at (24, 20) as 32 by 32.
                    const QRect area(symbol->mapTo(window, QPoint()) * ratio, symbol->size() * ratio);
                    EXPECT_GE(inkWithin(whole, area, fill).ratio, contrast::forControls)
                        << where << ", " << look.name << ": symbol " << symbol->name().toStdString();
                }
                saveScreenshot(window, QStringLiteral("contrast-indicator-%1-%2-%3")
                                           .arg(rawValue(style), QString::fromStdString(named.name),
                                                QString::fromLatin1(look.name).toLower().replace(' ', '-')));
            }
        }
    }
    restoreFusion();
}

// Without a compositor the window takes its view's rounded shape, so no black corners show; with one
// it stays a plain rectangle whose corners the compositor makes transparent. The compositor may come
// and go between two shows.
TEST_F(IndicatorPanelTest, WithoutACompositorTheWindowIsShapedLikeItsView)
{
    bool composites = false;
    // Holds a reference to the local flag, so flipping the flag between two shows acts like a
    // compositor starting or stopping while the panel lives.
    struct Compositor final : DesktopCompositing {
        const bool &runs;
        explicit Compositor(const bool &runs) : runs(runs) {}
        bool composites() const override { return runs; }
    };
    panel.compositing = std::make_shared<Compositor>(composites);
    for (const IndicatorStyle style : {IndicatorStyle::pill, IndicatorStyle::card}) {
        SCOPED_TRACE(style == IndicatorStyle::pill ? "pill" : "card");
        composites = false;
        panel.show(replaced, style);
        const QRegion shape = panel.window()->mask();
        const QRect window = panel.window()->rect();
        // Qt reports a window without a mask as an empty region. Without this check the corner
        // checks below would pass on a window that has no shape at all.
        ASSERT_FALSE(shape.isEmpty());
        EXPECT_TRUE(shape.contains(window.center()));
        // QRect's right and bottom name the last pixel inside, so these are the window's own
        // corner pixels. For a window 200 by 40 the bottom right one is (199, 39).
        for (const QPoint corner : {window.topLeft(), window.topRight(), window.bottomLeft(), window.bottomRight()})
            EXPECT_FALSE(shape.contains(corner)) << corner.x() << "," << corner.y();
        // The straight edges belong to the window right to their ends' curves.
        EXPECT_TRUE(shape.contains(QPoint(window.center().x(), 0)));
        EXPECT_TRUE(shape.contains(QPoint(0, window.center().y())));
        EXPECT_TRUE(shape.contains(QPoint(window.right(), window.center().y())));

        // Grabbed while the window is still shaped, because the next show takes the mask away.
        const QImage shaped = panel.window()->grab().toImage();

        // The same window is shown again, so this show has to clear the mask that the previous one
        // set, not merely leave out setting one.
        composites = true;
        panel.show(replaced, style);
        EXPECT_TRUE(panel.window()->mask().isEmpty());
        saveDesktopLook(style == IndicatorStyle::pill ? "pill" : "card", panel.window()->grab().toImage(), shaped, shape);
    }
}

TEST_F(IndicatorPanelTest, ClicksPassThroughUnlessThereIsSomethingToPress)
{
    struct Case {
        const char *what;
        IndicatorState state;
        IndicatorStyle style;
        bool takesClicks;
    };
    // A pill takes clicks only in the case where it has a button, while the card takes them in
    // each state listed, even while working.
    const Case cases[] = {
        {"pill working", working, IndicatorStyle::pill, false},
        {"pill done", replaced, IndicatorStyle::pill, false},
        {"pill failed without action", plainFailure, IndicatorStyle::pill, false},
        {"pill failed with action", settingsFailure, IndicatorStyle::pill, true},
        {"card working", working, IndicatorStyle::card, true},
        {"card done", replaced, IndicatorStyle::card, true},
        {"card failed", plainFailure, IndicatorStyle::card, true},
    };
    for (const Case &c : cases) {
        panel.show(c.state, c.style);
        EXPECT_EQ(panel.takesClicks(), c.takesClicks) << c.what;
    }
    panel.dismiss();
    EXPECT_FALSE(panel.takesClicks()); // already click-through while it fades
}

TEST_F(IndicatorPanelTest, PlacedBesideTheSelectionAndKeptThereForTheResult)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    panel.show(working, IndicatorStyle::pill);
    const QPoint workingAt = panel.window()->pos();
    // The caret's right edge is at 100 + 2 = 102, and a gap of 6 leads to 108. The window's top is
    // level with the caret's, at 50.
    EXPECT_EQ(workingAt, QPoint(108, 50));
    EXPECT_EQ(panel.window()->size(), panel.view()->sizeHint());

    caret = QRectF(400, 300, 2, 18); // the caret moves: the result stays where the work was shown
    panel.show(replaced, IndicatorStyle::card);
    EXPECT_EQ(panel.window()->pos(), workingAt);

    panel.show(working, IndicatorStyle::pill); // a new correction attaches to the caret again
    // Measured from the moved caret: 400 + 2 + 6 = 408. Only a working state looks the place up
    // again here; the result before it kept the old one.
    EXPECT_EQ(panel.window()->pos(), QPoint(408, 300));

    caret = QRectF(screen.left(), 300, screen.width(), 18); // a selection as wide as the screen: below it
    panel.dismiss();
    panel.show(working, IndicatorStyle::pill);
    // With no room at either side, the window goes under the selection with the same gap: 300 + 18
    // + 6 = 324.
    EXPECT_EQ(panel.window()->y(), 324);
}

TEST_F(IndicatorPanelTest, WithoutACaretTheIndicatorGoesBesideThePointer)
{
    caret.reset();
    QCursor::setPos(300, 200);
    if (QCursor::pos() != QPoint(300, 200))
        GTEST_SKIP() << "this platform cannot move the pointer";
    panel.show(plainFailure, IndicatorStyle::pill);
    // The pointer is a point without width, so the gap of 6 counts from x 300 itself, and the top
    // is level with the pointer.
    EXPECT_EQ(panel.window()->pos(), QPoint(306, 200));
}

// A Wayland session: the text's place is known only in windows that give screen coordinates, and
// the pointer only over this program's own windows.
TEST_F(IndicatorPanelTest, WhereTheTextsPlaceIsUnknownInAWaylandSessionAtTheTopCentreOfTheScreen)
{
    // A second panel on the same caret and scheduler, which differs in where it goes when the
    // text's place is unknown.
    IndicatorPanel wayland{strings, caretAt, scheduler, IndicatorPanel::WithoutText::atTopCentre};
    // screenAt returns null where no screen contains the point; the primary screen is expected
    // then.
    const QScreen *pointerScreen = QGuiApplication::screenAt(QCursor::pos());
    const QRect screen = (pointerScreen ? pointerScreen : QGuiApplication::primaryScreen())->availableGeometry();
    wayland.show(working, IndicatorStyle::pill);
    EXPECT_EQ(wayland.window()->pos(), QPoint(108, 50))
        << "screen coordinates of the text are used as elsewhere";

    caret.reset();
    wayland.show(working, IndicatorStyle::pill);
    const QRect frame = wayland.window()->geometry();
    EXPECT_EQ(frame.y(), screen.top() + 6);
    // One pixel of tolerance allows for integer rounding: when the width left over is odd, the
    // window cannot be centred exactly.
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1) << "centred on the screen";
    EXPECT_NE(frame.topLeft(), screen.topLeft()) << "never in the corner";

    caret = QRectF(400, 300, 2, 18); // the text's place appears: the result stays where the work was shown
    wayland.show(replaced, IndicatorStyle::card);
    const QRect result = wayland.window()->geometry();
    EXPECT_EQ(result.y(), frame.y());
    // What is kept for the result is the centre and not the left edge, which has to move when the
    // wider card replaces the pill.
    EXPECT_LE(std::abs(result.center().x() - screen.center().x()), 1) << "the wider card is centred too";
}

TEST_F(IndicatorPanelTest, DismissalCallsBackAtOnceAndHidesAfterTheFade)
{
    panel.show(replaced, IndicatorStyle::pill);
    panel.dismiss();
    // No events have been processed since dismiss, so the callback and the cleared state must come
    // from that call itself. Only hiding the window is left for later.
    EXPECT_EQ(calls, std::vector<std::string>{"dismiss"});
    EXPECT_FALSE(panel.state().has_value());
    EXPECT_TRUE(panel.window()->isVisible());
    EXPECT_TRUE(waitUntil([&] { return !panel.window()->isVisible(); }));
}

TEST_F(IndicatorPanelTest, AShowDuringTheFadeKeepsTheWindow)
{
    panel.show(replaced, IndicatorStyle::pill);
    panel.dismiss();
    panel.show(plainFailure, IndicatorStyle::pill);
    QTest::qWait(400); // longer than the fade: its end must not hide the new state
    EXPECT_TRUE(panel.window()->isVisible());
    // The opacity has to return to full as well, or the new state would stay as faint as the
    // interrupted fade had left it.
    EXPECT_DOUBLE_EQ(panel.window()->windowOpacity(), 1.0);
}

// The pointer on the card keeps it, Undo and Review included, and a few seconds after it left.
TEST_F(IndicatorPanelTest, TheCardStaysWhileThePointerIsOnIt)
{
    panel.show(replaced, IndicatorStyle::card);
    // Enter and leave events are sent straight to the window, so the test does not depend on where
    // the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), panel.window()->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(panel.window(), &enter);
    scheduler->advanceBy(std::chrono::seconds(30));
    EXPECT_EQ(panel.state(), replaced);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(panel.window(), &leave);
    // Stopping one millisecond short and then adding the last one pins the moment of closing: an
    // earlier close fails the first check, a later one the second.
    scheduler->advanceBy(IndicatorModel::lingerAfterHold - std::chrono::milliseconds(1));
    EXPECT_EQ(panel.state(), replaced);
    scheduler->advanceBy(std::chrono::milliseconds(1));
    EXPECT_FALSE(panel.state().has_value());
}

// A screen reader meets the indicator as a notification that says what happened, and its buttons
// as buttons the keyboard can reach.
TEST_F(IndicatorPanelTest, ScreenReadersHearANotificationOfWhatHappened)
{
    struct Case {
        IndicatorState state;
        QString name;
    };
    for (const Case &c : {Case{working, strings.correcting}, Case{replaced, strings.replaced}, Case{plainFailure, QStringLiteral("Nothing to undo.")}}) {
        panel.show(c.state, IndicatorStyle::card);
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(panel.window());
        ASSERT_TRUE(window);
        EXPECT_EQ(window->role(), QAccessible::Notification);
        EXPECT_EQ(window->text(QAccessible::Name), c.name);
    }
    // The window still shows the loop's last case, the plain failure.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(panel.window())->text(QAccessible::Description), QString())
        << "a failure's message is all there is to say";
    panel.show(replaced, IndicatorStyle::card);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(panel.window())->text(QAccessible::Description),
              strings.duration(1200) + QStringLiteral(" \u00B7 ") + strings.edits(3));
    for (const QString &title : {strings.undo, strings.review}) {
        QPushButton *pressable = button(title);
        ASSERT_TRUE(pressable) << title.toStdString();
        // The policy is a set of flags, so only the tab bit is tested; a button that also takes
        // focus by click passes too.
        EXPECT_TRUE(pressable->focusPolicy() & Qt::TabFocus) << title.toStdString();
        EXPECT_EQ(QAccessible::queryAccessibleInterface(pressable)->role(), QAccessible::Button);
    }
}

// The card never takes the keyboard from the user's field (their next keys would land in it): a
// screen reader presses its buttons by their accessible action instead.
TEST_F(IndicatorPanelTest, AScreenReaderPressesUndoWithoutTheKeyboard)
{
    panel.show(replaced, IndicatorStyle::card);
    // Read from the native window, which exists once the panel has been shown. The widget's own
    // flags are checked separately, before any show.
    EXPECT_TRUE(panel.window()->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    QPushButton *undo = button(strings.undo);
    ASSERT_TRUE(undo);
    QAccessibleActionInterface *actions = QAccessible::queryAccessibleInterface(undo)->actionInterface();
    ASSERT_TRUE(actions);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Qt performs a button's press action as an animated click, which ends only after doAction has
    // returned, so the callback has to be waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !calls.empty(); }, 2000));
    EXPECT_EQ(calls, std::vector<std::string>{"undo while showing"});
}

TEST_F(IndicatorPanelTest, TheTimerClosesAResult)
{
    panel.show(replaced, IndicatorStyle::pill);
    // Advances the scheduler's time only, so the test does not wait. A result that times out must
    // report its end through the same callback as an explicit dismissal.
    scheduler->advanceBy(std::chrono::milliseconds(1500));
    EXPECT_FALSE(panel.state().has_value());
    EXPECT_EQ(calls, std::vector<std::string>{"dismiss"});
}

TEST_F(IndicatorPanelTest, ReviewAndActionsDismissFirstUndoDoesNot)
{
    panel.show(replaced, IndicatorStyle::card);
    ASSERT_NE(button(strings.undo), nullptr);
    button(strings.undo)->click();
    EXPECT_EQ(calls, std::vector<std::string>{"undo while showing"});

    calls.clear();
    // Undo left the card showing, so its Review button can be pressed without another show.
    button(strings.review)->click();
    // The plain "review", without the suffix, proves that the state was already cleared when
    // onReview was called, as the order of the list also says.
    EXPECT_EQ(calls, (std::vector<std::string>{"dismiss", "review"}));

    calls.clear();
    panel.show(settingsFailure, IndicatorStyle::pill);
    ASSERT_NE(button(strings.openSettings), nullptr);
    button(strings.openSettings)->click();
    EXPECT_EQ(calls, (std::vector<std::string>{"dismiss", "action"}));

    // A failure's Review is the card's Review.
    calls.clear();
    // The review action has to end in onReview; had it gone to onAction, the list would hold
    // "action".
    panel.show(Indicator::Failed{strings.clipboardUnreadable, IndicatorAction::review}, IndicatorStyle::pill);
    ASSERT_NE(button(strings.review), nullptr);
    button(strings.review)->click();
    EXPECT_EQ(calls, (std::vector<std::string>{"dismiss", "review"}));
}

TEST_F(IndicatorPanelTest, ANewShowFromInsideAButtonIsSafe)
{
    // Shows a new state while the pressed button is still inside its own click. If the old view
    // were destroyed at once, the click would return into a deleted button.
    panel.onUndo = [this] { panel.show(Indicator::Done{DoneKind::restored, 0, 0, false}, IndicatorStyle::card); };
    panel.show(replaced, IndicatorStyle::card);
    button(strings.undo)->click();
    // Carries out deletions postponed with deleteLater, which otherwise wait for an event loop
    // this test does not run. The checks below then see the panel after the old widgets are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(panel.state(), IndicatorState(Indicator::Done{DoneKind::restored, 0, 0, false}));
    EXPECT_THAT(cutTexts(panel.window()), ::testing::IsEmpty());
}

TEST_F(IndicatorPanelTest, NewTextsApplyFromTheNextShow)
{
    panel.show(working, IndicatorStyle::pill);
    panel.setStrings(IndicatorStrings(Localizer(QStringLiteral("de"), {})));
    const auto labels = panel.view()->findChildren<QLabel *>();
    // The fixture's own strings are still English, so this shows that the visible view kept its
    // text after setStrings.
    EXPECT_EQ(labels.at(0)->text(), strings.correcting);
    panel.show(working, IndicatorStyle::pill);
    // The labels are looked up again, because the ones collected above were taken before this
    // show.
    EXPECT_EQ(panel.view()->findChildren<QLabel *>().at(0)->text(), QStringLiteral("Wird korrigiert …"));
}

} // namespace
