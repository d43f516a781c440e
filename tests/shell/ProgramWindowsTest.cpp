// The program's windows over its one set of services and fake platform pieces: what each window is
// given, the history and the keys the windows and the shortcut share, the setup decision at launch,
// saved keys reaching the editor's model list, and the language change through every built window.
#include "app/services/keys/KeychainStore.h"
#include "app/onboarding/HelpStrings.h"
#include "app/onboarding/SetupStrings.h"
#include "app/settings/SettingsStrings.h"
#include "app/settings/UpdateStrings.h"
#include "app/shell/AppShell.h"
#include "core/correction/Models.h"
#include "app/settings/view/CorrectionTab.h"
#include "app/editor/MainStrings.h"
#include "app/shell/windows/ShellEditorWindow.h"
#include "app/shell/windows/ShellHelpWindow.h"
#include "app/shell/windows/ShellSettingsWindow.h"
#include "app/shell/windows/ShellSetupWindow.h"
#include "app/shell/windows/ProgramServices.h"
#include "app/shell/windows/ProgramWindows.h"
#include "app/shell/windows/WindowServices.h"
#include "core/async/RunToCompletion.h"
#include "tests/hotkey/coordinator/CoordinatorWorld.h"
#include "tests/support/fakes/FakeCorrectors.h"
#include "tests/support/fakes/FakeEditorServices.h"
#include "tests/support/fakes/FakeGlobalShortcuts.h"
#include "tests/support/fakes/FakeLaunchAtLogin.h"
#include "tests/support/fakes/FakeSavePanel.h"
#include "tests/support/fakes/FakeUpdates.h"
#include "tests/support/fakes/FixedAccessibilityTrust.h"
#include "tests/support/fakes/InMemorySecretItemStore.h"
#include "tests/support/fakes/RecordingHotkeyLogger.h"
#include "tests/support/fixtures/NextQuestion.h"
#include "app/settings/view/ProvidersTab.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;
using testing::ElementsAre;

namespace {

// What each factory made, in order, so a test sees which window got which object.
struct Made {
    std::vector<std::function<QString()>> savePanelTypeNames;
    int accessibilityTrusts = 0;
    std::vector<QString> recorderTexts; // the recorder's text at each make and restring
    GlobalShortcuts *recorderPackage = nullptr;
};

class ProgramWindowsTest : public testing::Test {
protected:
    ProgramWindowsTest()
    {
        // The program's windows only: no correction graph, no other copies.
        shell = std::make_unique<AppShell>(AppShell::Parts{
            .settings = settingsStore,
            .logger = logger,
            .shortcuts = shortcuts,
            .updates = updates,
            .windows = programWindows(services, desktop()),
            .preferredLanguages = [] { return QStringList{"en-US"}; },
            .terminate = [this] { ++terminations; },
            .trayAvailable = [] { return true; }, // the windows open only when asked for
        });
    }

    WindowServices desktop()
    {
        WindowServices services;
        services.launchAtLogin = [] { return std::make_shared<FakeLaunchAtLogin>(); };
        services.savePanel = [this](std::function<QString()> fileTypeName) {
            made.savePanelTypeNames.push_back(fileTypeName);
            return std::make_shared<FakeSavePanel>();
        };
        services.accessibilityTrust = [this] {
            ++made.accessibilityTrusts;
            return trust;
        };
        services.openAccessibilitySettings = [] {};
        services.makeShortcutRecorder = [this](GlobalShortcuts &package, QWidget *parent, const Localizer &localizer) -> QWidget * {
            made.recorderPackage = &package;
            auto *recorder = new QLabel(MainStrings(localizer).openSettings, parent);
            made.recorderTexts.push_back(recorder->text());
            return recorder;
        };
        services.restringShortcutRecorder = [this](QWidget *recorder, const Localizer &localizer) {
            static_cast<QLabel *>(recorder)->setText(MainStrings(localizer).openSettings);
            made.recorderTexts.push_back(static_cast<QLabel *>(recorder)->text());
        };
        return services;
    }

    void storeKey(Provider provider, const QString &key)
    {
        KeychainStore store(keyring);
        APIKeys keys = runToCompletion(store.loadKeys());
        keys[provider] = key;
        runToCompletion(store.saveKeys(keys));
    }

    ShellEditorWindow &editor() const { return *static_cast<ShellEditorWindow *>(shell->editorWindowController()); }
    ShellSettingsWindow &settings() const
    {
        return *static_cast<ShellSettingsWindow *>(shell->settingsWindowController());
    }
    ShellHelpWindow &help() const { return *static_cast<ShellHelpWindow *>(shell->helpWindowController()); }
    ShellSetupWindow *setup() const { return static_cast<ShellSetupWindow *>(shell->setupWindowController()); }

    static bool offers(const std::vector<ModelInfo> &models, Provider provider)
    {
        return std::any_of(models.begin(), models.end(), [&](const ModelInfo &model) { return model.provider == provider; });
    }

    // Something that would take the editor's unkept text away, and the question it must ask first.
    struct Taking {
        const char *name;
        std::function<void()> act;
        QString question;
    };

    // Each taking, its question answered Cancel, asks once and leaves the program running with
    // what `kept` checks still there.
    void expectEachAsksFirst(QWidget *window, const std::vector<Taking> &takings, const std::function<void()> &kept)
    {
        for (const Taking &taking : takings) {
            SCOPED_TRACE(taking.name);
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            std::vector<QString> asked;
            answerNextQuestion(QMessageBox::Cancel, asked);
            taking.act();
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0], taking.question);
            kept();
            EXPECT_EQ(terminations, 0);
        }
    }

    // Launches and lets the setup check run; then forgets what the check made.
    void launch()
    {
        shell->launch();
        QCoreApplication::processEvents();
        made = Made{};
    }

    QTemporaryDir folder;
    int terminations = 0;
    std::shared_ptr<SettingsStore> settingsStore = std::make_shared<SettingsStore>(folder.filePath("settings.json"));
    std::shared_ptr<InMemorySecretItemStore> keyring = std::make_shared<InMemorySecretItemStore>();
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
    std::shared_ptr<FakeCorrectors> correctors = std::make_shared<FakeCorrectors>();
    std::shared_ptr<FixedAccessibilityTrust> trust = std::make_shared<FixedAccessibilityTrust>(true);
    Made made;
    RecordingHotkeyLogger logger;
    FakeGlobalShortcuts shortcutPackage;
    FakeGlobalShortcuts *shortcuts = &shortcutPackage;
    FakeUpdates updates{FakeUpdates::State::unstarted};
    std::shared_ptr<FakeOnDevice> onDevice = std::make_shared<FakeOnDevice>();
    ProgramServices services{{.settings = settingsStore,
                              .keychain = keyring,
                              .clipboard = clipboard,
                              .dataDirectory = folder.filePath("Wordwarden"),
                              .correctors = correctors,
                              .onDevice = onDevice,
                              .soundPlayers = [](const QString &) { return std::unique_ptr<SoundPlayer>(); }}};
    std::unique_ptr<AppShell> shell;
};

TEST_F(ProgramWindowsTest, TheEditorReadsTheStoredKeysThroughTheProgramsStore)
{
    storeKey(Provider::anthropic, QStringLiteral("sk-ant-1"));
    shell->settings().setAppLanguage(QStringLiteral("de"));
    launch();
    shell->showEditorWindow();

    MainViewModel &model = editor().model();
    EXPECT_TRUE(offers(model.availableModels(), Provider::anthropic));
    EXPECT_FALSE(offers(model.availableModels(), Provider::openai)) << "no key, no models of that provider";
    EXPECT_EQ(model.strings().openSettings, MainStrings(Localizer("de", {})).openSettings);
    EXPECT_EQ(editor().window()->windowTitle(), "Wordwarden");

    // Its settings and help buttons reach the shell's windows.
    model.onOpenHelp();
    model.onOpenSettings();
    EXPECT_NE(shell->helpWindowController(), nullptr);
    ASSERT_NE(shell->settingsWindowController(), nullptr);
    EXPECT_TRUE(settings().window()->isVisible());
}

TEST_F(ProgramWindowsTest, KeysSavedInTheSettingsReachTheEditorWhenItExists)
{
    launch();
    shell->showSettingsWindow();
    ProvidersViewModel &providers = settings().controller().providers();
    providers.setDraft(Provider::mistral, QStringLiteral("mistral-key"));
    providers.save(); // no editor yet: nothing to reload
    EXPECT_EQ(shell->editorWindowController(), nullptr);

    shell->showEditorWindow();
    EXPECT_TRUE(offers(editor().model().availableModels(), Provider::mistral)) << "a new editor reads the stored keys";
    providers.setDraft(Provider::openrouter, QStringLiteral("or-key"));
    providers.save();
    EXPECT_TRUE(offers(editor().model().availableModels(), Provider::openrouter)) << "reloaded while it is open";
}

// The shortcut and the editor run the program's one job: a correction by each lands in the one
// history that the settings window's Usage tab shows.
TEST_F(ProgramWindowsTest, ACorrectionByTheShortcutAndOneInTheEditorShowInOneHistory)
{
    storeKey(Provider::openai, QStringLiteral("sk-1"));
    launch();
    CoordinatorWorld shortcut;
    CoordinatorDependencies road = shortcut.coordinator->deps();
    road.job = services.job;
    road.settings = settingsStore;
    shortcut.coordinator = std::make_unique<HotkeyCoordinator>(std::move(road));
    correctors->thenAnswer(QStringLiteral("The cat sat."));
    shortcut.paste->answers.push_back(ReplaceOutcome::applied);
    runToCompletion(shortcut.coordinator->handleHotkey());
    ASSERT_EQ(shortcut.paste->calls.size(), 1u);

    shell->showEditorWindow();
    MainViewModel &model = editor().model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return offers(model.availableModels(), Provider::openai); }, 5'000));
    model.setInput(QStringLiteral("I has a apple."));
    correctors->thenAnswer(QStringLiteral("I have an apple."));
    runToCompletion(model.correct());
    ASSERT_TRUE(model.review());

    shell->showSettingsWindow();
    const std::vector<UsageEntry> &recent = settings().controller().usage().recent();
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_TRUE(recent[0].success && recent[1].success);
    EXPECT_EQ(correctors->calls().size(), 2u) << "one corrector factory for both";
    EXPECT_EQ(services.usage->load().size(), 2u);
}

// A key typed but not saved is asked about however the window is closed and on Quit; kept open, the
// draft is still there; saved from the Quit's question, the program quits once it is stored.
TEST_F(ProgramWindowsTest, AKeyDraftIsAskedAboutOnEveryCloseAndOnQuit)
{
    launch();
    shell->showSettingsWindow();
    QWidget *window = settings().window();
    QLineEdit *field = settings().controller().providersTab().keyField(Provider::mistral);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->isEnabled(); }, 5'000));
    QTest::keyClicks(field, QStringLiteral("mk-typed"));

    const std::pair<const char *, std::function<void()>> closings[] = {
        {"Escape", [&] { QTest::keyClick(window, Qt::Key_Escape); }},
        {"Ctrl+W", [&] { QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier); }},
        {"title bar", [&] { window->close(); }},
        {"Ctrl+Q", [&] { QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier); }},
        {"menu's Quit", [&] { shell->statusItemController()->onQuit(); }},
    };
    for (const auto &[name, close] : closings) {
        SCOPED_TRACE(name);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        std::vector<QString> asked;
        answerNextQuestion(QMessageBox::Cancel, asked);
        close();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], SettingsStrings(shell->localizer()).unsavedKeysQuestion);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(field->text(), QStringLiteral("mk-typed"));
        EXPECT_EQ(terminations, 0);
    }

    std::vector<QString> asked;
    answerNextQuestion(QMessageBox::Save, asked);
    shell->quit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminations == 1; }, 5'000));
    EXPECT_EQ(runToCompletion(KeychainStore(keyring).loadKeys()).at(Provider::mistral), QStringLiteral("mk-typed"));
    EXPECT_FALSE(window->isVisible());

    // Nothing left to ask: Quit quits at once.
    shell->showSettingsWindow();
    shell->quit();
    EXPECT_EQ(terminations, 2);
}

// Text the user typed in the editor and neither copied nor corrected is asked about before Quit
// (Ctrl+Q, the menu's) or a shortcut correction's Review would take it; Cancel keeps it.
TEST_F(ProgramWindowsTest, TheEditorsTypedTextIsAskedAboutBeforeQuitOrAReviewTakesIt)
{
    launch();
    shell->showEditorWindow();
    MainViewModel &model = editor().model();
    const MainStrings strings(shell->localizer());
    const QString typed = QStringLiteral("My own draft, not kept anywhere.");
    const CorrectionReview review = Review::make(QStringLiteral("Teh cat."), QStringLiteral("The cat."));
    QWidget *window = editor().window();
    model.setInput(typed);

    expectEachAsksFirst(window,
                        {{"Ctrl+Q", [&] { QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier); }, strings.unkeptTextQuit},
                         {"menu's Quit", [&] { shell->statusItemController()->onQuit(); }, strings.unkeptTextQuit},
                         {"the indicator's Review", [&] { shell->showEditorWindow(review, std::nullopt); }, strings.unkeptTextReview}},
                        [&] {
                            EXPECT_EQ(model.input(), typed);
                            EXPECT_FALSE(model.review());
                        });

    // Let go, the review takes its place; its text is another application's: Quit asks nothing.
    std::vector<QString> asked;
    answerNextQuestion(QMessageBox::Discard, asked);
    shell->showEditorWindow(review, std::nullopt);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(model.input(), review.original);
    EXPECT_TRUE(model.review());
    shell->quit();
    EXPECT_EQ(terminations, 1);

    // Typed again and cleared by the user: nothing to ask.
    model.setInput(typed);
    model.clear();
    shell->quit();
    EXPECT_EQ(terminations, 2);

    // Typed again, the user lets Quit take it.
    model.setInput(typed);
    asked.clear();
    answerNextQuestion(QMessageBox::Discard, asked);
    shell->quit();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(terminations, 3);
}

// The editor's own correction, with two edits rejected, lives only in its review until it is copied
// or replaces the text: Quit and a shortcut correction's Review ask first, and Cancel keeps the
// review with the user's choices.
TEST_F(ProgramWindowsTest, AReviewNobodyKeptIsAskedAboutBeforeQuitOrAnotherReviewTakesIt)
{
    storeKey(Provider::openai, QStringLiteral("sk-1"));
    launch();
    shell->showEditorWindow();
    MainViewModel &model = editor().model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return offers(model.availableModels(), Provider::openai); }, 5'000));
    const MainStrings strings(shell->localizer());
    model.setInput(QStringLiteral("Teh cat sat on teh mat adn it wsa hapy adn fre."));
    correctors->thenAnswer(QStringLiteral("The cat sat on the mat and it was happy and free."));
    runToCompletion(model.correct());
    ASSERT_TRUE(model.review());
    ASSERT_GE(model.review()->edits.size(), 4u);
    model.toggleEdit(model.review()->edits[1].id);
    model.toggleEdit(model.review()->edits[3].id);
    const CorrectionReview chosen = *model.review();
    QWidget *window = editor().window();

    const CorrectionReview other = Review::make(QStringLiteral("Teh dog."), QStringLiteral("The dog."));
    expectEachAsksFirst(window,
                        {{"Ctrl+Q", [&] { QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier); }, strings.unkeptCorrectionQuit},
                         {"menu's Quit", [&] { shell->statusItemController()->onQuit(); }, strings.unkeptCorrectionQuit},
                         {"the indicator's Review", [&] { shell->showEditorWindow(other, std::nullopt); }, strings.unkeptCorrectionReview}},
                        [&] {
                            ASSERT_TRUE(model.review());
                            EXPECT_EQ(model.review()->finalText(), chosen.finalText());
                        });

    // Copied, it is kept: Quit asks nothing. A choice changed after the copy is not.
    model.copyAccepted();
    shell->quit();
    EXPECT_EQ(terminations, 1);
    model.toggleEdit(model.review()->edits[1].id);
    std::vector<QString> asked;
    answerNextQuestion(QMessageBox::Cancel, asked);
    shell->quit();
    EXPECT_EQ(asked, std::vector<QString>{strings.unkeptCorrectionQuit});
    EXPECT_EQ(terminations, 1);

    // In place of the text, it is kept too.
    model.replaceInput();
    shell->quit();
    EXPECT_EQ(terminations, 2);
    // The copy's mark ends on its own, before the model does.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.isCopied(); }, 10'000));
}

TEST_F(ProgramWindowsTest, TheSettingsWindowGetsTheProgramsUpdaterAndTheShortcutRecorder)
{
    launch();
    shell->showSettingsWindow();
    EXPECT_EQ(made.recorderPackage, shortcuts) << "the recorder records into the program's one package";
    EXPECT_THAT(made.recorderTexts, ElementsAre(MainStrings(Localizer("en", {})).openSettings));

    QPushButton *checkNow = nullptr;
    const QString checkNowText = UpdateStrings(shell->localizer()).checkNow;
    for (QPushButton *button : settings().window()->findChildren<QPushButton *>()) {
        if (button->text() == checkNowText)
            checkNow = button;
    }
    ASSERT_NE(checkNow, nullptr);
    EXPECT_TRUE(checkNow->isEnabled()) << "the updater was started at launch";
    checkNow->click();
    EXPECT_EQ(updates.checkRequests, 1) << "the same updater as the tray's Check for Updates";

    ASSERT_EQ(made.savePanelTypeNames.size(), 1u);
    shell->settings().setAppLanguage(QStringLiteral("tr"));
    EXPECT_EQ(made.savePanelTypeNames[0](), SettingsStrings(Localizer("tr", {})).csvFileType)
        << "the save dialog names the file type in the language of the moment";
}

TEST_F(ProgramWindowsTest, TheHelpWindowShowsTheStoredShortcut)
{
    launch();
    shell->showHelpWindow();
    EXPECT_EQ(help().model().shortcut(), shortcuts->displayText(*correctSelectionShortcut().defaultShortcut));
    EXPECT_EQ(help().window()->windowTitle(), HelpStrings(shell->localizer()).title);

    help().window()->hide();
    shortcuts->setShortcut(correctSelectionShortcut(), std::nullopt);
    shell->showHelpWindow();
    EXPECT_EQ(help().model().shortcut(), HelpStrings(shell->localizer()).shortcutNotSet) << "read again at each showing";
    EXPECT_TRUE(help().window()->isVisible());
}

struct SetupCase {
    const char *name;
    bool trusted;
    bool keyStored;
    bool dismissed;
    bool completed;
    bool shown;
    bool completedAfter;
};

class SetupDecision : public ProgramWindowsTest, public testing::WithParamInterface<SetupCase> {};

TEST_P(SetupDecision, ShowsTheSetupWindowOnlyWhenSomethingIsMissing)
{
    const SetupCase &c = GetParam();
    trust->trusted = c.trusted;
    if (c.keyStored)
        storeKey(Provider::openai, QStringLiteral("sk-1"));
    shell->settings().setSetupDismissed(c.dismissed);
    shell->settings().setSetupCompleted(c.completed);

    shell->launch();
    EXPECT_EQ(made.accessibilityTrusts, 0) << "the check runs after launch has returned";
    QCoreApplication::processEvents();

    ASSERT_EQ(setup() != nullptr, c.shown);
    EXPECT_EQ(shell->settings().setupCompleted(), c.completedAfter);
    EXPECT_EQ(made.accessibilityTrusts, 1) << "one trust for the check and the window";
    if (!c.shown)
        return;
    EXPECT_TRUE(setup()->window()->isVisible());
    EXPECT_EQ(setup()->window()->windowTitle(), SetupStrings(shell->localizer()).windowTitle);
    EXPECT_EQ(setup()->model().accessibilityGranted(), c.trusted);
    EXPECT_EQ(setup()->model().keyPresent(), c.keyStored);
    EXPECT_EQ(setup()->model().isPolling(), !c.trusted) << "the trust is polled until granted";
}

INSTANTIATE_TEST_SUITE_P(
    ProgramWindows, SetupDecision,
    testing::Values(SetupCase{"TrustedWithKey", true, true, false, false, false, true},
                    SetupCase{"TrustedWithoutKey", true, false, false, false, true, false},
                    SetupCase{"TrustedAlreadyCompleted", true, false, false, true, false, true},
                    SetupCase{"NotTrustedWithKey", false, true, false, true, true, true},
                    SetupCase{"NotTrustedWithoutKey", false, false, false, false, true, false},
                    SetupCase{"Dismissed", false, false, true, false, false, false}),
    [](const testing::TestParamInfo<SetupCase> &info) { return std::string(info.param.name); });

TEST_F(ProgramWindowsTest, AKeySavedInSetupReachesTheEditorAndTheFooterHidesTheWindow)
{
    trust->trusted = false;
    launch();
    shell->showEditorWindow();
    ASSERT_NE(setup(), nullptr);
    SetupViewModel &model = setup()->model();
    model.setProvider(Provider::anthropic);
    model.setKeyDraft(QStringLiteral("sk-ant-2"));
    model.saveKey();
    EXPECT_TRUE(offers(editor().model().availableModels(), Provider::anthropic));

    model.finish();
    EXPECT_FALSE(setup()->window()->isVisible());
    EXPECT_FALSE(model.isPolling());
    EXPECT_TRUE(shell->settings().setupDismissed());
}

// Setup and the settings window show one model on this computer: switched on in setup, it is on in
// the settings window opened before; with its address changed in the settings, setup names that one.
TEST_F(ProgramWindowsTest, SetupAndTheSettingsWindowShowOneModelOnThisComputer)
{
    trust->trusted = false;
    launch();
    ASSERT_NE(setup(), nullptr);
    SetupViewModel &model = setup()->model();
    shell->showSettingsWindow();
    settings().window()->close(); // as Ctrl+W does
    ASSERT_FALSE(settings().window()->isVisible());

    onDevice->current = OnDeviceStatus::unavailable(OnDeviceUnavailableReason::notEnabled);
    runToCompletion(model.useLocalModel());
    ASSERT_EQ(model.localModelProblem(), OnDeviceUnavailableReason::notEnabled);
    settings().controller().providers().setLocalModelAddress(QStringLiteral("http://127.0.0.1:8080/v1"));
    QCoreApplication::processEvents();
    EXPECT_EQ(model.localModelAddress(), QStringLiteral("http://127.0.0.1:8080/v1"));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (const QLabel *label : setup()->window()->findChildren<QLabel *>())
            if (label->isVisible() && label->text().contains(QStringLiteral("http://127.0.0.1:8080/v1")))
                return true;
        return false;
    }));

    onDevice->current = OnDeviceStatus::available();
    runToCompletion(model.useLocalModel());
    ASSERT_TRUE(shell->settings().onDeviceEnabled());
    shell->showSettingsWindow();
    QCoreApplication::processEvents();
    EXPECT_TRUE(settings().controller().providersTab().onDeviceToggle()->isChecked());
    EXPECT_TRUE(offers(settings().controller().providers().availableModels(), Provider::apple));
}

// Keys of another provider than the stored default model's, wherever they were saved: the catalog's
// default model of that provider is stored, and every window shows it.
TEST_F(ProgramWindowsTest, TheStoredModelFollowsKeysSavedInSetupOrTheSettingsOrFoundAtStart)
{
    ASSERT_EQ(shell->settings().model(), Models::defaultModelId);
    trust->trusted = false;
    launch();
    ASSERT_NE(setup(), nullptr);
    SetupViewModel &model = setup()->model();
    model.setProvider(Provider::anthropic);
    model.setKeyDraft(QStringLiteral("sk-ant-2"));
    runToCompletion(model.saveKey());
    EXPECT_EQ(shell->settings().model(), "claude-haiku-5-5") << "saved in setup";

    shell->showSettingsWindow();
    ProvidersViewModel &providers = settings().controller().providers();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !providers.isBusy(); }, 5'000));
    const auto pickerShows = [&] { return settings().controller().correctionTab().modelPicker()->currentData().toString(); };
    EXPECT_EQ(pickerShows(), "claude-haiku-5-5");
    providers.setDraft(Provider::anthropic, QString());
    providers.setDraft(Provider::mistral, QStringLiteral("mk-1"));
    runToCompletion(providers.save());
    EXPECT_EQ(shell->settings().model(), "ministral-3b-2512") << "saved in the settings";
    EXPECT_EQ(pickerShows(), "ministral-3b-2512");

    shell->showEditorWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor().model().availableModels().empty(); }, 5'000));
    EXPECT_EQ(editor().model().modelId(), "ministral-3b-2512") << "the editor shows the stored model";

    // A key found in the keyring at start, the stored model another provider's.
    storeKey(Provider::mistral, QString());
    storeKey(Provider::openrouter, QStringLiteral("or-1"));
    shell->showEditorWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor().model().modelId() == "openrouter/free"; }, 5'000));
    EXPECT_EQ(shell->settings().model(), "openrouter/free");
}

TEST_F(ProgramWindowsTest, ALanguageChangeReachesEveryBuiltWindowButTheEditorsTitle)
{
    trust->trusted = false;
    launch();
    shell->showEditorWindow();
    shell->showSettingsWindow();
    shell->showHelpWindow();
    ASSERT_NE(setup(), nullptr);
    shortcuts->setShortcut(correctSelectionShortcut(), std::nullopt);

    shell->settings().setAppLanguage(QStringLiteral("de"));
    const Localizer german("de", {});
    EXPECT_EQ(editor().model().strings().openSettings, MainStrings(german).openSettings);
    EXPECT_EQ(editor().window()->windowTitle(), "Wordwarden");
    EXPECT_EQ(settings().window()->windowTitle(), SettingsStrings(german).windowTitle);
    EXPECT_EQ(settings().controller().providers().strings().windowTitle, SettingsStrings(german).windowTitle);
    EXPECT_EQ(made.recorderTexts.back(), MainStrings(german).openSettings) << "the recorder is restrung";
    EXPECT_EQ(help().window()->windowTitle(), HelpStrings(german).title);
    EXPECT_EQ(help().model().shortcut(), HelpStrings(german).shortcutNotSet);
    EXPECT_EQ(setup()->window()->windowTitle(), SetupStrings(german).windowTitle);
    EXPECT_EQ(setup()->model().strings().windowTitle, SetupStrings(german).windowTitle);
}

} // namespace
