// The editor window on the test desktop, through the engine and a local model server: typed keys,
// Ctrl+Return, the review panel, a click on Replace; a window taller than the screen; and a window
// that offers no maximise.
#include "app/placement/WindowPlacement.h"
#include "app/editor/MainViewModel.h"
#include "app/editor/view/EditorView.h"
#include "app/editor/view/EditorWindow.h"
#include "app/editor/view/EditorWindowController.h"
#include "app/editor/view/ReviewPanel.h"
#include "core/async/RunToCompletion.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/fakes/FakeAPIKeys.h"
#include "tests/support/fakes/FakeCorrectors.h"
#include "tests/support/fakes/FakeEditorServices.h"
#include "tests/support/fixtures/LocalHttpServer.h"
#include "tests/support/fixtures/NetworkFixture.h"
#include "tests/support/fixtures/ServerCorrectors.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

// Runs xdotool to its end without turning the Qt event loop, so the keys and clicks it sends are
// handled only once the caller waits with qWaitFor. A failed ASSERT here records the failure but
// returns from this helper alone; the calling test carries on to its next line.
void xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start("xdotool", arguments);
    // waitForFinished also returns false when the process could not start, so a desktop without
    // xdotool fails here and not on the exit code.
    ASSERT_TRUE(process.waitForFinished(10'000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

class EditorWindowOnTheDesktop : public NetworkFixture {};

TEST_F(EditorWindowOnTheDesktop, FromTheFirstKeystrokeToTheReplacedText)
{
    LocalHttpServer server;
    // One reply for the one request the test expects; the request count is checked further down.
    server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatReply("Hello world, this is right.")));
    auto keys = std::make_shared<FakeAPIKeys>();
    keys->keys = {{Provider::openai, "sk-desktop"}};
    auto usage = std::make_shared<FakeUsage>();
    auto settings = std::make_shared<FakeMainSettings>();
    // The job and the model below share one settings object, so both see the same choices. The
    // clock gives milliseconds as a double, hence the multiplication by 1.0.
    auto job = std::make_shared<const CorrectionJob>(CorrectionJob::Services{
        .correctors = std::make_shared<ServerCorrectors>(server),
        .keys = keys,
        .settings = settings,
        .onDevice = std::make_shared<FakeOnDevice>(),
        .usage = usage,
        .now = [] { return QDateTime::currentMSecsSinceEpoch() * 1.0; },
    });
    MainViewModel model(MainDependencies{.job = job,
                                         .settings = settings,
                                         .presets = std::make_shared<FakePresets>(),
                                         .sound = std::make_shared<FakeSound>(),
                                         .clipboard = std::make_shared<FakeClipboard>(),
                                         .strings = MainStrings(Localizer("en", {}))});
    model.reload();
    EditorWindowController controller(&model);
    QWidget *window = controller.window();
    window->show();
    window->activateWindow();
    // xdotool types into whichever window holds the keyboard focus. Both waits are needed before
    // the first key: the window has to be active, and the text editor inside it has to have the
    // focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.content()->editor()->editor()->hasFocus(); }, 5000));

    xdotool({"type", "--delay", "5", "Helo wrld, ths is rite."});
    // Typed keys arrive one by one as X events. The shortcut must wait for the whole sentence to
    // reach the model, or the correction could start on part of it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.input() == "Helo wrld, ths is rite."; }, 5000)) << model.input().toStdString();
    xdotool({"key", "ctrl+Return"});

    ReviewPanel *panel = controller.content()->reviewPanel();
    // Visible alone is not enough: the checks below read the finished result, so loading must be
    // over too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible() && !model.isLoading(); }, 10'000));
    // A fatal check, because the next lines index the first request.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_NE(server.requests()[0].body.indexOf("Helo wrld, ths is rite."), -1);
    EXPECT_EQ(server.requests()[0].header("authorization"), "Bearer sk-desktop");
    // Four words differ between the typed text and the reply: Helo to Hello, wrld to world, ths to
    // this, rite to right. All four count as accepted at first, which gives 4 of 4.
    EXPECT_EQ(panel->title()->text(), model.strings().editsAccepted(4, 4));
    EXPECT_TRUE(panel->meta()->text().contains("GPT-5.4 Mini"));
    ASSERT_EQ(usage->entries.size(), 1u);
    EXPECT_TRUE(usage->entries[0].success);
    EXPECT_EQ(usage->entries[0].inputTokens, 120);

    // Click Replace where the user would, once the layout has put it on screen: the widget the
    // window shows at its centre is the button itself.
    QPushButton *replace = nullptr;
    // The button is found by its translated label, taken from the same strings the model uses, so
    // the search does not depend on the wording.
    for (QPushButton *button : panel->findChildren<QPushButton *>()) {
        if (button->text() == model.strings().replaceInput)
            replace = button;
    }
    ASSERT_NE(replace, nullptr);
    QPoint centre;
    // Each poll first delivers the pending layout requests, then works out the centre again, since
    // the button may still move. The value from the poll that succeeds is the one clicked.
    // widgetAt gives the topmost widget at a screen point, so a button that is covered or scrolled
    // out of view does not pass.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        centre = replace->mapToGlobal(replace->rect().center());
        return replace->isVisible() && QApplication::widgetAt(centre) == replace;
    }, 5000));
    // With --sync, xdotool waits for the pointer to arrive before it goes on to the click, so the
    // press cannot land at the old position.
    xdotool({"mousemove", "--sync", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.review(); }, 5000));
    // The model and the text widget are checked separately, because the replacement has to reach
    // both.
    EXPECT_EQ(model.input(), "Hello world, this is right.");
    EXPECT_EQ(controller.content()->editor()->text(), "Hello world, this is right.");
    EXPECT_FALSE(panel->isVisible());
}

// The editor window's model over doubles, with an OpenAI key stored.
struct OfflineEditor : EditorFixture {
    // The base class is built before the model, so its doubles exist when deps() hands them over.
    // The key is stored only after the model is made, which is why reload comes last.
    OfflineEditor() : model(deps())
    {
        keys->keys = {{Provider::openai, "sk-desktop"}};
        model.reload();
    }

    MainViewModel model;
};

// The X property `name` of the window as the window manager set it.
QString windowProperty(const QWidget *window, const char *name)
{
    // The process result is not checked here: if xprop fails, the text comes back without the
    // expected values and the caller's own check on their number fails.
    QProcess process;
    process.start("xprop", {"-id", QString::number(window->winId()), QString::fromLatin1(name)});
    process.waitForFinished(10'000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(EditorWindowOnTheDesktop, AWindowTallerThanTheScreenKeepsItsTitleBarAndBottomOnIt)
{
    OfflineEditor editor;
    MainViewModel &model = editor.model;
    // A message no editor height can make room for.
    editor.correctors->thenFail(QStringLiteral("The provider said:\n").repeated(80), RetryKind::authentication);
    model.setInput(QStringLiteral("Helo"));
    // The failing correction is over before the controller is built, so the window has the
    // eighty-line message to deal with from its first show.
    runToCompletion(model.correct());
    EditorWindowController controller(&model);
    QWidget *window = controller.window();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));

    // The frame's extents arrive from the window manager; the window then takes the whole height.
    const QRect visible = window->screen()->availableGeometry();
    // Until the window manager reports the frame, the content and the frame have the same top. A
    // content top below the frame top means the title bar is known, and only then does the frame's
    // height say anything.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window->geometry().top() > window->frameGeometry().top() && window->frameGeometry().height() == visible.height(); },
        5000))
        << "the content is taller than the screen";
    const QRect frame = window->frameGeometry();
    // QRect::bottom() is top + height - 1 on both sides, so the comparison is exact: a frame of
    // 768 at 0 ends at 767, as does a screen area of 768 at 0.
    EXPECT_GE(frame.top(), visible.top());
    EXPECT_LE(frame.bottom(), visible.bottom()) << "frame " << frame.top() << "+" << frame.height() << " on "
                                                << visible.top() << "+" << visible.height();
}

TEST_F(EditorWindowOnTheDesktop, TheWindowOffersNoMaximiseAndKeepsItsHeight)
{
    OfflineEditor editor;
    EditorWindowController controller(&editor.model);
    QWidget *window = controller.window();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
    // The height is settled only when the frame has arrived and the window matches its content; a
    // height read earlier would be a poor reference for the check after maximising.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return window->geometry().top() > window->frameGeometry().top()
                && window->height() == controller.content()->contentHeight();
        },
        5000))
        << "height " << window->height() << " for a content of " << controller.content()->contentHeight();
    const int height = window->height();

    // The window asks for no maximise (Motif hints: functions without MWM_FUNC_MAXIMIZE, 1 << 4);
    // desktops that honour the hint offer none. Openbox offers it regardless.
    const QStringList motif = windowProperty(window, "_MOTIF_WM_HINTS").section('=', 1).split(',', Qt::SkipEmptyParts);
    // xprop prints the values after an equals sign, separated by commas. The first is the flags
    // and the second the functions; base 0 in toUInt lets the 0x prefix choose hexadecimal.
    ASSERT_GE(motif.size(), 2) << windowProperty(window, "_MOTIF_WM_HINTS").toStdString();
    EXPECT_TRUE(motif[0].trimmed().toUInt(nullptr, 0) & 1) << "functions are given";
    // Bit 1 means all functions, with the other bits then naming exceptions, so it has to be clear
    // for the rest to be read as a plain list. For example 0x2c is 32 + 8 + 4: masked with 17 it
    // gives 0, and masked with 32 it gives 32.
    EXPECT_FALSE(motif[1].trimmed().toUInt(nullptr, 0) & (1 | 16)) << "neither all nor maximise";
    EXPECT_TRUE(motif[1].trimmed().toUInt(nullptr, 0) & 32) << "close";

    // Maximised anyway, as openbox does: the window comes back as tall as its content.
    window->setWindowState(Qt::WindowMaximized);
    // The state change and the resize back both go through the window manager, so the two are
    // awaited together.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isMaximized() && window->height() == height; }, 5000))
        << "height " << window->height() << " of " << height;
    EXPECT_EQ(window->height(), controller.content()->contentHeight());
}

} // namespace

namespace {

// The work area the window manager gives windows (_NET_WORKAREA of the root window).
QRect workArea()
{
    // The property lists x, y, width and height for each desktop in turn, and the first four
    // numbers are used. "= 0, 27, 1280, 773" becomes a rectangle at 0,27 of 1280 by 773. With
    // fewer than four values the result is an empty rectangle, which the caller rejects.
    QProcess process;
    process.start("xprop", {"-root", "_NET_WORKAREA"});
    process.waitForFinished(10'000);
    const QStringList values = QString::fromUtf8(process.readAllStandardOutput()).section('=', 1).split(',');
    if (values.size() < 4)
        return {};
    return QRect(values[0].trimmed().toInt(), values[1].trimmed().toInt(), values[2].trimmed().toInt(), values[3].trimmed().toInt());
}

} // namespace

TEST_F(EditorWindowOnTheDesktop, AFirstShowIsCentredAndEveryShowKeepsTheWholeFrameInTheWorkArea)
{
    OfflineEditor editor;
    EditorWindowController controller(&editor.model);
    QWidget *window = controller.window();
    // Attached before the first show, since that show is already measured.
    new WindowPlacement(window);
    const QRect area = workArea();
    ASSERT_FALSE(area.isEmpty());

    // The frame's position can be trusted only when the title bar has been added, that is when the
    // content starts below the frame's top.
    auto framed = [&] { return window->isVisible() && window->geometry().top() > window->frameGeometry().top(); };
    for (const char *showing : {"first", "second"}) {
        SCOPED_TRACE(showing);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
        ASSERT_TRUE(QTest::qWaitFor(framed, 5000));
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(QTest::qWaitFor([&] { return area.contains(window->frameGeometry()); }, 5000))
            << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height() << " in "
            << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
        auto offCentre = [&] { return window->frameGeometry().center() - area.center(); };
        // The limit of 2 leaves room for centres rounded to whole pixels: an offset of 1,1 adds up
        // to 2 and passes, while 2,1 adds up to 3 and fails.
        EXPECT_TRUE(QTest::qWaitFor([&] { return offCentre().manhattanLength() <= 2; }, 5000))
            << "off the centre by " << offCentre().x() << "," << offCentre().y() << "; frame " << window->frameGeometry().y()
            << "+" << window->frameGeometry().height() << " content " << window->geometry().y() << "+" << window->height();
        // Hidden so that the next round is a real second show and not a call on a visible window.
        window->hide();
    }
}
