// The window and its owner: resizable down to its size, hidden rather than closed, fresh data on each show, and a
// language change reaching every tab at once.
#include "app/settings/view/CorrectionTab.h"
#include "app/settings/view/ProvidersTab.h"
#include "app/settings/view/SettingsWindow.h"
#include "core/async/RunToCompletion.h"
#include "core/correction/Correction.h"
#include "core/correction/Models.h"
#include "tests/settings/view/SettingsWindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

// The window is built together with its controller but stays hidden until show(). A close() that
// returns false was refused by the window, which hides itself instead, so the same object comes
// back on the next show with its state.
TEST(SettingsWindow, ResizableNeverBelowItsSizeAndClosingOnlyHides)
{
    SettingsWindowFixture f;
    SettingsWindow &window = f.controller->window();
    EXPECT_FALSE(window.isVisible()); // built, not shown
    f.controller->show();
    EXPECT_EQ(window.minimumSize(), SettingsWindow::contentSize);
    EXPECT_GE(window.height(), SettingsWindow::contentSize.height());
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    // 300 x 200 lies below contentSize, so the request is raised to the minimum in both
    // directions. 900 x 800 lies above it and is taken as asked.
    window.resize(300, 200);
    EXPECT_EQ(window.size(), SettingsWindow::contentSize) << "never smaller";
    window.resize(900, 800);
    EXPECT_EQ(window.size(), QSize(900, 800));
    // Index 3 is not the tab that a new window starts on, so finding it again after close() and
    // show() proves that the window was kept and its tab not reset.
    window.tabs()->setCurrentIndex(3);
    EXPECT_FALSE(window.close());
    EXPECT_FALSE(window.isVisible());
    f.controller->show();
    EXPECT_EQ(window.tabs()->currentIndex(), 3);
}

// A show of a visible window must leave drafts alone, while the first show after a close fills the
// fields from the store again. The same typed key goes through both cases here.
TEST(SettingsWindow, DraftsSurviveAShowWhileVisibleButNotAfterClosing)
{
    SettingsWindowFixture f;
    runToCompletion(f.keys->saveKeys({{Provider::openai, QStringLiteral("sk-stored")}}));
    f.controller->show();
    ProvidersTab &tab = f.controller->providersTab();
    EXPECT_EQ(tab.keyField(Provider::openai)->text(), QStringLiteral("sk-stored"));
    // Key clicks insert into the text already there. Without clearing first, the field would hold
    // the stored key and the typed one run together.
    tab.keyField(Provider::openai)->clear();
    QTest::keyClicks(tab.keyField(Provider::openai), QStringLiteral("sk-typed"));

    f.controller->show();
    EXPECT_EQ(tab.keyField(Provider::openai)->text(), QStringLiteral("sk-typed"));
    // The answer has to be arranged before close(), because the question is put while that call
    // runs.
    f.answerNextQuestion(QMessageBox::Discard);
    f.controller->window().close();
    f.controller->show();
    EXPECT_EQ(tab.keyField(Provider::openai)->text(), QStringLiteral("sk-stored"));
}

// A key typed (and perhaps tested) but not saved is not lost silently when the window closes.
TEST(SettingsWindow, ClosingWithUnsavedKeysAsksWhetherToSaveThem)
{
    // One answer of the user and what must hold afterwards: whether the window is hidden, which
    // key the store has and which text the field shows.
    struct Case {
        const char *name;
        QMessageBox::StandardButton answer;
        bool hidden;
        QString stored;
        QString field;
    };
    const Case cases[] = {
        {"save", QMessageBox::Save, true, QStringLiteral("sk-typed"), QStringLiteral("sk-typed")},
        {"discard", QMessageBox::Discard, true, QStringLiteral("sk-stored"), QStringLiteral("sk-stored")},
        {"cancel", QMessageBox::Cancel, false, QStringLiteral("sk-stored"), QStringLiteral("sk-typed")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a fixture of its own, so the stored key, the drafts and the list of
        // questions asked start afresh.
        SettingsWindowFixture f;
        runToCompletion(f.keys->saveKeys({{Provider::openai, QStringLiteral("sk-stored")}}));
        f.controller->show();
        // Start on the General tab, so that the check of currentWidget() below can only pass if
        // closing brought the Providers tab forward.
        f.controller->window().tabs()->setCurrentIndex(0);
        ProvidersTab &tab = f.controller->providersTab();
        tab.keyField(Provider::openai)->clear();
        QTest::keyClicks(tab.keyField(Provider::openai), QStringLiteral("sk-typed"));

        f.answerNextQuestion(c.answer);
        f.controller->window().close();
        ASSERT_EQ(f.asked.size(), 1u);
        EXPECT_EQ(f.asked[0], f.controller->providers().strings().unsavedKeysQuestion);
        EXPECT_EQ(f.controller->window().tabs()->currentWidget(), &tab) << "the drafts are shown with the question";
        // Saving may end after close() has returned, so the hidden state is waited for. In the
        // cancel case the condition holds at the first look, as isHidden() and c.hidden are both
        // false.
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.controller->window().isHidden() == c.hidden; }, 5'000));
        // Store and field are checked apart because only together do they tell the answers from
        // each other: discard and cancel both leave sk-stored in the store, but after cancel the
        // field still shows sk-typed.
        EXPECT_EQ(runToCompletion(f.keys->loadKeys()).at(Provider::openai), c.stored);
        EXPECT_EQ(tab.keyField(Provider::openai)->text(), c.field);
    }

    // Nothing typed: no question.
    SettingsWindowFixture f;
    f.controller->show();
    f.controller->window().close();
    EXPECT_TRUE(f.asked.empty());
    EXPECT_TRUE(f.controller->window().isHidden());
}

// The closing question names what was typed and not saved, and Save keeps all of it.
TEST(SettingsWindow, TheClosingQuestionNamesWhatWasTypedAndNotSaved)
{
    struct Case {
        const char *name;
        bool key;
        bool address;
        // A pointer to a member names the expected text without needing a strings object yet. It
        // is resolved further down with strings.*c.question, against the strings of the case's own
        // controller.
        QString SettingsStrings::*question;
    };
    const Case cases[] = {
        {"a key", true, false, &SettingsStrings::unsavedKeysQuestion},
        {"the address", false, true, &SettingsStrings::unsavedAddressQuestion},
        {"both", true, true, &SettingsStrings::unsavedKeysAndAddressQuestion},
    };
    const QString typedAddress = QStringLiteral("http://127.0.0.1:8080/v1");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsWindowFixture f;
        // Read before anything is typed: when only a key was typed, saving must leave exactly this
        // address in the store.
        const QString storedAddress = f.settings.store->localModelAddress();
        f.controller->show();
        ProvidersTab &tab = f.controller->providersTab();
        if (c.key)
            QTest::keyClicks(tab.keyField(Provider::openai), QStringLiteral("sk-typed"));
        if (c.address) {
            // The field may already show the stored address. With all of it selected, the first
            // key click replaces it instead of adding to it.
            tab.localModelAddressField()->selectAll();
            QTest::keyClicks(tab.localModelAddressField(), typedAddress);
        }
        f.answerNextQuestion(QMessageBox::Save);
        f.controller->window().close();
        const SettingsStrings &strings = f.controller->providers().strings();
        // Comparing the whole list checks the number of questions as well as the wording: with
        // both drafts there is still one question, not one for each.
        ASSERT_EQ(f.asked, std::vector<QString>{strings.*c.question});
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.controller->window().isHidden(); }, 5'000));
        // When no key was typed an empty string is expected, so loadKeys() has to give an entry
        // for the provider even if nothing was saved for it. Otherwise at() would throw.
        EXPECT_EQ(runToCompletion(f.keys->loadKeys()).at(Provider::openai), c.key ? QStringLiteral("sk-typed") : QString());
        EXPECT_EQ(f.settings.store->localModelAddress(), c.address ? typedAddress : storedAddress);
    }
}

// Return at the closing question keeps a typed key only when no test of it failed.
TEST(SettingsWindow, TheClosingQuestionNeverSavesAKeyThatFailedItsTestByDefault)
{
    // The failure is the kind of error the key's test ends with, and saved tells whether Return at
    // the closing question puts the key into the store.
    struct Case {
        const char *name;
        std::optional<RetryKind> failure; // none: not tested
        bool saved;
    };
    const Case cases[] = {
        {"untested", std::nullopt, true},
        {"rejected", RetryKind::authentication, false},
        {"failed otherwise", RetryKind::transient, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsWindowFixture f;
        f.controller->show();
        ProvidersTab &tab = f.controller->providersTab();
        QTest::keyClicks(tab.keyField(Provider::openai), QStringLiteral("sk-typed"));
        if (c.failure) {
            tab.testButton(Provider::openai)->click();
            // The request is made some time after the click. The ASSERT leaves the test on a
            // timeout, before made[0] is read from an empty list.
            ASSERT_TRUE(QTest::qWaitFor([&] { return f.made.size() == 1; }, 5'000));
            f.made[0]->fail(std::make_exception_ptr(CorrectionError(QStringLiteral("refused"), *c.failure)));
            // The tab has to have taken in the failure before the window closes, or the question
            // would be asked while the key still counts as untested.
            QTRY_VERIFY(tab.statusShown(Provider::openai));
        }
        // Return presses whichever button is the default, so this checks the choice of the default
        // button and not the effect of a given answer.
        f.answerNextQuestionWithReturn();
        f.controller->window().close();
        ASSERT_EQ(f.asked, std::vector<QString>{f.controller->providers().strings().unsavedKeysQuestion});
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.controller->window().isHidden(); }, 5'000));
        // The window hides in all three cases, so only the store shows whether Return meant saving
        // or discarding.
        EXPECT_EQ(runToCompletion(f.keys->loadKeys()).at(Provider::openai), c.saved ? QStringLiteral("sk-typed") : QString());
    }
}

// The keyring behind its unlock prompt: the window is there at once and its key fields wait for the keys.
TEST(SettingsWindow, KeyFieldsWaitForTheKeyringAndFillWhenItAnswers)
{
    SettingsWindowFixture f;
    runToCompletion(f.keys->saveKeys({{Provider::openai, QStringLiteral("sk-stored")}}));
    // From here on the store keeps its answers back until release(). The save above is run to its
    // end first, so only the reading of the keys is held up.
    f.secrets->held = true;
    f.controller->show();
    ProvidersTab &tab = f.controller->providersTab();
    EXPECT_TRUE(f.controller->window().isVisible());
    EXPECT_FALSE(tab.keyField(Provider::openai)->isEnabled());
    // The fields are still empty at this point and do not show what is stored, so saving has to
    // wait for the keys as well.
    EXPECT_FALSE(tab.saveButton()->isEnabled());

    f.secrets->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab.keyField(Provider::openai)->isEnabled(); }, 5'000));
    EXPECT_EQ(tab.keyField(Provider::openai)->text(), QStringLiteral("sk-stored"));
}

// A failed save keeps the window open with its message, so the key is not lost either.
TEST(SettingsWindow, SavingFromTheQuestionThatFailsKeepsTheWindowOpen)
{
    SettingsWindowFixture f;
    f.controller->show();
    ProvidersTab &tab = f.controller->providersTab();
    QTest::keyClicks(tab.keyField(Provider::mistral), QStringLiteral("mk-1"));
    // Set after the window has shown and the key was typed, so the keys were read without trouble
    // and only the save meets the error.
    f.secrets->failure = -25308;
    f.answerNextQuestion(QMessageBox::Save);
    f.controller->window().close();
    // Gives the save a chance to report back before the checks. A window that was going to hide
    // after all would do so here.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.controller->window().isVisible());
    EXPECT_EQ(tab.footerMessage()->text(), f.controller->providers().strings().saveFailed);
    EXPECT_EQ(tab.keyField(Provider::mistral)->text(), QStringLiteral("mk-1"));
}

// The window stays visible between the two shows. Unlike key drafts, which such a show leaves
// alone, the history and the login state are read anew.
TEST(SettingsWindow, EveryShowReReadsHistoryAndLoginState)
{
    SettingsWindowFixture f;
    f.controller->show();
    // Counted after the first show, so a higher number later can only come from the second one.
    const int loads = f.history->loads;
    // Changes the system's side only. Neither the tab nor the stored setting has been told, and
    // the next show has to bring both in line with it.
    f.launch->enabled = true;
    // A message left from an earlier attempt. The next show must clear it, since it reads the real
    // state again.
    f.controller->general().setLaunchError(QStringLiteral("old"));
    f.controller->show();
    EXPECT_GT(f.history->loads, loads);
    EXPECT_TRUE(f.controller->general().launchAtLogin());
    EXPECT_TRUE(f.settings.store->launchAtLogin());
    EXPECT_FALSE(f.controller->general().launchError());
}

// Setup switches the model on this computer on while the window is closed (it was opened before):
// shown again, the window says so, and the Correction tab offers the model.
TEST(SettingsWindow, ShowsTheModelOnThisComputerAsStoredEachTimeItShows)
{
    SettingsWindowFixture f;
    // The model is available and listed from the start, so only the stored switch decides whether
    // the tabs offer it.
    f.onDevice->current = OnDeviceStatus::available();
    f.onDevice->listed = {QStringLiteral("gemma3:4b")};
    f.controller->show();
    ProvidersTab &providers = f.controller->providersTab();
    CorrectionTab &correction = f.controller->correctionTab();
    EXPECT_FALSE(providers.onDeviceToggle()->isChecked());
    f.controller->window().close();

    // What setup writes when it switches the model on.
    f.settings.store->setOnDeviceEnabled(true);
    f.settings.store->setModel(Models::onDeviceModel().id);
    f.controller->show();
    QApplication::processEvents();
    EXPECT_TRUE(providers.onDeviceToggle()->isChecked());
    // isVisible() is true only if every parent is visible too. The Correction tab therefore has to
    // be the current one, or the two checks that follow would say nothing about its own choice.
    f.controller->window().tabs()->setCurrentWidget(&correction);
    EXPECT_FALSE(correction.noModelsText()->isVisible());
    ASSERT_TRUE(correction.modelPicker()->isVisible());
    EXPECT_EQ(correction.modelPicker()->currentData().toString(), Models::onDeviceModel().id);

    // Switched off elsewhere while the window shows: it follows at once.
    f.settings.store->setOnDeviceEnabled(false);
    // No show() and no event loop runs between the setter and this check, so the tab has to react
    // within the setter's call.
    EXPECT_TRUE(correction.noModelsText()->isVisible());
    f.controller->window().tabs()->setCurrentWidget(&providers);
    EXPECT_FALSE(providers.onDeviceToggle()->isChecked());
}

TEST(SettingsWindow, LanguageChangeReachesTitleTabsAndModels)
{
    SettingsWindowFixture f;
    f.controller->show();
    const SettingsStrings german = stringsIn(QStringLiteral("de"));
    f.controller->apply(german);
    SettingsWindow &window = f.controller->window();
    EXPECT_EQ(window.windowTitle(), german.windowTitle);
    // The labels stand in the order of the tabs, so the loop checks the order of the five tabs
    // along with their texts.
    const QString labels[] = {german.tabGeneral, german.tabProviders, german.tabCorrection, german.tabSound, german.tabUsage};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(window.tabs()->tabText(i), labels[i]);
    // The button shows that existing widgets get new labels. The two models below show that texts
    // handed out later, such as an error message, are in the new language too.
    EXPECT_EQ(f.controller->providersTab().saveButton()->text(), german.saveKeys);
    EXPECT_EQ(f.controller->usage().strings().exportCSV, german.exportCSV);
    EXPECT_EQ(f.controller->general().strings().launchAtLoginFailed, german.launchAtLoginFailed);
}

} // namespace

// A correction recorded while the window shows (the shortcut's, the editor's) reaches the Usage tab
// without closing it; a message on the tab stays.
TEST(SettingsWindow, TheUsageTabFollowsTheHistoryWhileTheWindowShows)
{
    SettingsWindowFixture f;
    f.controller->show();
    EXPECT_EQ(f.controller->usage().stats().totalRequests, 0);

    UsageEntry entry;
    entry.timestamp = kUsageNow - 1000;
    entry.model = QStringLiteral("gpt-5.4-mini");
    entry.success = true;
    // The entry has to be in the history before the file appears, because the file's appearance is
    // what makes the tab read the history again.
    f.history->entries = {entry};
    QFile written(f.usageFolder.filePath(QStringLiteral("usage-history.json")));
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    // The file stays empty. It only serves as the sign that something was recorded, while the
    // entries come from the fake history.
    written.close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.controller->usage().stats().totalRequests == 1; }, 5'000));
    EXPECT_EQ(f.controller->usage().recent().size(), 1u);
}
