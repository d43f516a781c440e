// The application shell over doubles of every part: the order of the launch, the tray menu it makes,
// the windows built on first use and hidden on close, and the language change.
#include "app/shell/AppShell.h"
#include "tests/support/fakes/FakeCorrectionGraph.h"
#include "tests/support/fakes/FakeGlobalShortcuts.h"
#include "tests/support/fakes/FakeUpdates.h"
#include "tests/support/fakes/RecordingHotkeyLogger.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;
using testing::ElementsAre;

namespace {

using Log = std::vector<std::string>;

// Both members are references into the test, so a test can change the answer after the shell has
// made its checker, and each check leaves one line in the common log.
class CountingInstances final : public OtherInstanceChecking {
public:
    CountingInstances(Log &log, bool &others) : log_(log), others_(others) {}
    bool check() override
    {
        log_.push_back("otherInstances.check");
        return others_;
    }

private:
    Log &log_;
    bool &others_;
};

// A window the way each window's controller gives it: a plain widget and a log of the calls.
template <typename Base>
class FakeWindow : public Base {
public:
    FakeWindow(Log &log, std::string name) : log_(log), name_(std::move(name)) { widget_.resize(300, 200); }
    QWidget *window() const override { return &widget_; }
    void applyLanguage(const Localizer &localizer) override
    {
        // The resolved language is logged, not the setting, so "system" appears as the language it
        // stands for, as in "editor.language fr".
        log_.push_back(name_ + ".language " + localizer.resolvedLanguage().toStdString());
    }

protected:
    void note(const std::string &what) { log_.push_back(name_ + "." + what); }

private:
    Log &log_;
    std::string name_;
    // Owned by the fake, so the pointer from window() lives as long as the controller. It is
    // mutable because window() is const, yet its callers show, move and close the widget.
    mutable QWidget widget_;
};

class FakeEditor final : public FakeWindow<EditorWindowControlling> {
public:
    using FakeWindow::FakeWindow;
    void showReview(const CorrectionReview &, const std::optional<CorrectionRun> &) override { note("showReview"); }
    void reload() override { note("reload"); }
    void showNoTrayNotice() override { note("showNoTrayNotice"); }
    // An answer of false stops the quit. The line is logged in both cases, so a test can see that
    // the editor was asked even if nothing follows.
    bool mayQuit() override
    {
        note("mayQuit");
        return !keepsText;
    }
    bool keepsText = false; // the user keeps the typed text when asked
};

class FakeSettings final : public FakeWindow<SettingsWindowControlling> {
public:
    using FakeWindow::FakeWindow;
    // The settings window shows itself, while the shell shows the editor's and the help's widget
    // directly. Without the call on the widget here, the checks of its visibility would fail.
    void show() override
    {
        note("show");
        window()->show();
    }
    // The consent comes through a callback and not as a result, which lets a window answer later.
    // This fake agrees at once, so "terminate" follows directly in the log.
    void closeBeforeQuit(std::function<void()> quit) override
    {
        note("closeBeforeQuit");
        quit();
    }
};

class FakeHelp final : public FakeWindow<HelpWindowControlling> {
public:
    using FakeWindow::FakeWindow;
    void refreshShortcut() override { note("refreshShortcut"); }
};

class FakeSetup final : public FakeWindow<SetupWindowControlling> {
public:
    using FakeWindow::FakeWindow;
    void stopPolling() override { note("stopPolling"); }
};

// What the program gives the shell, as doubles: each logs what it makes or does.
class LoggingParts {
public:
    // Log and flag belong to the test and are only referred to, so both must outlive this object.
    // The fixture declares them before it.
    LoggingParts(Log &log, bool &othersRunning) : log_(log), othersRunning_(othersRunning) {}

    // The graph the launch is handed; it logs each language it is told.
    std::shared_ptr<CorrectionGraph> correctionGraph()
    {
        if (!withGraph)
            return nullptr;
        auto made = std::make_shared<FakeCorrectionGraph>();
        made->onLanguage = [this](const QString &language) { log_.push_back("graph.language " + language.toStdString()); };
        made->onMonitorStart = [this] { log_.push_back("registrationMonitor.start"); };
        // A pointer for the tests to look through, without ownership. It is valid only as long as
        // someone holds the shared pointer returned here, which is handed to launch().
        graph = made.get();
        return made;
    }
    // Each builder logs at the moment it is called. The place of "editor.build" in the log thus
    // tells when the shell made the window, and its count whether it did so twice.
    AppShell::Windows windows()
    {
        AppShell::Windows windows;
        windows.editor = [this](AppShell &) -> std::unique_ptr<EditorWindowControlling> {
            // Looked up when the window is wanted, not when the table is made. The shell therefore
            // meets a builder that returns null, not a missing builder.
            if (!withEditor)
                return nullptr;
            log_.push_back("editor.build");
            return std::make_unique<FakeEditor>(log_, "editor");
        };
        windows.settings = [this](AppShell &) {
            log_.push_back("settings.build");
            return std::make_unique<FakeSettings>(log_, "settings");
        };
        windows.help = [this](AppShell &) {
            log_.push_back("help.build");
            return std::make_unique<FakeHelp>(log_, "help");
        };
        windows.checkSetup = [this](AppShell &shell) {
            // A test's own function takes the place of the log line, so "setupCheck" is not logged
            // in such a test.
            if (onSetupCheck)
                onSetupCheck(shell);
            else
                log_.push_back("setupCheck");
        };
        return windows;
    }
    ServicesRegistration registerServices(CorrectionServiceProvider &, std::function<void()> reopen,
                                          std::function<bool()> correctSelection)
    {
        log_.push_back("services.register");
        // Both callbacks are kept beyond this call and beyond the shell's life, which lets tests
        // call them after the shell has been destroyed.
        this->reopen = std::move(reopen);
        this->correctSelection = std::move(correctSelection);
        return ServicesRegistration::registered;
    }
    std::unique_ptr<OtherInstanceChecking> otherInstances()
    {
        // Making the checker and asking it are logged apart, so a test can tell a reused checker
        // from a new one.
        log_.push_back("otherInstances.make");
        return std::make_unique<CountingInstances>(log_, othersRunning_);
    }

    // A build without the editor window or without the correction graph.
    bool withEditor = true;
    bool withGraph = true;
    std::function<void(AppShell &)> onSetupCheck;
    FakeCorrectionGraph *graph = nullptr;
    // What the bus registration was told to do when the desktop opens the running program again,
    // and when the program's command asks the running copy for a correction.
    std::function<void()> reopen;
    std::function<bool()> correctSelection;

private:
    Log &log_;
    bool &othersRunning_;
};

class AppShellTest : public testing::Test {
protected:
    // The fake updates know nothing of the log. This hook places their start in the same order as
    // the other steps of the launch.
    AppShellTest() { updates.onStart = [this] { log.push_back("updater.start"); }; }

    // The shell's parts over a settings store of its own, read from the file at this moment.
    AppShell::Parts parts()
    {
        // All parts write to one log, which makes the order of steps comparable across them. The
        // preferred language is fr-FR, so as long as the stored setting is "system" the expected
        // texts are French.
        return AppShell::Parts{
            .settings = std::make_shared<SettingsStore>(folder.filePath("settings.json")),
            .logger = logger,
            .shortcuts = &shortcutPackage,
            .updates = updates,
            .windows = made.windows(),
            .registerServices = [this](CorrectionServiceProvider &provider, std::function<void()> reopen,
                                       std::function<bool()> correctSelection) {
                return made.registerServices(provider, std::move(reopen), std::move(correctSelection));
            },
            .openAccessibilitySettings = [this] { log.push_back("accessibilitySettings"); },
            .otherInstances = [this] { return made.otherInstances(); },
            .preferredLanguages = [] { return QStringList{"fr-FR"}; },
            .terminate = [this] { log.push_back("terminate"); },
            .trayAvailable = [this] { return trayAvailable; },
        };
    }

    // The launched shell, with the log emptied.
    std::unique_ptr<AppShell> launched()
    {
        auto shell = std::make_unique<AppShell>(parts());
        shell->launch(made.correctionGraph());
        // The setup check runs from the event loop after launch() has returned. It has to be over
        // before the log is emptied, or "setupCheck" would turn up among the lines a test expects.
        QCoreApplication::processEvents();
        log.clear();
        // There is no graph if the test switched it off.
        if (graph)
            graph->languages.clear();
        return shell;
    }

    // Lists the visible entries only, with a dash for each separator. Positions here can differ
    // from those in actions(): while the warning is hidden, the first title belongs to
    // actions()[1].
    static QStringList menuTitles(StatusItemController &item)
    {
        QStringList titles;
        for (QAction *action : item.menu().actions()) {
            if (action->isVisible())
                titles << (action->isSeparator() ? QStringLiteral("—") : action->text());
        }
        return titles;
    }

    // Finds the first entry with this text, hidden or not. The text must be in the language the
    // menu has at that moment.
    static QAction *menuItem(StatusItemController &item, const QString &title)
    {
        for (QAction *action : item.menu().actions()) {
            if (action->text() == title)
                return action;
        }
        ADD_FAILURE() << "no menu item " << title.toStdString();
        // After the failure is recorded the caller still gets an action it can trigger without
        // effect, so the test ends as failed and does not crash on a null pointer.
        static QAction none;
        return &none;
    }

    // A new folder for each test, so no settings file is carried over from one test to the next. A
    // second shell within the same test does find the first one's file.
    QTemporaryDir folder;
    Log log;
    bool othersRunning = false;
    bool trayAvailable = true;
    RecordingHotkeyLogger logger;
    FakeGlobalShortcuts shortcutPackage;
    FakeGlobalShortcuts *shortcuts = &shortcutPackage;
    // The fake package's display text of the default shortcut, Ctrl+Shift+].
    const QString defaultShortcutText = QStringLiteral("key 35 modifiers 6000000");
    // Not started yet, so a test can see that the launch starts the updates and the construction
    // does not.
    FakeUpdates updates{FakeUpdates::State::unstarted};
    LoggingParts made{log, othersRunning};
    // These three names refer to members of made and so follow their later changes. They must be
    // declared after it, because members are initialised in the order of their declaration.
    FakeCorrectionGraph *const &graph = made.graph;
    std::function<void()> &reopen = made.reopen;
    std::function<bool()> &correctSelection = made.correctSelection;
};

TEST_F(AppShellTest, ConstructionShowsRegistersAndStartsNothing)
{
    AppShell shell(parts());
    // The text after << is evaluated only when the check fails, and then the log has a first line
    // to print.
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(shell.statusItemController(), nullptr);
    EXPECT_EQ(shell.correctionGraph(), nullptr);
    EXPECT_EQ(shell.serviceProvider(), nullptr);
    EXPECT_EQ(updates.starts, 0);
    EXPECT_FALSE(shell.updates().canCheck());
    EXPECT_EQ(shell.localizer().language(), "system");
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() || std::none_of(QApplication::topLevelWidgets().begin(),
                                                                           QApplication::topLevelWidgets().end(),
                                                                           [](QWidget *w) { return w->isVisible(); }));
}

TEST_F(AppShellTest, LaunchRunsItsStepsInOrderAndTheSetupCheckAfterItReturned)
{
    AppShell shell(parts());
    shell.launch(made.correctionGraph());
    // The graph is told its language before the services are registered and the monitor starts.
    // The setup check is missing from this list on purpose: it is logged only once the event loop
    // runs.
    EXPECT_THAT(log, ElementsAre("otherInstances.make", "otherInstances.check", "graph.language fr",
                                 "services.register", "registrationMonitor.start", "updater.start"));
    QCoreApplication::processEvents();
    EXPECT_EQ(log.back(), "setupCheck");
    // By default Qt quits when the last window closes. A program that lives in the tray often has
    // no window open and has to go on running.
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
    EXPECT_EQ(shell.servicesRegistration(), ServicesRegistration::registered);
    EXPECT_TRUE(shell.updates().canCheck());
    EXPECT_EQ(shell.editorWindowController(), nullptr) << "no window at start";
}

TEST_F(AppShellTest, WithoutTrayIconsTheEditorOpensAtLaunchAndSaysWhy)
{
    trayAvailable = false;
    AppShell shell(parts());
    shell.launch(made.correctionGraph());
    QCoreApplication::processEvents();
    // Only the presence of these three lines is asked for, in any order and among the other steps
    // of the launch. The position of the setup check is fixed by the next line.
    EXPECT_THAT(log, testing::IsSupersetOf({"editor.build", "editor.reload", "editor.showNoTrayNotice"}));
    EXPECT_EQ(log.back(), "setupCheck") << "the setup window, when it comes, comes in front of the editor";
    ASSERT_NE(shell.editorWindowController(), nullptr);
    EXPECT_TRUE(shell.editorWindowController()->window()->isVisible());

    log.clear();
    // Closing only hides the editor, so the next showing reuses it: one reload, no second build
    // and no second notice.
    shell.editorWindowController()->window()->close();
    shell.showEditorWindow();
    EXPECT_THAT(log, ElementsAre("editor.reload")) << "said once, at launch";
}

TEST_F(AppShellTest, TheTrayMenuHasItsItemsInOrderInTheStoredLanguage)
{
    {
        // The block ends this store's life before the shell opens the same file with a store of
        // its own.
        SettingsStore settings(folder.filePath("settings.json"));
        settings.setAppLanguage(QStringLiteral("de"));
    }
    auto shell = launched();
    StatusItemController &item = *shell->statusItemController();
    EXPECT_THAT(menuTitles(item), ElementsAre("Tastenkürzel: " + defaultShortcutText, "—", "Wordwarden öffnen", "Einstellungen",
                                              "Hilfe", "Nach Aktualisierungen suchen …", "—", "Beenden"));
    // Positions in actions() include hidden entries: 0 is the warning about another copy and 1 the
    // shortcut line, which comes first in the visible titles above.
    EXPECT_FALSE(item.menu().actions()[0]->isVisible()) << "no other copy: the warning is hidden";
    EXPECT_FALSE(item.menu().actions()[1]->isEnabled()) << "the shortcut line is information only";
    for (const QAction *entry : item.menu().actions())
        EXPECT_TRUE(entry->shortcut().isEmpty()) << "no key shown that works only in the open menu and the windows";
    EXPECT_TRUE(item.statusItem().isVisible());
    EXPECT_FALSE(item.statusItem().icon().isNull());
}

TEST_F(AppShellTest, OpeningTheMenuRereadsTheShortcutAndTheOtherCopies)
{
    AppShell shell(parts());
    // Removed before the launch, so the first text of the menu shows that the launch reads the
    // actual shortcut and does not assume the default.
    shortcuts->setShortcut(correctSelectionShortcut(), std::nullopt);
    shell.launch(made.correctionGraph());
    StatusItemController &item = *shell.statusItemController();
    EXPECT_EQ(menuTitles(item).front(), "Raccourci\u00a0: non défini") << "the user removed the shortcut";

    // The fake's text gives the modifiers as a hexadecimal number. Ctrl is 4000000 and Alt
    // 8000000, together c000000, while Ctrl with Shift (2000000) gives the 6000000 of the default
    // shortcut.
    shortcuts->setShortcut(correctSelectionShortcut(), Shortcut{45, Qt::ControlModifier | Qt::AltModifier});
    othersRunning = true;
    log.clear();
    emit item.menu().aboutToShow();
    // A check without a new "otherInstances.make": the checker from the launch is asked again.
    EXPECT_THAT(log, ElementsAre("otherInstances.check"));
    EXPECT_THAT(menuTitles(item).mid(0, 2),
                ElementsAre("Une autre instance de Wordwarden est ouverte", "Raccourci\u00a0: key 45 modifiers c000000"));
    EXPECT_FALSE(item.menu().actions()[0]->isEnabled());
    EXPECT_FALSE(item.menu().actions()[0]->icon().isNull());
}

TEST_F(AppShellTest, EachClickReachesItsCallback)
{
    auto shell = launched();
    StatusItemController &item = *shell->statusItemController();

    emit item.statusItem().activated(QSystemTrayIcon::Trigger);
    EXPECT_THAT(log, ElementsAre("editor.build", "editor.reload")) << "a left click opens the editor";
    log.clear();
    emit item.statusItem().activated(QSystemTrayIcon::Context);
    EXPECT_TRUE(log.empty()) << "a right click only opens the menu";

    menuItem(item, "Paramètres")->trigger();
    menuItem(item, "Aide")->trigger();
    menuItem(item, "Rechercher des mises à jour…")->trigger();
    menuItem(item, "Ouvrir Wordwarden")->trigger();
    menuItem(item, "Quitter")->trigger();
    // The editor was already built by the click on the icon, so its menu item only reloads it.
    // Quitting asks the editor first, then the settings, and ends the program only after both
    // agreed.
    EXPECT_THAT(log, ElementsAre("settings.build", "settings.show", "help.build", "help.refreshShortcut", "editor.reload",
                                 "editor.mayQuit", "settings.closeBeforeQuit", "terminate"));
    // The request for updates leaves no line in the log, as the fake counts it itself.
    EXPECT_EQ(updates.checkRequests, 1);
}

TEST_F(AppShellTest, TheOpenMenuTakesCtrlCommaAndCtrlQOnly)
{
    auto shell = launched();
    QMenu &menu = shell->statusItemController()->menu();
    struct Case {
        QKeyCombination keys;
        Log effect;
    };
    // Ctrl+O is the counterexample: it does nothing and the menu stays open. The settings window
    // built by the Ctrl+comma case is still there for Ctrl+Q and so is asked, while the editor was
    // never built and has no line.
    for (const Case &c : {Case{Qt::CTRL | Qt::Key_O, {}}, Case{Qt::CTRL | Qt::Key_Comma, {"settings.build", "settings.show"}},
                          Case{Qt::CTRL | Qt::Key_Q, {"settings.closeBeforeQuit", "terminate"}}}) {
        SCOPED_TRACE(QKeySequence(c.keys).toString().toStdString());
        menu.popup(QPoint(100, 100));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        // Emptied only after the menu is up, since opening it logs a check for other copies.
        log.clear();
        QTest::keyClick(&menu, c.keys.key(), c.keys.keyboardModifiers());
        EXPECT_EQ(log, c.effect);
        EXPECT_EQ(menu.isVisible(), c.effect.empty()) << "a chosen item closes the menu";
        menu.hide();
    }
}

TEST_F(AppShellTest, WindowsAreBuiltOnceCentredOnceAndHiddenWhenClosed)
{
    auto shell = launched();
    shell->showEditorWindow();
    EditorWindowControlling *editor = shell->editorWindowController();
    ASSERT_NE(editor, nullptr);
    QWidget *window = editor->window();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->frameGeometry().center(), window->screen()->availableGeometry().center());
    // Moved off the centre, so that centring it a second time would be noticed below.
    window->move(10, 10);

    EXPECT_FALSE(window->close()) << "closing is refused…";
    EXPECT_FALSE(window->isVisible()) << "…and the window hidden";
    shell->showEditorWindow(CorrectionReview{});
    EXPECT_EQ(shell->editorWindowController(), editor);
    EXPECT_EQ(window->pos(), QPoint(10, 10)) << "centred on its first showing only";
    // The first showing builds and reloads. The second one hands over the review before it
    // reloads, and builds nothing.
    EXPECT_THAT(log, ElementsAre("editor.build", "editor.reload", "editor.showReview", "editor.reload"));

    shell->showSettingsWindow();
    QWidget *settings = shell->settingsWindowController()->window();
    settings->close(); // the settings window's own answer: it asks about key drafts, then hides
    EXPECT_FALSE(settings->isVisible());
    shell->showSettingsWindow();
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(std::count(log.begin(), log.end(), "settings.build"), 1);

    log.clear();
    // Reloads the models of the editor that is already built. This is the first of the two reloads
    // expected below, and reopen() adds the second by showing the window.
    shell->reloadEditorModels();
    window->hide();
    EXPECT_FALSE(shell->reopen());
    EXPECT_TRUE(window->isVisible()) << "opening the program again shows the editor";
    EXPECT_THAT(log, ElementsAre("editor.reload", "editor.reload"));
}

TEST_F(AppShellTest, TheDesktopOpeningTheRunningProgramAgainShowsTheEditor)
{
    auto shell = launched();
    // Calling an empty std::function would throw, so the test ends here if the shell passed none.
    ASSERT_TRUE(reopen) << "the bus registration is told how to open the program again";
    reopen();
    ASSERT_NE(shell->editorWindowController(), nullptr);
    EXPECT_TRUE(shell->editorWindowController()->window()->isVisible());
    EXPECT_THAT(log, ElementsAre("editor.build", "editor.reload"));

    // The callback is held by the test's parts and outlives the shell. It therefore has to notice
    // that the shell is gone and must not reach into the destroyed object.
    shell.reset();
    log.clear();
    reopen();
    EXPECT_TRUE(log.empty()) << "a request after the shell went away does nothing";
}

TEST_F(AppShellTest, TheCorrectSelectionCommandIsAPressOfTheShortcut)
{
    auto shell = launched();
    int presses = 0;
    const auto listening = shortcuts->onKeyDown(correctSelectionShortcut(), [&presses] { ++presses; });
    ASSERT_TRUE(correctSelection) << "the bus registration is told what the command does";
    EXPECT_TRUE(correctSelection());
    EXPECT_EQ(presses, 1) << "the command reaches the shortcut's listener as one key-down";
    EXPECT_TRUE(log.empty()) << "and opens no window";

    // Without a shell the command is answered with false and not passed on as a press either, so
    // the count stays at 1.
    shell.reset();
    EXPECT_FALSE(correctSelection()) << "a request after the shell went away does nothing";
    EXPECT_EQ(presses, 1);
}

// The command's press and the Services requests answer alike whether their correction will run: the
// first of many at once does, the others find it waiting to start or running. Each is still pressed
// or handed over, for the flow to tell the user it is busy.
TEST_F(AppShellTest, ACommandThatWillBeTurnedAwayIsAnsweredAsBusy)
{
    using Refusal = CorrectionServiceProvider::Refusal;
    // correct() answers with an empty optional when the request is accepted and with a Refusal
    // when it is not, hence the optional around the expected value.
    const std::optional<Refusal> busy = Refusal{Refusal::Reason::busy, CorrectionServiceProvider::busyMessage};
    auto shell = launched();
    CorrectionServiceProvider &provider = *shell->serviceProvider();
    int presses = 0;
    const auto listening = shortcuts->onKeyDown(correctSelectionShortcut(), [&presses] { ++presses; });

    // This press is accepted and waits for the event loop. The press and the request that follow
    // come before processEvents() and are both busy, which shows that the two ways in share one
    // state.
    EXPECT_TRUE(correctSelection());
    EXPECT_FALSE(correctSelection()) << "the first press has not started yet";
    EXPECT_EQ(provider.correct(QStringLiteral("text"), QStringLiteral("grammar")), busy);
    QCoreApplication::processEvents();

    // The other way round: now a request is the one waiting, and the shortcut's command is turned
    // away because of it.
    EXPECT_EQ(provider.correct(QStringLiteral("text"), QStringLiteral("grammar")), std::nullopt);
    EXPECT_FALSE(correctSelection()) << "the request has not started yet";
    QCoreApplication::processEvents();

    graph->busy = true;
    EXPECT_FALSE(correctSelection()) << "a correction runs";
    graph->busy = false;
    // The press that was just answered as busy had been passed on as well. It has to be worked off
    // first, or the next one would still find something waiting.
    QCoreApplication::processEvents();
    EXPECT_TRUE(correctSelection()) << "once it has ended";
    // The five calls of correctSelection() count, the three refused ones included. The two calls
    // of provider.correct() are requests and press nothing.
    EXPECT_EQ(presses, 5) << "each call is a press";
}

TEST_F(AppShellTest, TheOtherInstanceMonitorIsMadeOnItsFirstReadOnly)
{
    AppShell shell(parts());
    EXPECT_TRUE(log.empty()) << "not at construction";
    // The first read makes the checker and the second returns the same object, so "make" is logged
    // once although nothing was launched.
    OtherInstanceChecking *first = shell.otherInstances();
    EXPECT_EQ(shell.otherInstances(), first);
    EXPECT_EQ(std::count(log.begin(), log.end(), "otherInstances.make"), 1);
}

TEST_F(AppShellTest, ABuildWithoutAWindowLeavesItOut)
{
    // Both switches are set before launch: withGraph is read when correctionGraph() is called,
    // withEditor when the shell asks for the editor.
    made.withEditor = false;
    made.withGraph = false;
    AppShell shell(parts());
    shell.launch(made.correctionGraph());
    // Both calls have to cope with a builder that returned null and simply do nothing.
    shell.showEditorWindow();
    shell.reloadEditorModels();
    EXPECT_EQ(shell.editorWindowController(), nullptr);
    EXPECT_EQ(shell.serviceProvider(), nullptr) << "no coordinator: no Services provider to offer";
    EXPECT_EQ(std::count(log.begin(), log.end(), "services.register"), 0);
}

TEST_F(AppShellTest, ALanguageChangeRebuildsEveryTextOnceAndBuiltWindowsOnly)
{
    auto shell = launched();
    shell->showEditorWindow();
    shell->showHelpWindow();
    log.clear();

    // Setting a value that is already in force must not count as a change, or all texts would be
    // rebuilt for nothing.
    shell->settings().setAppLanguage(QStringLiteral("system")); // the value already set
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(graph->languages.empty());

    shell->settings().setAppLanguage(QStringLiteral("tr"));
    // Settings and setup were not built and are absent here. They need no message now, as a window
    // built later starts with the language of that time.
    EXPECT_THAT(log, ElementsAre("graph.language tr", "editor.language tr", "help.language tr"));
    EXPECT_THAT(graph->languages, ElementsAre("tr"));
    EXPECT_EQ(shell->localizer().resolvedLanguage(), "tr");
    EXPECT_THAT(menuTitles(*shell->statusItemController()),
                ElementsAre("Kısayol: " + defaultShortcutText, "—", "Wordwarden’ı Aç", "Ayarlar", "Yardım", "Güncellemeleri Denetle…",
                            "—", "Çık"));

    log.clear();
    shell->settings().setAppLanguage(QStringLiteral("tr"));
    EXPECT_TRUE(log.empty()) << "a repeat of the same value changes nothing";

    shell->showSettingsWindow();
    log.clear();
    shell->settings().setAppLanguage(QStringLiteral("en"));
    // The order is fixed and does not follow the order of building: the settings window was built
    // after the help, yet it is told before it.
    EXPECT_THAT(log, ElementsAre("graph.language en", "editor.language en", "settings.language en", "help.language en"));
}

TEST_F(AppShellTest, TheSetupWindowIsShownByTheCheckAndHiddenByItsFooter)
{
    auto shell = launched();
    // Handing over the controller is what shows the window, no further call is needed.
    shell->setSetupWindowController(std::make_unique<FakeSetup>(log, "setup"));
    QWidget *window = shell->setupWindowController()->window();
    EXPECT_TRUE(window->isVisible());
    shell->settings().setAppLanguage(QStringLiteral("de"));
    // Hiding also stops the polling, which would otherwise go on for a window nobody sees.
    shell->hideSetupWindow();
    EXPECT_FALSE(window->isVisible());
    EXPECT_THAT(log, ElementsAre("graph.language de", "setup.language de", "setup.stopPolling"));
}

TEST_F(AppShellTest, AnUnreadableSettingsFileIsReportedOnceWithWhereItIsKept)
{
    const QString file = folder.filePath("settings.json");
    {
        QFile damaged(file);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        // The text breaks off before the value of "model", so it is not valid JSON. Nothing is
        // taken from such a file, not even the complete language entry at its start.
        damaged.write("{\"appLanguage\": \"de\", \"model\": ");
    }
    // Counts the message boxes on screen instead of asking the shell, so a second box would be
    // found even if the shell knew of only one.
    const auto shownMessages = [] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::count_if(windows.begin(), windows.end(),
                             [](QWidget *w) { return qobject_cast<QMessageBox *>(w) && w->isVisible(); });
    };
    // Starts as true, so the test also fails if the setup check never runs and nothing sets it to
    // false.
    bool messageBeforeSetupCheck = true;
    made.onSetupCheck = [&](AppShell &d) { messageBeforeSetupCheck = d.unreadableSettingsMessage() != nullptr; };
    // Launched by hand, because launched() already runs the event loop and the message would be
    // there before its absence could be checked.
    auto shell = std::make_unique<AppShell>(parts());
    shell->launch(made.correctionGraph());
    EXPECT_EQ(shell->unreadableSettingsMessage(), nullptr) << "said once launch has returned";
    QCoreApplication::processEvents();
    UnreadableSettingsMessage *message = shell->unreadableSettingsMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(shownMessages(), 1);
    EXPECT_FALSE(message->isModal()) << "the program works on while it shows";
    // In the system's language, French here: the stored German was in the damaged file.
    EXPECT_EQ(message->text(), QString::fromUtf8("Wordwarden n’a pas pu lire son fichier de paramètres et a démarré avec les "
                                                 "paramètres par défaut.\n\nL’ancien fichier a été conservé ici\u00a0:\n")
                                   + file + ".damaged");
    EXPECT_FALSE(messageBeforeSetupCheck) << "shown after the setup check, in front of a setup window it opened";

    // The message is still open and has to change its text in place, like the windows and the
    // menu.
    shell->settings().setAppLanguage(QStringLiteral("de"));
    EXPECT_TRUE(message->text().startsWith(QStringLiteral("Wordwarden konnte seine Einstellungsdatei nicht lesen")))
        << message->text().toStdString();
    QTest::keyClick(message, Qt::Key_Escape);
    EXPECT_EQ(shownMessages(), 0);

    // The next start finds the new file, or none: nothing to say.
    shell.reset();
    const auto next = launched();
    EXPECT_EQ(next->unreadableSettingsMessage(), nullptr);
    EXPECT_EQ(shownMessages(), 0);
}

TEST_F(AppShellTest, AServicesRequestReachesTheCoordinatorAfterTheCallReturned)
{
    auto shell = launched();
    // An empty answer means that the request was accepted, not that it was carried out.
    EXPECT_EQ(shell->serviceProvider()->correct(QStringLiteral("Ths is it."), QStringLiteral("concise")), std::nullopt);
    EXPECT_TRUE(graph->requests.empty()) << "the correction starts after the provider returned";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !graph->requests.empty(); }, 2000));
    EXPECT_EQ(graph->requests[0].text, "Ths is it.");
    // The style arrives by name from outside and reaches the graph as the matching WritingStyle.
    EXPECT_EQ(graph->requests[0].style, WritingStyle::concise);
}

TEST_F(AppShellTest, AServicesRequestThatWillBeTurnedAwayIsAnsweredAsBusy)
{
    using Refusal = CorrectionServiceProvider::Refusal;
    const Refusal busy{Refusal::Reason::busy, CorrectionServiceProvider::busyMessage};
    auto shell = launched();
    CorrectionServiceProvider &provider = *shell->serviceProvider();

    // Many at once, before the first has started: only the first runs.
    EXPECT_EQ(provider.correct(QStringLiteral("first"), QStringLiteral("grammar")), std::nullopt);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(provider.correct(QStringLiteral("more"), QStringLiteral("grammar")), busy);
    // The first request and the 200 refused ones make 201. Being answered as busy does not keep a
    // request from the graph.
    ASSERT_TRUE(QTest::qWaitFor([&] { return graph->requests.size() == 201; }, 5000)) << "each is handed over";

    // While a correction runs; and once it has ended.
    graph->busy = true;
    EXPECT_EQ(provider.correct(QStringLiteral("during"), QStringLiteral("grammar")), busy);
    graph->busy = false;
    // The refused "during" request was handed over too and has to be worked off, so that "after"
    // finds nothing waiting.
    QCoreApplication::processEvents();
    EXPECT_EQ(provider.correct(QStringLiteral("after"), QStringLiteral("grammar")), std::nullopt);
}

// The indicator's buttons as the shell answers them: Review shows the editor with the review, the
// actions open the settings; none reaches a shell that is gone.
TEST_F(AppShellTest, TheIndicatorsButtonsReachTheShellWhileItLives)
{
    auto shell = launched();
    // A copy that the test keeps beyond the shell's life, as a graph could. Its callbacks are
    // called again after shell.reset() below.
    const CorrectionGraphHooks hooks = shell->correctionGraphHooks();
    const CorrectionReview review = Review::make(QStringLiteral("Teh cat."), QStringLiteral("The cat."));
    // The order of the entries matters: the first builds the editor, so the second, which has no
    // review to show, only reloads it. The last entry has no effect, because a review is shown
    // through showEditorWindow and not as an action.
    const struct {
        const char *name;
        std::function<void()> press;
        Log effect;
    } presses[] = {
        {"Review", [&] { hooks.showEditorWindow(review, std::nullopt); }, {"editor.build", "editor.showReview", "editor.reload"}},
        {"Review without a review", [&] { hooks.showEditorWindow(std::nullopt, std::nullopt); }, {"editor.reload"}},
        {"Open Settings", [&] { hooks.performIndicatorAction(IndicatorAction::openSettings); }, {"settings.build", "settings.show"}},
        {"Open System Settings", [&] { hooks.performIndicatorAction(IndicatorAction::openSystemSettings); },
         {"accessibilitySettings"}},
        {"the review as an action", [&] { hooks.performIndicatorAction(IndicatorAction::review); }, {}},
    };
    for (const auto &press : presses) {
        SCOPED_TRACE(press.name);
        log.clear();
        press.press();
        EXPECT_EQ(log, press.effect);
    }
    ASSERT_TRUE(hooks.localizer());
    EXPECT_EQ(hooks.localizer()->resolvedLanguage(), "fr");
    shell->settings().setAppLanguage(QStringLiteral("de"));
    // The hook looks up the localizer on each call, so hooks copied before the change still give
    // the new language.
    EXPECT_EQ(hooks.localizer()->resolvedLanguage(), "de") << "the language of the moment";

    shell.reset();
    log.clear();
    for (const auto &press : presses)
        press.press();
    // Every hook has to check for the shell itself, since nobody withdraws the copies when it is
    // destroyed. The localizer hook then answers with null.
    EXPECT_TRUE(log.empty()) << "a shell that is gone opens nothing";
    EXPECT_FALSE(hooks.localizer());
}

TEST_F(AppShellTest, TheSettingsCommandOpensTheSettingsWindowFromAnyWindow)
{
    auto shell = launched();
    shell->showEditorWindow();
    QWidget *editor = shell->editorWindowController()->window();
    QApplication::setActiveWindow(editor);
    // Window shortcuts only work in the active window, so the key may be sent only once the window
    // system has made this one active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    log.clear();

    QTest::keyClick(editor, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_THAT(log, ElementsAre("settings.build", "settings.show"));
    log.clear();
    QWidget *settings = shell->settingsWindowController()->window();
    QApplication::setActiveWindow(settings);
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
    QTest::keyClick(settings, Qt::Key_Comma, Qt::ControlModifier);
    // Pressed in the settings window itself, the command finds it already built and only shows it
    // again.
    EXPECT_THAT(log, ElementsAre("settings.show"));
}

} // namespace

namespace {

// Makes `window` the active one, as a click on it does.
void activate(QWidget *window)
{
    QApplication::processEvents(); // activations asked for before this one come first
    window->show();
    window->activateWindow();
    // A failed ASSERT leaves only this function, not the test that called it. The failure is
    // recorded and the test goes on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

TEST_F(AppShellTest, EscapeAndCtrlWCloseTheSettingsHelpAndSetupWindowsCtrlWTheEditorF1OpensHelpAndCtrlQQuits)
{
    auto shell = launched();
    shell->showSettingsWindow();
    shell->showHelpWindow();
    shell->setSetupWindowController(std::make_unique<FakeSetup>(log, "setup"));
    shell->showEditorWindow();
    // The pointers stay valid for the whole test, as closing a window only hides it and the shell
    // keeps its controller.
    const std::pair<const char *, QWidget *> closing[] = {
        {"settings", shell->settingsWindowController()->window()},
        {"help", shell->helpWindowController()->window()},
        {"setup", shell->setupWindowController()->window()},
    };
    for (const auto &[name, window] : closing) {
        // Key_Escape is wrapped by hand because Qt::CTRL | Qt::Key_W already is a QKeyCombination,
        // and the list needs one type for both.
        for (const QKeyCombination keys : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W}) {
            SCOPED_TRACE(std::string(name) + " " + QKeySequence(keys).toString().toStdString());
            // Also brings the window back after the key of the previous round has hidden it.
            activate(window);
            QTest::keyClick(window, keys.key(), keys.keyboardModifiers());
            EXPECT_FALSE(window->isVisible());
        }
    }
    QWidget *editor = shell->editorWindowController()->window();
    activate(editor);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(editor->isVisible()) << "the editor is the program's main window, not closed by Escape";
    QTest::keyClick(editor, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(editor->isVisible()) << "Ctrl+W closes the editor as it closes the other windows";
    shell->showEditorWindow();

    QWidget *help = shell->helpWindowController()->window();
    for (QWidget *window : {editor, closing[0].second, closing[2].second}) {
        activate(window);
        // Hidden before F1 is pressed, so that its being visible afterwards is the work of that
        // key. The help was built at the start, which is why only its refresh is logged.
        help->hide();
        log.clear();
        QTest::keyClick(window, Qt::Key_F1);
        EXPECT_TRUE(help->isVisible());
        EXPECT_THAT(log, ElementsAre("help.refreshShortcut"));
    }
    // Quit from any window as from the menu (without a tray menu the windows are the only place to
    // quit from): the editor is asked about its typed text, the settings about their key drafts first.
    for (QWidget *window : {editor, closing[0].second, help, closing[2].second}) {
        activate(window);
        log.clear();
        // The test's terminate only writes a line, so the shell lives on and the same quit can be
        // tried from each window in turn.
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_THAT(log, ElementsAre("editor.mayQuit", "settings.closeBeforeQuit", "terminate"));
    }
    // Kept by the user, the editor's text stops the quit before anything else is asked.
    static_cast<FakeEditor *>(shell->editorWindowController())->keepsText = true;
    activate(editor);
    log.clear();
    QTest::keyClick(editor, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_THAT(log, ElementsAre("editor.mayQuit"));
}

// Qt's Quit event, as the session manager sends it at the session's end, ends the program with the
// editor's text kept and the settings window open: nothing is asked, and the event goes no further.
TEST_F(AppShellTest, QtsQuitEventEndsTheProgramWithoutAskingAnyWindow)
{
    auto shell = launched();
    shell->showEditorWindow();
    shell->showSettingsWindow();
    // With this set, a quit from the menu would stop at the editor. The Quit event has to get past
    // it, as the session ends in any case.
    static_cast<FakeEditor *>(shell->editorWindowController())->keepsText = true;
    log.clear();

    QEvent quit(QEvent::Quit);
    // A result of true means the event was dealt with by the shell. Qt's own handling, which would
    // try to close the windows one by one, is not reached.
    EXPECT_TRUE(QCoreApplication::sendEvent(QCoreApplication::instance(), &quit));
    EXPECT_THAT(log, ElementsAre("terminate"));
    EXPECT_TRUE(shell->editorWindowController()->window()->isVisible()) << "no window was closed on the way";

    // Whatever catches the event must go away with the shell, or the next Quit event would reach a
    // destroyed object.
    shell.reset();
    log.clear();
    QEvent later(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &later);
    EXPECT_TRUE(log.empty()) << "a shell that is gone ends nothing";
}

// Key names, standard buttons and the context menus of text fields are Qt's texts.
TEST_F(AppShellTest, QtsOwnTextsFollowTheAppLanguage)
{
    const QKeySequence keys(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight);
    // NativeText takes the key names from the translations installed at the moment of the call, so
    // the same sequence reads differently after each change of language.
    auto named = [&keys] { return keys.toString(QKeySequence::NativeText); };
    auto shell = launched();
    EXPECT_EQ(named(), "Ctrl+Maj+]") << "the system's French, from the start";
    shell->settings().setAppLanguage(QStringLiteral("de"));
    EXPECT_EQ(named(), "Strg+Umschalt+]");
    // Qt keeps the texts of its standard buttons in the context QPlatformTheme.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
    shell->settings().setAppLanguage(QStringLiteral("en"));
    EXPECT_EQ(named(), "Ctrl+Shift+]");
    // Back to German before the shell goes: coming straight from English, the last check would
    // pass even if a translation had been left installed.
    shell->settings().setAppLanguage(QStringLiteral("de"));
    shell.reset();
    EXPECT_EQ(named(), "Ctrl+Shift+]") << "nothing is left installed";
}

} // namespace
