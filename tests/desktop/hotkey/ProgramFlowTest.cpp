// The program itself on the test desktop, launched with its correctors sent to a local model
// server: it corrects the text selected in a Qt field when the global shortcut is pressed, and the
// text a Services request hands over on the session bus, and reports what it told the user.
#include "app/hotkey/indicator/IndicatorStrings.h"
#include "core/async/RunToCompletion.h"
#include "core/correction/Models.h"
#include "core/correction/Prompts.h"
#include "core/storage/Storage.h"
#include "platform/linux/dbus/ServicesBus.h"
#include "platform/linux/x11/FrontmostWindow.h"
#include "tests/desktop/hotkey/FlowGraph.h"
#include "tests/desktop/keyring/KeyringDaemon.h"
#include "tests/support/fixtures/NetworkFixture.h"
#include "tests/support/fixtures/SetupWait.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ww::test {
namespace {

using testing::ElementsAre;

IndicatorStrings english()
{
    return IndicatorStrings(Localizer(QStringLiteral("en"), {}));
}

// The program with an OpenAI key stored and the card indicator, launched with a Qt target in front
// showing `shown` with "teh" selected.
class ProgramFlow : public NetworkFixture {
protected:
    void SetUp() override
    {
        if (keyAtLaunch)
            saveKey();
        SettingsStore(SettingsStore::standardFilePath()).setIndicatorStyle(IndicatorStyle::card);
        ASSERT_TRUE(target.start());
        ASSERT_TRUE(target.show(QStringLiteral("line"), shown, QStringLiteral("teh")));
        QStringList arguments{server.url().toString()};
        if (correctionDeadlineMs)
            arguments << QString::number(*correctionDeadlineMs);
        program = std::make_unique<TargetProcess>(QStringLiteral(WORDWARDEN_FLOW_PROBE), arguments);
        ASSERT_TRUE(program->waitForLine(QStringLiteral("launched"), setupWaitMs(deadlineMs))) << "the program did not launch";
        ASSERT_TRUE(activateWindowOf(target.pid()));
        ASSERT_TRUE(trackerSeesSelection(tracker, target, QStringLiteral("teh"), deadlineMs));
    }

    static void saveKey()
    {
        runToCompletion(KeychainStore(std::make_shared<SecretServiceKeychain>()).saveKeys({{Provider::openai, QStringLiteral("sk-program")}}));
    }

    // Org.wordwarden.Wordwarden.Services.Correct as the desktop calls it.
    static QDBusMessage callServices(const QString &text, const QString &userData)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(ServicesBus::serviceName, ServicesBus::objectPath,
                                                           QStringLiteral("org.wordwarden.Wordwarden.Services"),
                                                           QStringLiteral("Correct"));
        call << text << userData;
        return QDBusConnection::sessionBus().call(call, QDBus::Block, deadlineMs);
    }

    // Waits until the program reports that the indicator shows a state starting with `state`.
    bool indicatorShows(const QString &state)
    {
        return program->waitForLine(QStringLiteral("indicator ") + state, deadlineMs).has_value();
    }

    QStringList logged() { return program->linesStartingWith(QStringLiteral("log hotkey ")); }
    QStringList sounds() { return program->linesStartingWith(QStringLiteral("sound ")); }
    QStringList indicated() { return program->linesStartingWith(QStringLiteral("indicator ")); }
    // The usage entries once there are `count`, the last result being written after it is shown.
    static Json usageHistory(std::size_t count)
    {
        Json history;
        (void)QTest::qWaitFor(
            [&] {
                history = usageHistoryIn(FileStorage::defaultDirectory());
                return history.size() >= count;
            },
            deadlineMs);
        return history;
    }

    bool keyAtLaunch = true;
    std::optional<int> correctionDeadlineMs; // the program's own when not set
    LocalHttpServer server;
    FocusTracker tracker;
    TextTarget target{TextTarget::Toolkit::qt};
    std::unique_ptr<TargetProcess> program;
};

void expectEmptyReply(const QDBusMessage &reply)
{
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_TRUE(reply.arguments().isEmpty()) << "the Services caller gets nothing back";
}

QString working(WritingStyle style)
{
    return QStringLiteral("working %1 / %2").arg(Models::model(Models::defaultModelId)->name, english().styleName(style));
}

TEST_F(ProgramFlow, TheRunningProgramCorrectsTheSelectionOnTheShortcut)
{
    server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatReply(QStringLiteral("the"))));

    runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+shift+bracketright")});
    EXPECT_TRUE(target.waitForText(QStringLiteral("line"), QStringLiteral("fix the text"), deadlineMs))
        << target.state("line").text.toStdString();
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].header("authorization"), "Bearer sk-program");
}

// The request is answered at once and empty; the correction then goes into the application in
// front, in the style the request named, as after the shortcut.
TEST_F(ProgramFlow, AServicesRequestCorrectsTheSourceFieldInItsStyle)
{
    server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatReply(QStringLiteral("the"))));

    expectEmptyReply(callServices(QStringLiteral("teh"), QStringLiteral("formal")));
    ASSERT_TRUE(indicatorShows(QStringLiteral("done")));
    EXPECT_EQ(target.state("line").text, "fix the text");
    EXPECT_THAT(indicated(), ElementsAre(working(WritingStyle::formal), "done replaced edits=1 undo=yes"));
    EXPECT_THAT(logged(), ElementsAre("service received style=formal length=3", "paste outcome=applied"));
    EXPECT_THAT(sounds(), ElementsAre("processing", "completed"));

    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].header("authorization"), "Bearer sk-program");
    const Json body = json::parse(server.requests()[0].body);
    EXPECT_EQ(body["messages"][0]["content"], Prompts::system(WritingStyle::formal, std::nullopt, std::nullopt).toStdString());
    EXPECT_NE(body["messages"][1]["content"].get<std::string>().find("teh"), std::string::npos);

    const Json history = usageHistory(1);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]["success"], true);
    EXPECT_EQ(history[0]["style"], "formal");
    EXPECT_EQ(history[0]["provider"], "openai");
    EXPECT_EQ(history[0]["model"], "gpt-5.4-mini");
    EXPECT_EQ(history[0]["detectedEdits"], 1);
}

// The failure is the indicator's to tell: the caller's reply is the same empty one, and neither the
// field nor the clipboard gets the old text back.
TEST_F(ProgramFlow, AModelErrorIsToldOnTheIndicatorAndRecordedAsAFailure)
{
    server.enqueue("/v1/chat/completions",
                   ScriptedReply::json(401, R"({"error":{"message":"Incorrect API key provided."}})"));
    UserClipboard user;
    ASSERT_TRUE(activateWindowOf(target.pid()));

    expectEmptyReply(callServices(QStringLiteral("teh"), QStringLiteral("grammar")));
    ASSERT_TRUE(indicatorShows(QStringLiteral("failed")));
    EXPECT_EQ(target.state("line").text, shown);
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original);
    EXPECT_THAT(logged(), ElementsAre("service received style=grammar length=3",
                                      "provider error provider=openai kind=authentication"));
    EXPECT_THAT(sounds(), ElementsAre("processing"));

    const Json history = usageHistory(1);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]["success"], false);
    EXPECT_EQ(history[0]["inputTokens"], 0);
    EXPECT_EQ(history[0]["outputTokens"], 0);
    EXPECT_FALSE(history[0].contains("detectedEdits"));
    const QString message = QString::fromStdString(history[0]["error"].get<std::string>());
    EXPECT_THAT(indicated(), ElementsAre(working(WritingStyle::grammar),
                                         "failed none " + english().correctionFailed(QStringLiteral("OpenAI"), message)));
}

// A user-data value that names no style is refused on the bus and reaches nothing; a blank text
// reaches the flow, which asks for a selection.
TEST_F(ProgramFlow, UnknownStylesAreRefusedOnTheBusAndABlankTextAsksForASelection)
{
    for (const char *userData : {"Formal", "formal ", ""}) {
        SCOPED_TRACE(userData);
        const QDBusMessage refused = callServices(QStringLiteral("teh"), QString::fromLatin1(userData));
        EXPECT_EQ(refused.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(refused.errorName(), ServicesBus::unknownStyleError);
        EXPECT_EQ(refused.errorMessage(), "Unknown writing style");
    }

    expectEmptyReply(callServices(QStringLiteral(" \n\t"), QStringLiteral("concise")));
    ASSERT_TRUE(indicatorShows(QStringLiteral("failed")));
    EXPECT_THAT(indicated(), ElementsAre("failed none " + english().selectTextFirst));
    EXPECT_THAT(logged(), ElementsAre("service received style=concise length=3", "selection empty"));
    EXPECT_THAT(sounds(), ElementsAre("empty"));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(usageHistory(0).size(), 0u);
    EXPECT_EQ(target.state("line").text, shown);
}

// A request while the model is still answering is handed over and then turned away by the flow, and
// its caller is answered so; the running correction goes on and shows its own result.
TEST_F(ProgramFlow, AServicesRequestDuringACorrectionIsTurnedAway)
{
    server.enqueue("/v1/chat/completions",
                   ScriptedReply::json(200, chatReply(QStringLiteral("the"))).after(std::chrono::milliseconds(1500)));

    expectEmptyReply(callServices(QStringLiteral("teh"), QStringLiteral("grammar")));
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::milliseconds(deadlineMs)));
    const QDBusMessage turnedAway = callServices(QStringLiteral("other text"), QStringLiteral("concise"));
    EXPECT_EQ(turnedAway.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(turnedAway.errorName(), ServicesBus::busyError);
    EXPECT_EQ(turnedAway.errorMessage(), "A correction is already running");
    ASSERT_TRUE(indicatorShows(QStringLiteral("failed")));
    ASSERT_TRUE(indicatorShows(QStringLiteral("done")));
    EXPECT_EQ(target.state("line").text, "fix the text");
    EXPECT_THAT(indicated(), ElementsAre(working(WritingStyle::grammar), "failed none " + english().alreadyWorking,
                                         "done replaced edits=1 undo=yes"));
    EXPECT_THAT(logged(), ElementsAre("service received style=grammar length=3",
                                      "hotkey ignored: a correction is already running", "paste outcome=applied"));
    EXPECT_THAT(sounds(), ElementsAre("processing", "completed"));
    EXPECT_EQ(server.requests().size(), 1);
    const Json history = usageHistory(1);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]["style"], "grammar");
}

// Many presses of the command at once, from a desktop's launcher or a script, with pings in between:
// each call is answered, the first as a correction that runs and those it turns away as busy, never
// a success for a call that did nothing; the program goes on answering pings throughout.
TEST_F(ProgramFlow, AFloodOfActionCallsIsAnsweredCallByCallAndPingsStillAnswer)
{
    // The model never answers: the first correction runs through the whole flood.
    server.setDefaultReply(ScriptedReply::neverAnswering());
    QDBusConnection caller = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("flood"));
    ASSERT_TRUE(caller.isConnected());
    constexpr int actionCount = 300;
    constexpr int pingEvery = 30; // ten pings
    const auto methodCall = [](const QString &interface, const QString &method) {
        return QDBusMessage::createMethodCall(ServicesBus::serviceName, ServicesBus::objectPath, interface, method);
    };
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<QDBusPendingCallWatcher>> actions;
    std::vector<std::unique_ptr<QDBusPendingCallWatcher>> pings;
    std::vector<qint64> pingMs;
    for (int i = 0; i < actionCount; ++i) {
        if (i % pingEvery == 0) {
            const qint64 sent = clock.elapsed();
            const std::size_t index = pingMs.size();
            pingMs.push_back(-1);
            pings.push_back(std::make_unique<QDBusPendingCallWatcher>(
                caller.asyncCall(methodCall(QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")), 60000)));
            QObject::connect(pings.back().get(), &QDBusPendingCallWatcher::finished, pings.back().get(),
                             [&pingMs, &clock, index, sent] { pingMs[index] = clock.elapsed() - sent; });
        }
        QDBusMessage action = methodCall(QStringLiteral("org.freedesktop.Application"), QStringLiteral("ActivateAction"));
        action << QStringLiteral("correct-selection") << QVariantList() << QVariantMap();
        actions.push_back(std::make_unique<QDBusPendingCallWatcher>(caller.asyncCall(action, 60000)));
    }
    const auto allFinished = [](const std::vector<std::unique_ptr<QDBusPendingCallWatcher>> &calls) {
        return std::all_of(calls.begin(), calls.end(), [](const auto &call) { return call->isFinished(); });
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return allFinished(actions) && allFinished(pings); }, setupWaitMs(60000)));

    int ran = 0;
    int turnedAway = 0;
    for (const auto &call : actions) {
        const QDBusMessage reply = call->reply();
        if (reply.type() == QDBusMessage::ReplyMessage)
            ++ran;
        else if (reply.errorName() == ServicesBus::busyError)
            ++turnedAway;
        else
            ADD_FAILURE() << "answered " << reply.errorName().toStdString() << ": " << reply.errorMessage().toStdString();
    }
    EXPECT_EQ(ran + turnedAway, actionCount);
    EXPECT_GE(ran, 1);
    EXPECT_GE(turnedAway, 1);

    // Each call was a press: the flow says which it started and which it turned away.
    const auto count = [this](const QString &line) { return static_cast<int>(logged().count(line)); };
    const QString started = QStringLiteral("hotkey received");
    const QString ignored = QStringLiteral("hotkey ignored: a correction is already running");
    EXPECT_TRUE(QTest::qWaitFor([&] { return count(started) + count(ignored) >= actionCount; }, setupWaitMs(deadlineMs)));
    EXPECT_EQ(count(started), ran) << "a success for a call that started nothing, or an error for one that did";
    EXPECT_EQ(count(ignored), turnedAway);

    qint64 slowest = 0;
    for (std::size_t i = 0; i < pings.size(); ++i) {
        const QDBusMessage reply = pings[i]->reply();
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << "ping " << i << ": " << reply.errorName().toStdString();
        EXPECT_GE(pingMs[i], 0) << "ping " << i << " unanswered";
        slowest = std::max(slowest, pingMs[i]);
    }
    RecordProperty("slowestPingMs", static_cast<int>(slowest));
    std::printf("flood: %d ran, %d busy; slowest of %zu pings %lld ms\n", ran, turnedAway, pings.size(),
                static_cast<long long>(slowest));
    EXPECT_LT(slowest, setupWaitMs(10000));
    QDBusConnection::disconnectFromBus(QStringLiteral("flood"));
}

// Without a key at launch the program opens its setup window: a request while that window is in
// front belongs to the application that was in front before it, which is brought back and corrected.
class ProgramFlowAtFirstLaunch : public ProgramFlow {
protected:
    ProgramFlowAtFirstLaunch() { keyAtLaunch = false; }
};

TEST_F(ProgramFlowAtFirstLaunch, ARequestWhileTheProgramIsInFrontGoesBackToTheApplicationBefore)
{
    ASSERT_TRUE(activateWindowOf(program->pid())) << "the setup window";
    saveKey();
    server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatReply(QStringLiteral("the"))));

    expectEmptyReply(callServices(QStringLiteral("teh"), QStringLiteral("grammar")));
    ASSERT_TRUE(indicatorShows(QStringLiteral("done")));
    EXPECT_EQ(target.state("line").text, "fix the text");
    EXPECT_EQ(x11::frontmostWindow().value_or(x11::WindowOwner{}).pid, target.pid());
    EXPECT_THAT(logged(), ElementsAre("service received style=grammar length=3", "paste outcome=applied"));
    EXPECT_EQ(usageHistory(1).size(), 1u);
}

// A correction waits for its key while the keyring is out of reach: the program goes on answering
// on the bus, and the correction ends at its deadline with the unreadable-keyring message.
class ProgramFlowWithTheKeyringAway : public ProgramFlow {
protected:
    ProgramFlowWithTheKeyringAway() { correctionDeadlineMs = 5'000; }

    void expectAnswersWhileTheKeyWaits()
    {
        expectEmptyReply(callServices(QStringLiteral("teh"), QStringLiteral("grammar")));
        ASSERT_TRUE(indicatorShows(QStringLiteral("working")));
        QElapsedTimer answered;
        answered.start();
        const QDBusMessage turnedAway = callServices(QStringLiteral("other text"), QStringLiteral("concise"));
        EXPECT_LT(answered.elapsed(), 2'000) << "the program did not answer while the key was read";
        EXPECT_EQ(turnedAway.errorName(), ServicesBus::busyError);
        ASSERT_TRUE(indicatorShows(QStringLiteral("failed none ") + english().alreadyWorking));

        ASSERT_TRUE(indicatorShows(QStringLiteral("failed openSettings ") + english().keychainUnreadable));
        EXPECT_THAT(logged(), ElementsAre("service received style=grammar length=3",
                                          "hotkey ignored: a correction is already running",
                                          "api key unreadable provider=openai"));
        EXPECT_THAT(sounds(), ElementsAre("processing"));
        EXPECT_TRUE(server.requests().isEmpty());
        EXPECT_EQ(usageHistory(0).size(), 0u);
        EXPECT_EQ(target.state("line").text, shown);
    }
};

// The desktop's unlock prompt opens and nobody answers it.
TEST_F(ProgramFlowWithTheKeyringAway, LockedKeyringWithItsPromptLeftOpen)
{
    lockDefaultCollection();
    expectAnswersWhileTheKeyWaits();
}

// The keyring service is started on demand and never answers.
TEST_F(ProgramFlowWithTheKeyringAway, KeyringServiceThatNeverAnswers)
{
    stopKeyringDaemon();
    const UnansweringBusService hanging(kSecrets);
    expectAnswersWhileTheKeyWaits();
}

} // namespace
} // namespace ww::test
