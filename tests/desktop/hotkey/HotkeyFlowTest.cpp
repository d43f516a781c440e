// The hotkey correction flow on the test desktop, from the pressed shortcut to the text in another
// application's field: every real service of the correction graph, a local model server, a Qt and
// a GTK target, an xterm, the user's clipboard owned by another application.
#include "platform/linux/x11/FrontmostWindow.h"
#include "platform/linux/x11/X11Clipboard.h"
#include "app/hotkey/indicator/IndicatorStrings.h"
#include "core/correction/Models.h"
#include "tests/desktop/hotkey/FlowGraph.h"
#include "tests/support/fixtures/NetworkFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

// libdbus has no frame pointers: without the slow unwinder a leak inside it has no stack to match.
extern "C" const char *__asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace ww::test {
namespace {

using Toolkit = TextTarget::Toolkit;

const QString corrected = QStringLiteral("fix the text");

template <typename S>
std::function<bool(const IndicatorState &)> is()
{
    return [](const IndicatorState &state) { return std::holds_alternative<S>(state); };
}

class HotkeyFlow : public NetworkFixture, public ::testing::WithParamInterface<ToolkitCase> {};

TEST_P(HotkeyFlow, ShortcutCorrectsTheSelectionInPlaceAndUndoPutsItBack)
{
    const ToolkitCase &c = GetParam();
    Graph g;
    g.server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatReply(QStringLiteral("the"))));
    UserClipboard user;
    TextTarget target(c.toolkit);
    ASSERT_TRUE(g.showInFront(target, c.field));

    Graph::pressShortcut();
    ASSERT_TRUE(target.waitForText(c.field, corrected, deadlineMs)) << target.state(c.field).text.toStdString();
    ASSERT_TRUE(g.idleWith(is<Indicator::Done>()));
    const auto done = std::get<Indicator::Done>(*g.indicator->state());
    EXPECT_EQ(done.kind, DoneKind::replaced);
    EXPECT_EQ(done.edits, 1);
    EXPECT_TRUE(done.canUndo);
    EXPECT_TRUE(g.indicator->window()->isVisible());

    ASSERT_EQ(g.server.requests().size(), 1);
    EXPECT_NE(g.server.requests()[0].body.indexOf("teh"), -1);
    EXPECT_EQ(g.server.requests()[0].header("authorization"), "Bearer sk-desktop");
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original) << "the user's clipboard is as it was";
    const Json history = g.usageHistory();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]["success"], true);
    EXPECT_EQ(history[0]["model"], "gpt-5.4-mini");
    EXPECT_EQ(g.logger->events.size(), 3u); // received, selection read, paste outcome

    g.indicator->onUndo();
    ASSERT_TRUE(target.waitForText(c.field, shown, deadlineMs)) << target.state(c.field).text.toStdString();
    ASSERT_TRUE(g.idleWith([](const IndicatorState &s) {
        return std::holds_alternative<Indicator::Done>(s) && std::get<Indicator::Done>(s).kind == DoneKind::restored;
    }));
    EXPECT_EQ(g.usageHistory().size(), 1u) << "the undo records nothing";
}

INSTANTIATE_TEST_SUITE_P(Toolkits, HotkeyFlow,
                         ::testing::Values(ToolkitCase{"Qt", Toolkit::qt, "line"}, ToolkitCase{"GTK", Toolkit::gtk, "entry"}),
                         [](const auto &info) { return std::string(info.param.name); });

class HotkeyFlowOnTheDesktop : public NetworkFixture {};

// The card's Undo by keyboard: its key, grabbed while the card offers Undo, puts the original back
// while the user's window and field keep the focus, so the next keys go on into the field.
TEST_F(HotkeyFlowOnTheDesktop, TheUndoKeyPutsTheOriginalBackAndTheFieldKeepsTheFocus)
{
    Graph g;
    g.server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatReply(QStringLiteral("the"))));
    TextTarget target(Toolkit::qt);
    ASSERT_TRUE(g.showInFront(target, QStringLiteral("line")));
    Graph::pressShortcut();
    ASSERT_TRUE(g.idleWith(is<Indicator::Done>()));
    ASSERT_TRUE(std::get<Indicator::Done>(*g.indicator->state()).canUndo);
    ASSERT_TRUE(g.shortcuts.isRegistered(undoCorrectionShortcut()));

    runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+shift+z")});
    ASSERT_TRUE(target.waitForText(QStringLiteral("line"), shown, deadlineMs)) << target.state(QStringLiteral("line")).text.toStdString();
    ASSERT_TRUE(g.idleWith([](const IndicatorState &s) {
        return std::holds_alternative<Indicator::Done>(s) && std::get<Indicator::Done>(s).kind == DoneKind::restored;
    }));
    EXPECT_FALSE(g.shortcuts.isRegistered(undoCorrectionShortcut())) << "let go once nothing is left to undo";
    const std::optional<x11::WindowOwner> front = x11::frontmostWindow();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->pid, target.pid()) << "the user's window stays in front";

    // The field has the keys: typing goes on where the user was.
    runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("End"), QStringLiteral("exclam")});
    EXPECT_TRUE(target.waitForText(QStringLiteral("line"), shown + QLatin1Char('!'), deadlineMs))
        << target.state(QStringLiteral("line")).text.toStdString();
}

// A GTK application without its accessibility bridge hides its fields: the selection is copied and
// the correction pasted, and the user's clipboard is put back.
TEST_F(HotkeyFlowOnTheDesktop, AnApplicationWithoutAccessibilityIsCorrectedThroughTheClipboard)
{
    Graph g;
    g.server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatReply(QStringLiteral("the"))));
    UserClipboard user;
    qputenv("NO_AT_BRIDGE", "1");
    TextTarget target(Toolkit::gtk);
    const bool started = g.showInFront(target, QStringLiteral("entry"), false);
    qunsetenv("NO_AT_BRIDGE");
    ASSERT_TRUE(started);

    Graph::pressShortcut();
    ASSERT_TRUE(target.waitForText(QStringLiteral("entry"), corrected, deadlineMs)) << target.state("entry").text.toStdString();
    ASSERT_TRUE(g.idleWith(is<Indicator::Done>()));
    EXPECT_EQ(logLine(g.logger->events.at(1)).text, "selection read source=clipboardFallback length=3");
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original);
    EXPECT_EQ(g.usageHistory().size(), 1u);
}

// No key stored at all: the model on this computer, served by a local model server, corrects the
// field, and the history names the server's model.
TEST_F(HotkeyFlowOnTheDesktop, TheModelOnThisComputerCorrectsWithNoKeyStored)
{
    Graph g(false);
    g.settings->setOnDeviceEnabled(true);
    for (int i = 0; i < 4; ++i) // asked before each use: the stored model follows, the road, the provider
        g.server.enqueue("/v1/models", ScriptedReply::json(200, R"({"object":"list","data":[{"id":"gemma3:4b"}]})"));
    g.server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatReply(QStringLiteral("the"))));
    TextTarget target(Toolkit::qt);
    ASSERT_TRUE(g.showInFront(target, QStringLiteral("line")));

    Graph::pressShortcut();
    ASSERT_TRUE(target.waitForText(QStringLiteral("line"), corrected, deadlineMs)) << target.state("line").text.toStdString();
    ASSERT_TRUE(g.idleWith(is<Indicator::Done>()));
    EXPECT_EQ(g.settings->model(), Models::onDeviceModel().id); // with no key, the stored model followed
    const QList<RecordedRequest> requests = g.server.requests();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests.back().path(), "/v1/chat/completions");
    EXPECT_FALSE(requests.back().header("Authorization"));
    const Json history = g.usageHistory();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]["provider"], "apple");
    EXPECT_EQ(history[0]["model"], "gemma3:4b");
    EXPECT_EQ(history[0]["success"], true);
}

// Its server lists no model: the card says so as Settings does, the field and the clipboard stay as
// they were, and the journal and the history keep the failure without the text.
TEST_F(HotkeyFlowOnTheDesktop, TheModelOnThisComputerWithoutAModelSaysWhyAndIsRecorded)
{
    Graph g(false);
    g.settings->setOnDeviceEnabled(true);
    g.settings->setModel(Models::onDeviceModel().id);
    g.server.setDefaultReply(ScriptedReply::json(200, R"({"object":"list","data":[]})"));
    UserClipboard user;
    TextTarget target(Toolkit::qt);
    ASSERT_TRUE(g.showInFront(target, QStringLiteral("line")));

    Graph::pressShortcut();
    ASSERT_TRUE(g.idleWith(is<Indicator::Failed>()));
    const QString said = std::get<Indicator::Failed>(*g.indicator->state()).message;
    EXPECT_EQ(said, IndicatorStrings(Localizer(QStringLiteral("en"), {}))
                        .onDeviceUnavailable(OnDeviceUnavailableReason::modelNotReady, g.settings->localModelAddress()));
    EXPECT_TRUE(g.indicator->window()->isVisible());
    EXPECT_EQ(target.state("line").text, shown);
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original);
    QStringList lines;
    for (const HotkeyLogEvent &event : g.logger->events)
        lines << logLine(event).text;
    EXPECT_TRUE(lines.contains(QStringLiteral("provider error provider=apple kind=invalid-request"))) << lines.join(u'|').toStdString();
    const Json history = g.usageHistory();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]["provider"], "apple");
    EXPECT_EQ(history[0]["success"], false);
    EXPECT_EQ(QString::fromStdString(history[0]["error"].get<std::string>()), said);
    EXPECT_FALSE(QString::fromStdString(history.dump()).contains(QStringLiteral("teh")));
    EXPECT_TRUE(std::none_of(g.server.requests().begin(), g.server.requests().end(),
                             [](const RecordedRequest &r) { return r.path() == "/v1/chat/completions"; }));
}

TEST_F(HotkeyFlowOnTheDesktop, AModelErrorLeavesFieldAndClipboardAsTheyWereAndShowsTheFailure)
{
    Graph g;
    g.server.enqueue("/v1/chat/completions",
                     ScriptedReply::json(401, R"({"error":{"message":"Incorrect API key provided."}})"));
    UserClipboard user;
    TextTarget target(Toolkit::qt);
    ASSERT_TRUE(g.showInFront(target, QStringLiteral("line")));

    Graph::pressShortcut();
    ASSERT_TRUE(g.idleWith(is<Indicator::Failed>()));
    EXPECT_TRUE(std::get<Indicator::Failed>(*g.indicator->state()).message.startsWith("OpenAI"))
        << std::get<Indicator::Failed>(*g.indicator->state()).message.toStdString();
    EXPECT_TRUE(g.indicator->window()->isVisible());
    EXPECT_EQ(target.state("line").text, shown);
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original);
    const Json history = g.usageHistory();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]["success"], false);
}

// A terminal types a paste at its prompt, and a line break runs it: after the shortcut the program
// in the xterm has received nothing, and the two-line correction waits on the clipboard without the
// line break its selected line ended in, whatever the write-back setting says.
TEST_F(HotkeyFlowOnTheDesktop, AnXtermReceivesNothingAndTheCorrectionWaitsOnTheClipboard)
{
    Graph g;
    ASSERT_TRUE(g.settings->autoPaste());
    g.server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatReply(QStringLiteral("the text\necho ran"))));
    TemporarySettings folder;
    Xterm xterm(folder.folder.path());
    ASSERT_TRUE(xterm.started());
    ASSERT_TRUE(activateWindowOf(xterm.pid()));
    ASSERT_TRUE(xterm.selectFirstLine());

    Graph::pressShortcut();
    ASSERT_TRUE(g.idleWith(is<Indicator::Done>()));
    EXPECT_EQ(std::get<Indicator::Done>(*g.indicator->state()).kind, DoneKind::copied);
    EXPECT_EQ(logLine(g.logger->events.back()).text, "paste outcome=copied");
    EXPECT_EQ(X11Clipboard().readString(), "the text\necho ran");
    EXPECT_FALSE(QTest::qWaitFor([&] { return !xterm.received().isEmpty(); }, 1000))
        << "the terminal received " << xterm.received().toStdString();
    EXPECT_EQ(g.usageHistory().size(), 1u);
}

// GNOME Terminal's line selected by a triple click, its line break with it: its accessible selection
// or its primary selection holds the line (where the accessible one holds no word, the primary one is
// read). The correction waits on the clipboard without the break, and the terminal receives nothing.
TEST_F(HotkeyFlowOnTheDesktop, AGnomeTerminalsSelectedLineIsCorrectedOntoTheClipboardWithoutItsBreak)
{
    Graph g;
    g.server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatReply(QStringLiteral("the text"))));
    TemporarySettings folder;
    GnomeTerminal terminal(folder.folder.path());
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(activateWindowOf(terminal.pid()));
    ASSERT_TRUE(terminal.selectFirstLine());

    Graph::pressShortcut();
    ASSERT_TRUE(g.idleWith(is<Indicator::Done>())) << logLine(g.logger->events.back()).text.toStdString();
    EXPECT_EQ(std::get<Indicator::Done>(*g.indicator->state()).kind, DoneKind::copied);
    const QString read = logLine(g.logger->events.at(1)).text;
    EXPECT_TRUE(read == "selection read source=accessibility length=9" || read == "selection read source=clipboardFallback length=9")
        << read.toStdString();
    EXPECT_EQ(X11Clipboard().readString(), "the text");
    EXPECT_FALSE(QTest::qWaitFor([&] { return !terminal.received().isEmpty(); }, 1000))
        << "the terminal received " << terminal.received().toStdString();
}

// A second press while the model is still answering is turned away on the indicator; the first
// correction goes on and shows its own result.
TEST_F(HotkeyFlowOnTheDesktop, ASecondPressDuringACorrectionIsTurnedAway)
{
    Graph g;
    g.server.enqueue("/v1/chat/completions",
                     ScriptedReply::json(200, chatReply(QStringLiteral("the"))).after(std::chrono::milliseconds(1500)));
    TextTarget target(Toolkit::qt);
    ASSERT_TRUE(g.showInFront(target, QStringLiteral("line")));

    Graph::pressShortcut();
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.server.requests().size() == 1; }, deadlineMs));
    Graph::pressShortcut();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return g.indicator->state() && std::holds_alternative<Indicator::Failed>(*g.indicator->state());
        },
        deadlineMs));
    EXPECT_EQ(std::get<Indicator::Failed>(*g.indicator->state()).message,
              IndicatorStrings(Localizer(QStringLiteral("en"), {})).alreadyWorking);
    ASSERT_TRUE(target.waitForText(QStringLiteral("line"), corrected, deadlineMs));
    ASSERT_TRUE(g.idleWith(is<Indicator::Done>()));
    EXPECT_EQ(g.server.requests().size(), 1);
    EXPECT_EQ(g.usageHistory().size(), 1u);
}

} // namespace
} // namespace ww::test
