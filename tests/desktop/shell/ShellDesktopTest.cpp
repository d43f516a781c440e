// The program on a real X server and session bus: its tray item appears on the tray's watcher with
// the menu's items, the setup window shows at a first launch, the tray's items and a left click open
// the real windows, Quit ends it, the launcher opening it again shows the editor, a second start
// hands over to the running copy, a minimized editor opened again comes back active, the Services
// method on the bus reaches the correction flow, and a second copy that does not hand over finds
// the bus name taken, FIFOs in place of its files stop nothing, and a screen reader finds what
// setup's steps and the editor's controls are. Without a tray the editor opens at start. With
// WORDWARDEN_SCREENSHOTS set to a folder, the screen is saved there with each window as it opened.
#include "app/ports/ServicesRegistration.h"
#include "app/services/localization/Localizer.h"
#include "platform/linux/atspi/AtspiTextField.h"
#include "tests/desktop/atspi/AccessibleTree.h"
#include "tests/support/fixtures/FakeStatusNotifierWatcher.h"
#include "tests/support/fixtures/Fifo.h"
#include "tests/support/fixtures/SetupWait.h"
#include "tests/support/fixtures/TrayMenu.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QRegularExpression>
#include <QTest>

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atspi/atspi.h>

using namespace ww::test;
using testing::ElementsAre;

namespace {

std::vector<std::string> visibleLabels(const std::vector<MenuEntry> &entries)
{
    std::vector<std::string> labels;
    for (const MenuEntry &entry : entries) {
        if (entry.visible)
            labels.push_back(entry.label.toStdString());
    }
    return labels;
}

// A copy of the program, with its output read line by line.
class Program {
public:
    explicit Program(const QString &path)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(path, {});
        EXPECT_TRUE(process_.waitForStarted(10000));
    }
    ~Program()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(5000))
                process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // Waits until the program printed `line`.
    // Generous: under a load of 30 the Debug build with its sanitizers takes about 20 s to launch.
    bool waitForLine(const QString &line, int timeoutMs = 40000)
    {
        return QTest::qWaitFor(
            [&] {
                output_ += QString::fromUtf8(process_.readAllStandardOutput());
                return output_.split('\n').contains(line);
            },
            timeoutMs);
    }
    bool waitForExit(int timeoutMs = 10000) { return process_.waitForFinished(timeoutMs); }
    bool running() const { return process_.state() != QProcess::NotRunning; }
    int exitCode() const { return process_.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return process_.exitStatus(); }
    qint64 pid() const { return process_.processId(); }

private:
    QProcess process_;
    QString output_;
};

// Quit chosen in the tray menu: the program ends by itself, with exit code 0.
void quitFromTheMenu(Program &program, const QString &item, const std::vector<MenuEntry> &menu)
{
    const GdbusRun quit = clickEntry(item, menu, "Quit");
    EXPECT_EQ(quit.exitCode, 0) << quit.output.toStdString();
    ASSERT_TRUE(program.waitForExit());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// The X property `name` of `window` as xprop prints it.
QString windowProperty(const QString &window, const char *name)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {"-id", window, QString::fromLatin1(name)});
    xprop.waitForFinished(5000);
    return QString::fromUtf8(xprop.readAllStandardOutput());
}

// The X windows of process `pid` that are shown with exactly the title `title`. xdotool's name search
// also matches other names of a window (setup's "Set Up Wordwarden" for "Wordwarden"): the window
// manager's title decides.
QStringList shownWindows(qint64 pid, const QString &title)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--pid", QString::number(pid), "--name",
                                             QStringLiteral("^%1$").arg(QRegularExpression::escape(title))});
    search.waitForFinished(5000);
    QStringList shown;
    const QString exact = QStringLiteral("\"%1\"").arg(title);
    for (const QString &window : QString::fromUtf8(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        if (windowProperty(window, "_NET_WM_NAME").section(QStringLiteral(" = "), 1).trimmed() == exact)
            shown << window;
    }
    return shown;
}

// The X window of process `pid` that is shown with exactly the title `title`, once there is one.
QString shownWindow(qint64 pid, const QString &title, int timeoutMs = 40000)
{
    QString found;
    (void)QTest::qWaitFor(
        [&] {
            const QStringList windows = shownWindows(pid, title);
            found = windows.isEmpty() ? QString() : windows.first();
            return !found.isEmpty();
        },
        timeoutMs);
    return found;
}

// The window manager shows `window` iconified.
bool iconified(const QString &window)
{
    return windowProperty(window, "_NET_WM_STATE").contains(QStringLiteral("_NET_WM_STATE_HIDDEN"));
}

// The window manager names `window` as the active one.
bool active(const QString &window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {"-root", "_NET_ACTIVE_WINDOW"});
    xprop.waitForFinished(5000);
    // "_NET_ACTIVE_WINDOW(WINDOW): window id # 0x1e00007"
    const QString id = QString::fromUtf8(xprop.readAllStandardOutput()).section('#', 1).trimmed();
    bool parsed = false;
    const qulonglong activeId = id.toULongLong(&parsed, 16);
    return parsed && activeId == window.toULongLong();
}

// The whole screen as the user sees it, saved when screenshots are asked for.
void saveScreen(const QString &name)
{
    const QString folder = qEnvironmentVariable("WORDWARDEN_SCREENSHOTS");
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    // Lets the window finish painting first.
    QTest::qWait(300);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name + ".png"));
}

void setAccessibility(bool enabled)
{
    const GdbusRun set = gdbus({"-d", "org.a11y.Bus", "-o", "/org/a11y/bus", "-m", "org.freedesktop.DBus.Properties.Set",
                                "org.a11y.Status", "IsEnabled", enabled ? "<true>" : "<false>"});
    ASSERT_EQ(set.exitCode, 0) << set.output.toStdString();
}

// Whether the process `pid` has an application on the accessibility bus, as a screen reader finds it.
bool onAccessibilityBus(qint64 pid)
{
    const QDBusReply<QString> address = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"));
    if (!address.isValid())
        return false;
    QDBusConnection bus = QDBusConnection::connectToBus(address.value(), QStringLiteral("accessibility"));
    const QDBusMessage children = bus.call(QDBusMessage::createMethodCall(
        "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Accessible", "GetChildren"));
    bool found = false;
    if (children.type() == QDBusMessage::ReplyMessage && !children.arguments().isEmpty()) {
        const QDBusArgument list = children.arguments().first().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString name;
            QDBusObjectPath path;
            list.beginStructure();
            list >> name >> path;
            list.endStructure();
            const QDBusReply<uint> owner = bus.interface()->servicePid(name);
            found = found || (owner.isValid() && owner.value() == pid);
        }
        list.endArray();
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("accessibility"));
    return found;
}

// What a screen reader finds of the process `pid`: one "role: name" line for every named element
// of its application on the accessibility bus, marked " (selectable)" where the user can choose it.
QStringList accessibleElements(qint64 pid)
{
    QStringList found;
    walkAccessibles(pid, [&found](AtspiAccessible *element) {
        GError *error = nullptr;
        gchar *role = atspi_accessible_get_role_name(element, &error);
        g_clear_error(&error);
        gchar *name = atspi_accessible_get_name(element, &error);
        g_clear_error(&error);
        AtspiStateSet *states = atspi_accessible_get_state_set(element);
        if (name && *name) {
            const bool selectable = states && atspi_state_set_contains(states, ATSPI_STATE_SELECTABLE);
            found << QString::fromUtf8(role ? role : "") + QStringLiteral(": ") + QString::fromUtf8(name)
                         + (selectable ? QStringLiteral(" (selectable)") : QString());
        }
        if (states)
            g_object_unref(states);
        g_free(role);
        g_free(name);
        return Visit::children;
    });
    return found;
}

QString correct(const QString &text, const QString &style)
{
    return gdbus({"-d", "org.wordwarden.Wordwarden", "-o", "/org/wordwarden/Wordwarden", "-m",
                  "org.wordwarden.Wordwarden.Services.Correct", text, style})
        .output.trimmed();
}

class ShellDesktopTest : public testing::Test {
protected:
    // The bus name of the tray item of the copy with that process id, once it registered.
    QString trayItem(qint64 pid) { return trayItemOf(watcher, pid); }

    FakeStatusNotifierWatcher watcher;
};

TEST_F(ShellDesktopTest, TheProgramPutsItsItemInTheTrayWithTheMenuAndQuitsFromIt)
{
    Program program(QStringLiteral(WORDWARDEN_PROGRAM));
    const QString item = trayItem(program.pid());
    ASSERT_FALSE(item.isEmpty()) << "the tray item never registered";

    const std::vector<MenuEntry> menu = trayMenu(item);
    EXPECT_THAT(visibleLabels(menu), ElementsAre("Shortcut: Ctrl+Shift+]", "—", "Open Wordwarden", "Settings", "Help",
                                                 "Check for Updates…", "—", "Quit"));
    ASSERT_GE(menu.size(), 2u);
    EXPECT_EQ(menu[0].label, "Another copy of Wordwarden is running");
    EXPECT_FALSE(menu[0].visible);
    EXPECT_FALSE(menu[1].enabled) << "the shortcut line is information only";

    const GdbusRun icon = gdbus({"-d", item, "-o", "/StatusNotifierItem", "-m", "org.freedesktop.DBus.Properties.Get",
                             "org.kde.StatusNotifierItem", "IconPixmap"});
    EXPECT_EQ(icon.exitCode, 0) << icon.output.toStdString();

    quitFromTheMenu(program, item, menu);
}

// The editor window answers a close by hiding: open, it must not hold the program when Quit is chosen.
TEST_F(ShellDesktopTest, TheMenusQuitEndsTheProgramWithItsEditorOpen)
{
    Program program(QStringLiteral(WORDWARDEN_PROGRAM));
    const QString item = trayItem(program.pid());
    ASSERT_FALSE(item.isEmpty()) << "the tray item never registered";
    const std::vector<MenuEntry> menu = trayMenu(item);
    const GdbusRun open = clickEntry(item, menu, "Open Wordwarden");
    EXPECT_EQ(open.exitCode, 0) << open.output.toStdString();
    ASSERT_FALSE(shownWindow(program.pid(), "Wordwarden").isEmpty());

    quitFromTheMenu(program, item, menu);
}

TEST_F(ShellDesktopTest, AtAFirstLaunchWithNoKeyStoredTheSetupWindowShows)
{
    Program program(QStringLiteral(WORDWARDEN_PROGRAM));
    EXPECT_FALSE(shownWindow(program.pid(), "Set Up Wordwarden").isEmpty());
    saveScreen(QStringLiteral("program-setup"));
}

// Over the accessibility bus, as a screen reader finds them: each setup step says whether it is
// done; the editor's text field has a name of its own; the model picker's section titles are
// headings no one can choose, its models choices.
TEST_F(ShellDesktopTest, AScreenReaderHearsTheStepsStatesTheFieldsNameAndThePickersHeadings)
{
    atspi_init();
    const ww::Localizer english(QStringLiteral("en"), {});
    auto text = [&](const char *key) { return english.text(QString::fromLatin1(key)); };
    QStringList elements;
    {
        Program program(QStringLiteral(WORDWARDEN_PROGRAM));
        ASSERT_FALSE(shownWindow(program.pid(), "Set Up Wordwarden").isEmpty());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                elements = accessibleElements(program.pid());
                return elements.contains("image: " + text("setup.stepNotDone"));
            },
            setupWaitMs(20000)))
            << elements.join('\n').toStdString();
        EXPECT_EQ(elements.count("image: " + text("setup.stepDone")), 1) << "accessibility is on";
        EXPECT_EQ(elements.count("image: " + text("setup.stepNotDone")), 1) << "no key is stored";
    }

    QProcess store;
    store.start("secret-tool", {"store", "--label=Wordwarden", "service", "org.wordwarden.Wordwarden", "account",
                                "exmxcryigb_rdp-ymvm-p8"});
    ASSERT_TRUE(store.waitForStarted(10000));
    store.write(R"({"openai":"sk-desktop","openrouter":"or-desktop"})");
    store.closeWriteChannel();
    ASSERT_TRUE(store.waitForFinished(10000) && store.exitCode() == 0) << store.readAllStandardError().toStdString();

    Program program(QStringLiteral(WORDWARDEN_PROGRAM));
    const QString item = trayItem(program.pid());
    ASSERT_FALSE(item.isEmpty());
    const std::vector<MenuEntry> menu = trayMenu(item);
    EXPECT_EQ(clickEntry(item, menu, "Open Wordwarden").exitCode, 0);
    ASSERT_FALSE(shownWindow(program.pid(), "Wordwarden").isEmpty());
    const QString freeModels = "heading: " + text("main.freeModels");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            elements = accessibleElements(program.pid());
            return elements.contains(freeModels);
        },
        setupWaitMs(20000)))
        << elements.join('\n').toStdString();
    EXPECT_TRUE(elements.contains("heading: " + text("main.paidModels")));
    EXPECT_TRUE(elements.contains("list item: OpenRouter Free (selectable)"));
    EXPECT_TRUE(elements.contains("text: " + text("main.inputName")));
    for (const QString &element : elements)
        EXPECT_FALSE(element.startsWith("heading: ") && element.endsWith("(selectable)")) << element.toStdString();
}

// Setup's Turn On Accessibility switches it on while the program runs: a screen reader then finds the
// program's windows without a restart.
TEST_F(ShellDesktopTest, AccessibilityTurnedOnWhileTheProgramRunsPutsItsWindowsOnTheBus)
{
    setAccessibility(false);
    Program program(QStringLiteral(WORDWARDEN_PROGRAM));
    ASSERT_FALSE(shownWindow(program.pid(), "Set Up Wordwarden").isEmpty());
    setAccessibility(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return onAccessibilityBus(program.pid()); }, setupWaitMs(10000)));
}

TEST_F(ShellDesktopTest, FifosInPlaceOfItsFilesStopNeitherTheProgramNorItsWindows)
{
    // Opening a FIFO waits for a writer: the program once never took its bus name over a FIFO settings
    // file, and stopped answering once a window or a correction read the presets or the history.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Wordwarden";
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Wordwarden";
    ASSERT_TRUE(QDir().mkpath(config) && QDir().mkpath(data));
    const QString settings = config + "/org.wordwarden.Wordwarden.json";
    for (const QString &fifo : {settings, data + "/presets.json", data + "/usage-history.json"})
        ww::testing::makeFifo(fifo);

    Program program(QStringLiteral(WORDWARDEN_PROGRAM));
    const auto answers = [] {
        return gdbus({"-d", "org.wordwarden.Wordwarden", "-o", "/org/wordwarden/Wordwarden", "-m",
                      "org.freedesktop.Application.Activate", "{}"})
                   .exitCode
            == 0;
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return QDBusConnection::sessionBus().interface()->isServiceRegistered("org.wordwarden.Wordwarden").value(); },
        10000));
    EXPECT_FALSE(shownWindow(program.pid(), "Settings Could Not Be Read").isEmpty());
    EXPECT_TRUE(ww::testing::isFifo(settings + ".damaged")) << "moved aside as it was";
    saveScreen(QStringLiteral("program-settings-unreadable"));

    // The editor reads the presets as it is built; a correction records into the history.
    EXPECT_TRUE(answers());
    EXPECT_FALSE(shownWindow(program.pid(), "Wordwarden").isEmpty());
    EXPECT_EQ(correct("Ths sentence has a typo.", "grammar"), "()");
    EXPECT_EQ(correct("Another one.", "grammar"), "()");
    EXPECT_TRUE(answers()) << "still answering after the corrections";
    EXPECT_TRUE(ww::testing::isFifo(data + "/presets.json") && ww::testing::isFifo(data + "/usage-history.json"))
        << "the stores leave what they cannot read as it is";
}

TEST_F(ShellDesktopTest, TheTraysItemsAndALeftClickOpenTheRealWindows)
{
    Program program(QStringLiteral(WORDWARDEN_PROGRAM));
    const QString item = trayItem(program.pid());
    ASSERT_FALSE(item.isEmpty());
    const std::vector<MenuEntry> menu = trayMenu(item);

    const GdbusRun click = gdbus({"-d", item, "-o", "/StatusNotifierItem", "-m", "org.kde.StatusNotifierItem.Activate", "0", "0"});
    EXPECT_EQ(click.exitCode, 0) << click.output.toStdString();
    EXPECT_FALSE(shownWindow(program.pid(), "Wordwarden").isEmpty()) << "a left click opens the editor";
    saveScreen(QStringLiteral("program-editor"));

    struct Opened {
        const char *item;
        const char *title;
        const char *screenshot;
    };
    for (const Opened &opened : {Opened{"Settings", "Wordwarden Settings", "program-settings"},
                                 Opened{"Help", "Wordwarden Help", "program-help"}}) {
        SCOPED_TRACE(opened.item);
        const GdbusRun event = clickEntry(item, menu, opened.item);
        EXPECT_EQ(event.exitCode, 0) << event.output.toStdString();
        EXPECT_FALSE(shownWindow(program.pid(), opened.title).isEmpty());
        saveScreen(QString::fromLatin1(opened.screenshot));
    }
}

TEST_F(ShellDesktopTest, TheLauncherOpeningTheRunningProgramAgainShowsTheEditor)
{
    Program program(QStringLiteral(WORDWARDEN_PROGRAM));
    ASSERT_FALSE(trayItem(program.pid()).isEmpty());
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return QDBusConnection::sessionBus().interface()->isServiceRegistered("org.wordwarden.Wordwarden").value(); },
        10000));
    EXPECT_TRUE(shownWindow(program.pid(), "Wordwarden", 0).isEmpty()) << "the editor waits to be asked for";

    // What the launcher of a D-Bus activatable desktop file sends to a program that runs.
    const GdbusRun activate = gdbus({"-d", "org.wordwarden.Wordwarden", "-o", "/org/wordwarden/Wordwarden", "-m",
                                     "org.freedesktop.Application.Activate", "{}"});
    EXPECT_EQ(activate.exitCode, 0) << activate.output.toStdString();
    EXPECT_FALSE(shownWindow(program.pid(), "Wordwarden").isEmpty());
}

TEST_F(ShellDesktopTest, ASecondStartHandsOverToTheRunningCopyAndEnds)
{
    Program first(QStringLiteral(WORDWARDEN_PROGRAM));
    ASSERT_FALSE(trayItem(first.pid()).isEmpty());
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return QDBusConnection::sessionBus().interface()->isServiceRegistered("org.wordwarden.Wordwarden").value(); },
        10000));
    EXPECT_TRUE(shownWindow(first.pid(), "Wordwarden", 0).isEmpty());

    Program second(QStringLiteral(WORDWARDEN_PROGRAM));
    ASSERT_TRUE(second.waitForExit(40000)) << "the running copy builds its editor window before it answers";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(shownWindow(first.pid(), "Wordwarden").isEmpty()) << "the running copy opens its editor";
    EXPECT_EQ(watcher.registeredItems().size(), 1) << "only the running copy has a tray item";
}

// A minimized editor opened again comes back shown and active, from the tray and from a second
// start alike: on a desktop without a task bar nothing else brings it back.
TEST_F(ShellDesktopTest, OpeningTheMinimizedEditorAgainShowsAndActivatesIt)
{
    struct Way {
        const char *name;
        std::function<void(const QString &item)> open;
    };
    const std::vector<Way> ways{
        {"a left click on the tray item",
         [](const QString &item) {
             const GdbusRun click = gdbus({"-d", item, "-o", "/StatusNotifierItem", "-m", "org.kde.StatusNotifierItem.Activate", "0", "0"});
             EXPECT_EQ(click.exitCode, 0) << click.output.toStdString();
         }},
        {"a second start",
         [](const QString &) {
             Program second(QStringLiteral(WORDWARDEN_PROGRAM));
             EXPECT_TRUE(second.waitForExit(40000));
             EXPECT_EQ(second.exitCode(), 0);
         }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        Program program(QStringLiteral(WORDWARDEN_PROGRAM));
        const QString item = trayItem(program.pid());
        ASSERT_FALSE(item.isEmpty());
        const GdbusRun click = gdbus({"-d", item, "-o", "/StatusNotifierItem", "-m", "org.kde.StatusNotifierItem.Activate", "0", "0"});
        ASSERT_EQ(click.exitCode, 0) << click.output.toStdString();
        const QString window = shownWindow(program.pid(), "Wordwarden");
        ASSERT_FALSE(window.isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return active(window); }, 20000)) << "opened, the editor is the active window";

        QProcess::execute(QStringLiteral("xdotool"), {"windowminimize", window});
        // The window manager marks the window iconic, then unmaps it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return iconified(window); }, 20000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shownWindows(program.pid(), "Wordwarden").contains(window); }, setupWaitMs(5000)))
            << "an iconified window is not mapped";

        way.open(item);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !iconified(window) && active(window); }, 40000))
            << windowProperty(window, "_NET_WM_STATE").toStdString();
        EXPECT_TRUE(shownWindows(program.pid(), "Wordwarden").contains(window)) << "the same window, mapped again";
    }
}

TEST_F(ShellDesktopTest, TheServicesMethodHandsTheTextToTheCorrectionFlow)
{
    Program program(QStringLiteral(WORDWARDEN_SHELL_PROBE));
    ASSERT_TRUE(program.waitForLine("services registered"));

    EXPECT_EQ(correct("Ths sentence has a typo.", "formal"), "()");
    EXPECT_TRUE(program.waitForLine("request formal Ths sentence has a typo."));

    const QString refused = correct("Text", "Formal");
    EXPECT_THAT(refused.toStdString(), testing::HasSubstr("org.wordwarden.Wordwarden.Error.UnknownWritingStyle"));
    EXPECT_THAT(refused.toStdString(), testing::HasSubstr("Unknown writing style"));
}

TEST_F(ShellDesktopTest, TwoStartsAtOnceLeaveOneCopyWithItsEditorOpen)
{
    // The second starts while the first is still launching.
    auto first = std::make_unique<Program>(QStringLiteral(WORDWARDEN_PROGRAM));
    auto second = std::make_unique<Program>(QStringLiteral(WORDWARDEN_PROGRAM));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first->running() || !second->running(); }, 40000))
        << "one start hands over to the other and ends";
    Program &ended = first->running() ? *second : *first;
    Program &runs = first->running() ? *first : *second;
    EXPECT_EQ(ended.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(ended.exitCode(), 0);
    EXPECT_TRUE(runs.running());
    EXPECT_FALSE(shownWindow(runs.pid(), "Wordwarden").isEmpty()) << "the copy that runs opens its editor";
    EXPECT_FALSE(trayItem(runs.pid()).isEmpty());
    EXPECT_EQ(watcher.registeredItems().size(), 1) << "one copy, one tray item";
}

TEST_F(ShellDesktopTest, NoCallStopsTheProgramAnsweringOnTheBus)
{
    Program program(QStringLiteral(WORDWARDEN_SHELL_PROBE));
    ASSERT_TRUE(program.waitForLine("services registered"));
    // Its own connection: the test's is the one the shell probe's calls come back on.
    QDBusConnection caller = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("caller"));
    ASSERT_TRUE(caller.isConnected());
    const auto call = [&caller](const QString &interface, const QString &method, const QVariantList &arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.wordwarden.Wordwarden"),
                                                              QStringLiteral("/org/wordwarden/Wordwarden"), interface, method);
        message.setArguments(arguments);
        QDBusPendingCallWatcher watcher(caller.asyncCall(message, 60000));
        EXPECT_TRUE(QTest::qWaitFor([&watcher] { return watcher.isFinished(); }, 60000));
        return watcher.reply();
    };
    const QString services = QStringLiteral("org.wordwarden.Wordwarden.Services");
    // Past libdbus's limit of received bytes (63 MiB) that it stops reading at.
    const qsizetype size = 70 * 1024 * 1024;
    EXPECT_EQ(call(services, QStringLiteral("Correct"), {QString(size, u'a'), QStringLiteral("grammar")}).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_TRUE(program.waitForLine(QStringLiteral("request grammar <%1 units>").arg(size), 60000));
    for (int i = 0; i < 3; ++i) {
        const QDBusMessage ping = call(QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"), {});
        EXPECT_EQ(ping.type(), QDBusMessage::ReplyMessage) << ping.errorMessage().toStdString();
    }
    EXPECT_EQ(correct("after", "formal"), "()");
    EXPECT_TRUE(program.waitForLine("request formal after"));
    QDBusConnection::disconnectFromBus(QStringLiteral("caller"));
}

TEST_F(ShellDesktopTest, ASecondCopyFindsTheNameTakenAndTakesItOverWhenTheFirstEnds)
{
    auto first = std::make_unique<Program>(QStringLiteral(WORDWARDEN_SHELL_PROBE));
    ASSERT_TRUE(first->waitForLine("services registered"));
    Program second(QStringLiteral(WORDWARDEN_SHELL_PROBE));
    ASSERT_TRUE(second.waitForLine("services nameTaken"));
    const QString secondItem = trayItem(second.pid());
    ASSERT_FALSE(secondItem.isEmpty()) << "the second copy still runs, with its tray item";
    const std::vector<MenuEntry> menu = trayMenu(secondItem);
    ASSERT_FALSE(menu.empty());
    EXPECT_EQ(menu[0].label, "Another copy of Wordwarden is running");
    EXPECT_TRUE(menu[0].visible) << "the second copy sees the first among the running processes";

    EXPECT_EQ(correct("one", "grammar"), "()");
    EXPECT_TRUE(first->waitForLine("request grammar one")) << "requests go to the copy that holds the name";

    first.reset();
    EXPECT_TRUE(QTest::qWaitFor([] { return correct("two", "concise") == "()"; }, 10000));
    EXPECT_TRUE(second.waitForLine("request concise two")) << "the waiting copy took the name over";
}

// A desktop with neither a StatusNotifierItem watcher nor an XEmbed tray manager, as a stock GNOME
// session is: nothing would show of the program, so its editor opens at start.
TEST(ShellWithoutTrayTest, TheEditorOpensAtStart)
{
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "no watcher and no tray manager";
    Program program(QStringLiteral(WORDWARDEN_PROGRAM));
    EXPECT_FALSE(shownWindow(program.pid(), "Wordwarden").isEmpty());
    saveScreen(QStringLiteral("program-without-tray"));
}

} // namespace
