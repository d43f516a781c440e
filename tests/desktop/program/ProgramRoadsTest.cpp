// The program itself, driven on its main roads as a user drives it, against a local model server: a
// first start through setup with the model on this computer, a second start, the tray's editor and
// its Correct, Settings' Providers tab, and the shortcut through that model and through a cloud
// provider. The program is this build's, or the one WORDWARDEN_PROGRAM_UNDER_TEST names (the run
// command's own build). A crash or an end nobody asked for fails the test as soon as it happens.
#include "app/hotkey/indicator/IndicatorStrings.h"
#include "app/services/keys/KeychainStore.h"
#include "app/services/localization/Localizer.h"
#include "app/services/settings/SettingsStore.h"
#include "core/async/RunToCompletion.h"
#include "core/correction/Models.h"
#include "core/json/Json.h"
#include "core/storage/Storage.h"
#include "platform/linux/atspi/FocusTracker.h"
#include "platform/linux/secret/SecretServiceKeychain.h"
#include "tests/desktop/atspi/AccessibleTree.h"
#include "tests/desktop/atspi/TextTarget.h"
#include "tests/desktop/x11/X11TestSupport.h"
#include "tests/support/fixtures/FakeStatusNotifierWatcher.h"
#include "tests/support/fixtures/LocalHttpServer.h"
#include "tests/support/fixtures/ServerCorrectors.h"
#include "tests/support/fixtures/SetupWait.h"
#include "tests/support/fixtures/TrayMenu.h"

#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ww::test {
namespace {

const QString shownText = QStringLiteral("fix teh text");
const QString correctedText = QStringLiteral("fix the text");
const QByteArray servedModels = R"({"object":"list","data":[{"id":"gemma3:4b"}]})";

QString programUnderTest()
{
    const QString given = qEnvironmentVariable("WORDWARDEN_PROGRAM_UNDER_TEST");
    return given.isEmpty() ? QStringLiteral(WORDWARDEN_PROGRAM) : given;
}

QString english(const char *key)
{
    return Localizer(QStringLiteral("en"), {}).text(QString::fromLatin1(key));
}

// The program as the desktop starts it, its output going to the test's.
class RunningProgram {
public:
    RunningProgram()
    {
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        process_.start(programUnderTest(), {});
        EXPECT_TRUE(process_.waitForStarted(10000)) << programUnderTest().toStdString();
        pid_ = process_.processId();
    }
    ~RunningProgram()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(setupWaitMs(10000)))
            process_.kill();
        process_.waitForFinished(5000);
    }
    RunningProgram(const RunningProgram &) = delete;
    RunningProgram &operator=(const RunningProgram &) = delete;

    qint64 pid() const { return pid_; }

    // Waits for `condition` while the program runs; its end fails the wait at once.
    testing::AssertionResult waitFor(const char *what, const std::function<bool()> &condition, int timeoutMs = 40000)
    {
        bool met = false;
        (void)QTest::qWaitFor(
            [&] {
                met = condition();
                return met || process_.state() == QProcess::NotRunning;
            },
            setupWaitMs(timeoutMs));
        if (process_.state() == QProcess::NotRunning)
            return testing::AssertionFailure() << what << ": " << ending();
        if (!met)
            return testing::AssertionFailure() << what << ": not within " << setupWaitMs(timeoutMs) << " ms";
        return testing::AssertionSuccess();
    }

    // Quit in its tray menu: it ends by itself, with exit code 0.
    testing::AssertionResult quitFromTheMenu(const QString &item)
    {
        const GdbusRun quit = clickEntry(item, trayMenu(item), QStringLiteral("Quit"));
        if (quit.exitCode != 0)
            return testing::AssertionFailure() << "Quit was not clicked: " << quit.output.toStdString();
        if (!process_.waitForFinished(setupWaitMs(20000)))
            return testing::AssertionFailure() << "the program did not end after Quit";
        if (process_.exitStatus() != QProcess::NormalExit || process_.exitCode() != 0)
            return testing::AssertionFailure() << "after Quit " << ending();
        return testing::AssertionSuccess();
    }

    // SIGTERM, as the session's end sends it: it ends by itself, with exit code 0.
    testing::AssertionResult endBySignal()
    {
        process_.terminate();
        if (!process_.waitForFinished(setupWaitMs(20000)))
            return testing::AssertionFailure() << "the program did not end on SIGTERM";
        if (process_.exitStatus() != QProcess::NormalExit || process_.exitCode() != 0)
            return testing::AssertionFailure() << "after SIGTERM " << ending();
        return testing::AssertionSuccess();
    }

private:
    std::string ending() const
    {
        if (process_.state() != QProcess::NotRunning)
            return "the program still runs";
        if (process_.exitStatus() == QProcess::CrashExit)
            return "the program crashed with signal " + std::to_string(process_.exitCode());
        return "the program ended with exit code " + std::to_string(process_.exitCode());
    }

    QProcess process_;
    qint64 pid_ = 0; // QProcess forgets it once the process has ended
};

// What a screen reader finds among the windows of process `pid`: the first element shown on
// screen whose role and name `matches`, or none.
std::shared_ptr<AtspiAccessible> shownElement(qint64 pid, const std::function<bool(const QString &role, const QString &name)> &matches)
{
    return walkAccessibles(pid, [&](AtspiAccessible *element) {
        AtspiStateSet *states = atspi_accessible_get_state_set(element);
        const bool showing = states && atspi_state_set_contains(states, ATSPI_STATE_SHOWING);
        if (states)
            g_object_unref(states);
        if (!showing)
            return Visit::pass;
        GError *error = nullptr;
        gchar *role = atspi_accessible_get_role_name(element, &error);
        g_clear_error(&error);
        gchar *name = atspi_accessible_get_name(element, &error);
        g_clear_error(&error);
        const bool found = matches(QString::fromUtf8(role ? role : ""), QString::fromUtf8(name ? name : ""));
        g_free(role);
        g_free(name);
        return found ? Visit::stop : Visit::children;
    });
}

std::function<bool(const QString &, const QString &)> named(const QString &role, const QString &name)
{
    return [role, name](const QString &r, const QString &n) { return r == role && n == name; };
}

// Its first action (a button's press, a tab's choice), as a screen reader's user runs it.
bool press(const std::shared_ptr<AtspiAccessible> &element)
{
    if (!element)
        return false;
    GError *error = nullptr;
    AtspiAction *action = atspi_accessible_get_action_iface(element.get());
    const bool done = action && atspi_action_do_action(action, 0, &error);
    g_clear_error(&error);
    if (action)
        g_object_unref(action);
    return done;
}

bool typeInto(const std::shared_ptr<AtspiAccessible> &element, const QString &text)
{
    if (!element)
        return false;
    GError *error = nullptr;
    AtspiEditableText *editable = atspi_accessible_get_editable_text_iface(element.get());
    const bool done = editable && atspi_editable_text_set_text_contents(editable, text.toUtf8().constData(), &error);
    g_clear_error(&error);
    if (editable)
        g_object_unref(editable);
    return done;
}

// The X window of process `pid` shown with exactly the title `title`, now.
bool windowShown(qint64 pid, const QString &title)
{
    QProcess search;
    // --all: without it xdotool finds a window of that process or of that title.
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                             QString::number(pid), QStringLiteral("--name"),
                                             QStringLiteral("^%1$").arg(QRegularExpression::escape(title))});
    search.waitForFinished(5000);
    return !search.readAllStandardOutput().trimmed().isEmpty();
}

Json usageHistory()
{
    QFile file(FileStorage::defaultDirectory() + QStringLiteral("/usage-history.json"));
    if (!file.open(QIODevice::ReadOnly))
        return Json::array();
    return json::parse(file.readAll());
}

int requestsTo(const LocalHttpServer &server, const QByteArray &path)
{
    int count = 0;
    for (const RecordedRequest &request : server.requests())
        count += request.path() == path ? 1 : 0;
    return count;
}

// A test desktop with the tray's watcher (the program looks for it once, at start), the local model
// server at the address the settings name, and the settings file the program reads.
class ProgramRoads : public testing::Test {
protected:
    void SetUp() override
    {
        atspi_init();
        server.setDefaultReply(ScriptedReply::json(200, servedModels));
        settings.setLocalModelAddress(server.url(QStringLiteral("/v1")).toString());
        settings.setIndicatorStyle(IndicatorStyle::card);
    }

    // Started, with its tray item registered: by then its launch has finished. `item` is empty when
    // none came.
    std::unique_ptr<RunningProgram> start()
    {
        auto program = std::make_unique<RunningProgram>();
        item.clear();
        EXPECT_TRUE(program->waitFor("the tray item", [&] {
            for (const QString &registered : watcher.registeredItems()) {
                const QDBusReply<uint> owner = QDBusConnection::sessionBus().interface()->servicePid(registered);
                if (owner.isValid() && owner.value() == program->pid())
                    item = registered;
            }
            return !item.isEmpty();
        }));
        return program;
    }

    // The Qt target in front showing `shownText` with "teh" selected, as the focus tracker sees it.
    bool targetInFront()
    {
        return target.start() && target.show(QStringLiteral("line"), shownText, QStringLiteral("teh"))
            && activateWindowOf(target.pid()) && trackerSeesSelection(tracker, target, QStringLiteral("teh"), setupWaitMs(15000));
    }

    static void pressShortcut()
    {
        runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+shift+bracketright")});
    }

    FakeStatusNotifierWatcher watcher;
    LocalHttpServer server;
    SettingsStore settings{SettingsStore::standardFilePath()};
    FocusTracker tracker;
    TextTarget target{TextTarget::Toolkit::qt};
    QString item;
};

TEST_F(ProgramRoads, AFirstStartThroughSetupWithTheModelOnThisComputerThenASecondStartCorrectsInTheEditor)
{
    {
        const std::unique_ptr<RunningProgram> program = start();
        ASSERT_FALSE(item.isEmpty());
        ASSERT_TRUE(program->waitFor("the setup window", [&] { return windowShown(program->pid(), english("setup.title")); }));
        std::shared_ptr<AtspiAccessible> useModel;
        ASSERT_TRUE(program->waitFor("setup's button of the model on this computer", [&] {
            useModel = shownElement(program->pid(), named(QStringLiteral("push button"), english("setup.useLocalModel")));
            return useModel != nullptr;
        }));
        const int asked = requestsTo(server, "/v1/models");
        ASSERT_TRUE(press(useModel));
        ASSERT_TRUE(program->waitFor("setup switching the model on", [&] {
            return shownElement(program->pid(), named(QStringLiteral("label"), english("setup.localModelOn"))) != nullptr;
        }));
        EXPECT_GT(requestsTo(server, "/v1/models"), asked) << "setup asked the server for its models";
        EXPECT_TRUE(program->waitFor("setup done", [&] {
            return shownElement(program->pid(), named(QStringLiteral("image"), english("setup.stepDone")))
                && !shownElement(program->pid(), named(QStringLiteral("image"), english("setup.stepNotDone")));
        })) << "accessibility is on and the model stands in for a key";
        ASSERT_TRUE(program->quitFromTheMenu(item));
    }

    // The second start: no setup, and the tray's editor corrects through the model on this computer.
    const std::unique_ptr<RunningProgram> program = start();
    ASSERT_FALSE(item.isEmpty());
    const GdbusRun click = gdbus({"-d", item, "-o", "/StatusNotifierItem", "-m", "org.kde.StatusNotifierItem.Activate", "0", "0"});
    ASSERT_EQ(click.exitCode, 0) << click.output.toStdString();
    ASSERT_TRUE(program->waitFor("the editor window", [&] { return windowShown(program->pid(), QStringLiteral("Wordwarden")); }));
    EXPECT_FALSE(windowShown(program->pid(), english("setup.title"))) << "setup was done at the first start";

    std::shared_ptr<AtspiAccessible> input;
    ASSERT_TRUE(program->waitFor("the editor's field", [&] {
        input = shownElement(program->pid(), named(QStringLiteral("text"), english("main.inputName")));
        return input != nullptr;
    }));
    ASSERT_TRUE(typeInto(input, shownText));
    server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatReply(correctedText)));
    ASSERT_TRUE(press(shownElement(program->pid(), named(QStringLiteral("push button"), english("main.correct")))));
    const QString added = Localizer(QStringLiteral("en"), {}).format(QStringLiteral("main.addedWords"), {QStringLiteral("the")});
    EXPECT_TRUE(program->waitFor("the review of the correction", [&] {
        return shownElement(program->pid(), [&](const QString &, const QString &name) { return name == added; }) != nullptr;
    }));
    ASSERT_EQ(requestsTo(server, "/v1/chat/completions"), 1);
    // Quit would ask about the review's edits not yet used; the session's end does not.
    EXPECT_TRUE(program->endBySignal());
}

// Set up for the model on this computer: Settings asks its server, and the Providers tab says it
// answers; and the shortcut corrects the selection in the application in front through it.
TEST_F(ProgramRoads, SettingsProvidersAndTheShortcutThroughTheModelOnThisComputer)
{
    settings.setOnDeviceEnabled(true);
    settings.setModel(Models::onDeviceModel().id);
    settings.setSetupCompleted(true);
    const std::unique_ptr<RunningProgram> program = start();
    ASSERT_FALSE(item.isEmpty());

    const int asked = requestsTo(server, "/v1/models");
    const GdbusRun open = clickEntry(item, trayMenu(item), QStringLiteral("Settings"));
    ASSERT_EQ(open.exitCode, 0) << open.output.toStdString();
    std::shared_ptr<AtspiAccessible> tab;
    ASSERT_TRUE(program->waitFor("the Providers tab", [&] {
        tab = shownElement(program->pid(), named(QStringLiteral("page tab"), english("settings.tabProviders")));
        return tab != nullptr;
    }));
    ASSERT_TRUE(press(tab));
    ASSERT_TRUE(program->waitFor("the tab telling the server answers", [&] {
        return shownElement(program->pid(), named(QStringLiteral("label"), english("settings.onDevice.hint"))) != nullptr;
    }));
    EXPECT_GT(requestsTo(server, "/v1/models"), asked) << "Settings asked the server for its models";

    ASSERT_TRUE(targetInFront());
    server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatReply(QStringLiteral("the"))));
    pressShortcut();
    EXPECT_TRUE(program->waitFor("the corrected field", [&] { return target.state(QStringLiteral("line")).text == correctedText; }))
        << target.state(QStringLiteral("line")).text.toStdString();
    ASSERT_EQ(requestsTo(server, "/v1/chat/completions"), 1);
    for (const RecordedRequest &request : server.requests())
        EXPECT_FALSE(request.header("authorization")) << "no key goes to the model on this computer";
    EXPECT_TRUE(program->waitFor("the history's entry", [] { return usageHistory().size() == 1; }));
    EXPECT_TRUE(program->quitFromTheMenu(item));
}

// The cloud provider cannot be reached from the test desktop: the card says the provider could not
// correct the text, the field keeps its text, and the program goes on.
TEST_F(ProgramRoads, TheShortcutThroughTheCloudEndsInItsFailureCard)
{
    runToCompletion(KeychainStore(std::make_shared<SecretServiceKeychain>()).saveKeys({{Provider::openai, QStringLiteral("sk-roads")}}));
    settings.setModel(Models::defaultModelId.toString());
    settings.setSetupCompleted(true);
    const std::unique_ptr<RunningProgram> program = start();
    ASSERT_FALSE(item.isEmpty());

    ASSERT_TRUE(targetInFront());
    pressShortcut();
    const QString failed = IndicatorStrings(Localizer(QStringLiteral("en"), {})).correctionFailed(QStringLiteral("OpenAI"), QString());
    EXPECT_TRUE(program->waitFor("the failure card", [&] {
        return shownElement(program->pid(), [&](const QString &, const QString &name) { return name.startsWith(failed); })
            != nullptr;
    }, 120000));
    EXPECT_TRUE(program->waitFor("the history's entry", [] { return usageHistory().size() == 1; }));
    const Json history = usageHistory();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]["success"], false);
    EXPECT_EQ(history[0]["provider"], "openai");
    EXPECT_EQ(target.state(QStringLiteral("line")).text, shownText);
    EXPECT_EQ(requestsTo(server, "/v1/chat/completions"), 0) << "the cloud's road never reaches the model on this computer";
    EXPECT_TRUE(program->quitFromTheMenu(item));
}

} // namespace
} // namespace ww::test
