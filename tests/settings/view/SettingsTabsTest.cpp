// The five tabs as the user meets them: enabled states and texts that follow their models.
#include "app/services/settings/LocalModelAddress.h"
#include "app/settings/view/CorrectionTab.h"
#include "app/settings/view/GeneralTab.h"
#include "app/settings/view/ProvidersTab.h"
#include "app/settings/view/SettingsWindow.h"
#include "app/settings/view/SoundTab.h"
#include "app/settings/view/UpdateSettingsSection.h"
#include "app/settings/view/UsageTab.h"
#include "app/textedit/ExactTextEdit.h"
#include "core/async/RunToCompletion.h"
#include "core/correction/Correction.h"
#include "core/correction/Models.h"
#include "core/storage/RegularFile.h"
#include "tests/settings/view/SettingsWindowFixture.h"
#include "tests/support/fixtures/WidgetChecks.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>

using namespace ww;
using namespace ww::test;

namespace {

template <typename T>
T *findByText(QWidget &root, const QString &text)
{
    for (T *widget : root.findChildren<T *>()) {
        if (widget->text() == text)
            return widget;
    }
    return nullptr;
}

void showTab(SettingsWindowFixture &f, int index)
{
    f.controller->show();
    f.controller->window().tabs()->setCurrentIndex(index);
    QApplication::processEvents();
}

TEST(ProvidersTab, TypingClearsTheStatusAndEnablesSaving)
{
    SettingsWindowFixture f;
    showTab(f, 1);
    ProvidersTab &tab = f.controller->providersTab();
    EXPECT_FALSE(tab.saveButton()->isEnabled());
    EXPECT_FALSE(tab.revertButton()->isEnabled());
    EXPECT_EQ(tab.keyField(Provider::openai)->echoMode(), QLineEdit::Password);

    tab.testButton(Provider::openai)->click(); // blank: answers with the key-required text
    QTRY_VERIFY(tab.statusShown(Provider::openai));
    EXPECT_EQ(tab.statusLine(Provider::openai)->text(), f.controller->providers().strings().keyRequired);

    QTest::keyClicks(tab.keyField(Provider::openai), QStringLiteral("s"));
    EXPECT_FALSE(tab.statusShown(Provider::openai));
    EXPECT_TRUE(tab.saveButton()->isEnabled());
    EXPECT_TRUE(tab.revertButton()->isEnabled());
}

TEST(ProvidersTab, RunningTestDisablesOnlyItsOwnButton)
{
    SettingsWindowFixture f;
    showTab(f, 1);
    ProvidersTab &tab = f.controller->providersTab();
    const SettingsStrings &strings = f.controller->providers().strings();
    QTest::keyClicks(tab.keyField(Provider::mistral), QStringLiteral("sk-m"));
    tab.testButton(Provider::mistral)->click();
    QTRY_COMPARE(tab.testButton(Provider::mistral)->text(), strings.testing);
    EXPECT_FALSE(tab.testButton(Provider::mistral)->isEnabled());
    EXPECT_TRUE(tab.testButton(Provider::openai)->isEnabled());
    ASSERT_EQ(f.made.size(), 1u);
    f.made[0]->answer({QStringLiteral("ok"), 1, 1});
    QTRY_VERIFY(tab.statusShown(Provider::mistral));
    EXPECT_EQ(tab.statusLine(Provider::mistral)->text(), strings.testPassed);
    EXPECT_EQ(tab.testButton(Provider::mistral)->text(), strings.testKey);
    EXPECT_TRUE(tab.testButton(Provider::mistral)->isEnabled());
}

TEST(ProvidersTab, ReturnSavesOnlyWhileThereIsSomethingToSave)
{
    SettingsWindowFixture f;
    showTab(f, 1);
    ProvidersTab &tab = f.controller->providersTab();
    QLineEdit *field = tab.keyField(Provider::anthropic);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(f.secrets->writes, 0);

    QTest::keyClicks(field, QStringLiteral("sk-ant"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(f.secrets->writes, 1);
    EXPECT_EQ(tab.footerMessage()->text(), f.controller->providers().strings().keysSaved);
    EXPECT_FALSE(tab.saveButton()->isEnabled());
    EXPECT_EQ(f.keysChanged, 1);
}

// Return on a focused Test button tests that key, never the window's Save; once the test ended the
// focus is back on the button, not on the next control (the key page's link).
TEST(ProvidersTab, ReturnOnTheTestButtonTestsAndTheFocusStaysThere)
{
    SettingsWindowFixture f;
    showTab(f, 1);
    f.controller->window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.controller->window()));
    ProvidersTab &tab = f.controller->providersTab();
    const SettingsStrings &strings = f.controller->providers().strings();
    QTest::keyClicks(tab.keyField(Provider::mistral), QStringLiteral("sk-m"));
    QPushButton *test = tab.testButton(Provider::mistral);
    test->setFocus(Qt::TabFocusReason);
    QTest::keyClick(test, Qt::Key_Return);
    QTRY_COMPARE(test->text(), strings.testing);
    EXPECT_EQ(f.secrets->writes, 0) << "Return on Test saves nothing";
    EXPECT_NE(tab.footerMessage()->text(), strings.keysSaved);
    ASSERT_EQ(f.made.size(), 1u);
    f.made[0]->answer({QStringLiteral("ok"), 1, 1});
    QTRY_VERIFY(tab.statusShown(Provider::mistral));
    EXPECT_EQ(QApplication::focusWidget(), test);
}

// Saving a key the provider refused at its last test asks first, and Return discards it; a key that
// failed its test for another reason is saved as an untested one is.
TEST(ProvidersTab, SavingAKeyTheProviderRejectedAsksFirstWithDiscardTheDefault)
{
    enum class Answer { none, returnKey, save, discard, cancel };
    struct Case {
        const char *name;
        RetryKind failure;
        Answer answer;
        QString stored; // the OpenAI key afterwards
        QString field;
    };
    const Case cases[] = {
        {"Return", RetryKind::authentication, Answer::returnKey, QString(), QString()},
        {"Discard", RetryKind::authentication, Answer::discard, QString(), QString()},
        {"Save", RetryKind::authentication, Answer::save, QStringLiteral("sk-bad"), QStringLiteral("sk-bad")},
        {"Cancel", RetryKind::authentication, Answer::cancel, QString(), QStringLiteral("sk-bad")},
        {"a test that failed otherwise", RetryKind::transient, Answer::none, QStringLiteral("sk-bad"), QStringLiteral("sk-bad")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsWindowFixture f;
        showTab(f, 1);
        ProvidersTab &tab = f.controller->providersTab();
        const SettingsStrings &strings = f.controller->providers().strings();
        QTest::keyClicks(tab.keyField(Provider::openai), QStringLiteral("sk-bad"));
        tab.testButton(Provider::openai)->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.made.size() == 1; }, 5'000));
        f.made[0]->fail(std::make_exception_ptr(CorrectionError(QStringLiteral("refused"), c.failure)));
        QTRY_VERIFY(tab.statusShown(Provider::openai));
        // Another key typed meanwhile is saved whatever becomes of the rejected one.
        QTest::keyClicks(tab.keyField(Provider::mistral), QStringLiteral("mk-1"));

        switch (c.answer) {
        case Answer::none:
            break;
        case Answer::returnKey:
            f.answerNextQuestionWithReturn();
            break;
        case Answer::save:
            f.answerNextQuestion(QMessageBox::Save);
            break;
        case Answer::discard:
            f.answerNextQuestion(QMessageBox::Discard);
            break;
        case Answer::cancel:
            f.answerNextQuestion(QMessageBox::Cancel);
            break;
        }
        tab.saveButton()->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(f.asked, c.answer == Answer::none ? std::vector<QString>{} : std::vector<QString>{strings.rejectedKeyQuestion});
        const APIKeys stored = runToCompletion(f.keys->loadKeys());
        EXPECT_EQ(stored.at(Provider::openai), c.stored);
        EXPECT_EQ(stored.at(Provider::mistral), c.answer == Answer::cancel ? QString() : QStringLiteral("mk-1"));
        EXPECT_EQ(tab.keyField(Provider::openai)->text(), c.field);
    }
}

TEST(ProvidersTab, FailedSaveLeavesTheErrorAndSaveEnabled)
{
    SettingsWindowFixture f;
    showTab(f, 1);
    ProvidersTab &tab = f.controller->providersTab();
    f.secrets->failure = -25308;
    QTest::keyClicks(tab.keyField(Provider::openai), QStringLiteral("sk-1"));
    tab.saveButton()->click();
    EXPECT_EQ(tab.footerMessage()->text(), f.controller->providers().strings().saveFailed);
    EXPECT_TRUE(tab.saveButton()->isEnabled());
    EXPECT_EQ(tab.keyField(Provider::openai)->text(), QStringLiteral("sk-1"));
}

// While switched on, the switch stays beside the reason, so that a server gone can be switched off.
TEST(ProvidersTab, UnavailableOnDeviceModelShowsTheReasonAndKeepsTheSwitchWhileOn)
{
    SettingsWindowFixture f;
    f.controller->providers().setOnDeviceEnabled(true);
    showTab(f, 1);
    ProvidersTab &tab = f.controller->providersTab();
    const SettingsStrings &strings = f.controller->providers().strings();
    QCheckBox *toggle = findByText<QCheckBox>(tab, strings.onDeviceToggle);
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->isVisible());
    EXPECT_TRUE(toggle->isChecked());
    QLabel *reason = findByText<QLabel>(
        tab, strings.onDeviceUnavailable(OnDeviceUnavailableReason::deviceNotEligible,
                                         f.controller->providers().localModelAddress()));
    ASSERT_TRUE(reason);
    EXPECT_TRUE(reason->isVisible());

    toggle->click();
    EXPECT_FALSE(f.settings.store->onDeviceEnabled());
    EXPECT_FALSE(toggle->isVisible()); // nothing to switch on while no server serves
    EXPECT_TRUE(reason->isVisible());

    f.onDevice->current = OnDeviceStatus::available();
    f.controller->show(); // already visible: the availability is read again
    EXPECT_TRUE(toggle->isVisible());
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(reason->isVisible());
}

TEST(ProvidersTab, ServerAddressFieldSaysWhenTheTextLeavesTheComputer)
{
    SettingsWindowFixture f;
    f.onDevice->current = OnDeviceStatus::available();
    f.onDevice->listed = {QStringLiteral("gemma3:4b"), QStringLiteral("qwen3:8b")};
    showTab(f, 1);
    ProvidersTab &tab = f.controller->providersTab();
    QLineEdit *address = tab.localModelAddressField();
    EXPECT_EQ(address->text(), QStringLiteral("http://127.0.0.1:11434/v1"));
    EXPECT_FALSE(tab.notLoopbackNote()->isVisible());
    ASSERT_TRUE(tab.localModelPicker()->isVisible());
    EXPECT_EQ(tab.localModelPicker()->count(), 2);
    EXPECT_EQ(tab.localModelPicker()->currentText(), QStringLiteral("gemma3:4b"));

    address->setFocus();
    address->selectAll();
    QTest::keyClicks(address, QStringLiteral("http://192.168.1.20:11434/v1"));
    EXPECT_TRUE(tab.notLoopbackNote()->isVisible()); // while typing, before it is stored
    EXPECT_TRUE(tab.notLoopbackNote()->text().contains(QStringLiteral("192.168.1.20")));
    QTest::keyClick(address, Qt::Key_Tab);
    EXPECT_EQ(f.settings.store->localModelAddress(), QStringLiteral("http://127.0.0.1:11434/v1")) << "leaving stores nothing";
    const int asked = f.onDevice->refreshes;
    tab.saveButton()->click(); // Save stores it and asks the server there
    EXPECT_EQ(f.settings.store->localModelAddress(), QStringLiteral("http://192.168.1.20:11434/v1"));
    EXPECT_GT(f.onDevice->refreshes, asked);

    f.onDevice->current = OnDeviceStatus::unavailable(OnDeviceUnavailableReason::notEnabled);
    f.controller->show();
    EXPECT_FALSE(tab.localModelPicker()->isVisible());
    EXPECT_TRUE(address->isVisible()); // the address can be mended while nothing answers

    // A name tells where it is only once resolved: the server's answer says it.
    address->setFocus();
    address->selectAll();
    QTest::keyClicks(address, QStringLiteral("http://models.localhost:11434/v1"));
    EXPECT_FALSE(tab.notLoopbackNote()->isVisible());
    f.onDevice->leaves = true;
    QTest::keyClick(address, Qt::Key_Return); // saves, as in a key field
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab.notLoopbackNote()->isVisible(); }, 5000));
    EXPECT_TRUE(tab.notLoopbackNote()->text().contains(QStringLiteral("models.localhost")));
}

// A name's answer found by another road (a correction's look at the server) shows at once: the
// warning replaces "your text stays on this computer". What the tab's own look shows is what the
// user was told.
TEST(ProvidersTab, AWarningFoundByACorrectionShowsInTheOpenTab)
{
    SettingsWindowFixture f;
    f.settings.store->setLocalModelAddress(QStringLiteral("http://rebind.test:11434/v1"));
    f.onDevice->current = OnDeviceStatus::available();
    f.onDevice->listed = {QStringLiteral("gemma3:4b")};
    const int shown = f.onDevice->shown;
    showTab(f, 1);
    ProvidersTab &tab = f.controller->providersTab();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.onDevice->shown > shown; }, 5000));
    EXPECT_TRUE(tab.onDeviceHint()->isVisible());
    EXPECT_FALSE(tab.notLoopbackNote()->isVisible());

    const int shownBefore = f.onDevice->shown;
    f.onDevice->leaves = true;
    emit f.onDevice->signal->answered();
    EXPECT_TRUE(tab.notLoopbackNote()->isVisible());
    EXPECT_TRUE(tab.notLoopbackNote()->text().contains(QStringLiteral("rebind.test")));
    EXPECT_FALSE(tab.onDeviceHint()->isVisible());
    EXPECT_EQ(f.onDevice->shown, shownBefore) << "an answer the tab did not ask for is not taken as seen";
    EXPECT_EQ(tab.localModelAddressField()->text(), QStringLiteral("http://rebind.test:11434/v1"));
}

// The status line names the address without its user name and password; the field keeps it as typed.
TEST(ProvidersTab, TheStatusLineNeverShowsThePasswordOfTheAddress)
{
    SettingsWindowFixture f;
    const QString typed = QStringLiteral("http://user:secret@127.0.0.1:11439/v1");
    f.settings.store->setLocalModelAddress(typed);
    f.onDevice->current = OnDeviceStatus::unavailable(OnDeviceUnavailableReason::notEnabled);
    showTab(f, 1);
    ProvidersTab &tab = f.controller->providersTab();
    const SettingsStrings &strings = f.controller->providers().strings();
    QLabel *reason = findByText<QLabel>(
        tab, strings.onDeviceUnavailable(OnDeviceUnavailableReason::notEnabled, QStringLiteral("http://127.0.0.1:11439/v1")));
    ASSERT_TRUE(reason);
    EXPECT_TRUE(reason->isVisible());
    for (const QLabel *label : tab.findChildren<QLabel *>())
        EXPECT_FALSE(label->text().contains(QStringLiteral("secret"))) << label->text().toStdString();
    EXPECT_EQ(tab.localModelAddressField()->text(), typed);
}

// The address is a draft of the tab as the keys are: the line below it speaks of the typed address,
// Save and Revert take it, leaving the field stores nothing, and only an http or https address with
// a host is ever stored.
TEST(ProvidersTab, TheServerAddressIsADraftThatOnlySaveStoresWhenItCanBeUsed)
{
    struct Case {
        const char *typed;
        bool usable;
    };
    const Case cases[] = {
        {"file:///etc/passwd", false},
        {"http://", false},
        {"https:///v1", false},
        {"ftp://127.0.0.1:11434/v1", false},
        {"127.0.0.1:11434", false},
        {"http://127.0.0.1:8080/v1", true},
        {" https://models.localhost/v1 ", true},
    };
    const QString stored = QStringLiteral("http://127.0.0.1:11434/v1");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        SettingsWindowFixture f;
        showTab(f, 1);
        ProvidersTab &tab = f.controller->providersTab();
        const SettingsStrings &strings = f.controller->providers().strings();
        const QString typed = QString::fromLatin1(c.typed);
        QLineEdit *address = tab.localModelAddressField();
        EXPECT_FALSE(tab.addressNote()->isVisible());
        address->setFocus();
        address->selectAll();
        QTest::keyClicks(address, typed);
        EXPECT_TRUE(tab.addressNote()->isVisible());
        EXPECT_EQ(tab.addressNote()->text(),
                  c.usable ? strings.addressDraft : strings.onDeviceUnavailable(OnDeviceUnavailableReason::notAnAddress, typed));
        EXPECT_TRUE(tab.saveButton()->isEnabled());
        EXPECT_TRUE(tab.revertButton()->isEnabled());
        QTest::keyClick(address, Qt::Key_Tab);
        EXPECT_EQ(f.settings.store->localModelAddress(), stored) << "leaving the field stores nothing";

        tab.saveButton()->click();
        EXPECT_EQ(f.settings.store->localModelAddress(), c.usable ? typed.trimmed() : stored);
        EXPECT_EQ(f.secrets->writes, 0) << "no key changed";
        if (c.usable) {
            EXPECT_EQ(tab.footerMessage()->text(), strings.addressSaved);
            EXPECT_FALSE(tab.addressNote()->isVisible());
            EXPECT_FALSE(tab.saveButton()->isEnabled());
            EXPECT_EQ(address->text(), typed.trimmed());
            continue;
        }
        EXPECT_EQ(tab.footerMessage()->text(), strings.addressNotSaved);
        EXPECT_TRUE(tab.saveButton()->isEnabled());
        EXPECT_EQ(address->text(), typed) << "kept for mending";
        tab.revertButton()->click();
        EXPECT_EQ(address->text(), stored);
        EXPECT_FALSE(tab.addressNote()->isVisible());
        EXPECT_FALSE(tab.saveButton()->isEnabled());
        EXPECT_FALSE(tab.revertButton()->isEnabled());
        EXPECT_TRUE(tab.footerMessage()->text().isEmpty());
    }
}

// While the tab shows, the server is asked again now and then, so one that starts or stops while
// the window is open is seen; a hidden tab asks nothing.
TEST(ProvidersTab, AServerThatStartsOrStopsIsSeenWhileTheTabShows)
{
    SettingsWindowFixture f;
    f.onDevice->current = OnDeviceStatus::unavailable(OnDeviceUnavailableReason::notEnabled);
    showTab(f, 1);
    ProvidersTab &tab = f.controller->providersTab();
    const int waitLong = static_cast<int>((ProvidersTab::serverCheckInterval * 10).count());
    EXPECT_TRUE(tab.onDeviceReason()->isVisible());
    EXPECT_FALSE(tab.onDeviceToggle()->isVisible());

    f.onDevice->current = OnDeviceStatus::available();
    f.onDevice->listed = {QStringLiteral("gemma3:4b")};
    EXPECT_TRUE(QTest::qWaitFor([&] { return tab.onDeviceToggle()->isVisible(); }, waitLong)) << "a server started";
    EXPECT_FALSE(tab.onDeviceReason()->isVisible());
    EXPECT_TRUE(tab.localModelPicker()->isVisible());

    f.onDevice->current = OnDeviceStatus::unavailable(OnDeviceUnavailableReason::notEnabled);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tab.onDeviceReason()->isVisible(); }, waitLong)) << "the server stopped";
    EXPECT_FALSE(tab.onDeviceToggle()->isVisible());
    EXPECT_FALSE(tab.localModelPicker()->isVisible());

    f.controller->window().tabs()->setCurrentIndex(0);
    QApplication::processEvents();
    const int asked = f.onDevice->refreshes;
    QTest::qWait(static_cast<int>((ProvidersTab::serverCheckInterval * 2).count()));
    EXPECT_EQ(f.onDevice->refreshes, asked);
}

// A megabyte of address from the settings file is named by its bound, never laid out whole, and
// leaving the field does not write over it.
TEST(ProvidersTab, AnAddressOverTheBoundIsSaidSoAndKept)
{
    SettingsWindowFixture f;
    const QString megabyte = QStringLiteral("http://127.0.0.1/") + QString(1024 * 1024, QLatin1Char('a'));
    f.settings.store->setLocalModelAddress(megabyte);
    f.onDevice->current = OnDeviceStatus::unavailable(OnDeviceUnavailableReason::addressTooLong);
    showTab(f, 1);
    ProvidersTab &tab = f.controller->providersTab();
    const SettingsStrings &strings = f.controller->providers().strings();
    QLabel *reason = findByText<QLabel>(tab, strings.onDeviceUnavailable(OnDeviceUnavailableReason::addressTooLong, megabyte));
    ASSERT_TRUE(reason);
    EXPECT_TRUE(reason->isVisible());
    EXPECT_TRUE(reason->text().contains(QStringLiteral("2,048")));
    QLineEdit *address = tab.localModelAddressField();
    EXPECT_TRUE(address->text().isEmpty());
    address->setFocus();
    QTest::keyClick(address, Qt::Key_Tab);
    EXPECT_EQ(f.settings.store->localModelAddress(), megabyte);
}

// An address that is not on this computer is said where it is shown, with room for the whole note
// in the window as laid out, whether a server answers there or not; nothing beside it says that the
// text stays on this computer. An address on it says that, and no note.
TEST(ProvidersTab, TheNoteThatTheTextLeavesTheComputerIsSeenAndNotContradicted)
{
    struct Case {
        const char *address;
        bool answers;
        const char *host; // named by the note; none for an address on this computer
    };
    const Case cases[] = {
        {"http://192.168.1.50:11434/v1", false, "192.168.1.50"},
        {"http://0.0.0.0:11490/v1", true, "0.0.0.0"},
        {"http://192.168.1.50:11434/v1", true, "192.168.1.50"},
        {"http://127.0.0.1:11434/v1", true, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.address) + (c.answers ? " answering" : " silent"));
        SettingsWindowFixture f;
        f.settings.store->setLocalModelAddress(QString::fromLatin1(c.address));
        f.onDevice->current = c.answers ? OnDeviceStatus::available() : OnDeviceStatus::unavailable(OnDeviceUnavailableReason::notEnabled);
        if (c.answers)
            f.onDevice->listed = {QStringLiteral("gemma3:4b")};
        showTab(f, 1);
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
        ProvidersTab &tab = f.controller->providersTab();
        const SettingsStrings &strings = f.controller->providers().strings();
        QLabel *note = tab.notLoopbackNote();
        QLabel *hint = tab.onDeviceHint();
        if (!c.host) {
            EXPECT_FALSE(note->isVisible());
            EXPECT_TRUE(hint->isVisible());
            EXPECT_EQ(hint->text(), strings.onDeviceHint);
            continue;
        }
        EXPECT_TRUE(note->isVisible());
        EXPECT_TRUE(note->text().contains(QString::fromLatin1(c.host)));
        EXPECT_GT(note->height(), 0);
        EXPECT_GE(note->height(), note->heightForWidth(note->width())) << "every line of the note has room";
        EXPECT_FALSE(hint->isVisible());
        for (const QLabel *label : tab.findChildren<QLabel *>()) {
            if (label->isVisible())
                EXPECT_NE(label->text(), strings.onDeviceHint);
        }
    }
}

TEST(GeneralTab, FailedLaunchChangeShowsTheTextAndTheRealState)
{
    SettingsWindowFixture f;
    showTab(f, 0);
    GeneralTab &tab = f.controller->generalTab();
    const SettingsStrings &strings = f.controller->localization().strings();
    QCheckBox *toggle = findByText<QCheckBox>(tab, strings.launchAtLogin);
    ASSERT_TRUE(toggle);
    f.launch->failNext = true;
    toggle->click();
    EXPECT_FALSE(toggle->isChecked());
    QLabel *error = findByText<QLabel>(tab, strings.launchAtLoginFailed);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isVisible());

    f.controller->window().hide();
    f.controller->show(); // showing again clears the text
    EXPECT_FALSE(error->isVisible());
    toggle->click();
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_TRUE(f.settings.store->launchAtLogin());
}

TEST(GeneralTab, PickersFollowTheStore)
{
    SettingsWindowFixture f;
    f.settings.store->setAppLanguage(QStringLiteral("es"));
    showTab(f, 0);
    GeneralTab &tab = f.controller->generalTab();
    const QList<QComboBox *> pickers = tab.findChildren<QComboBox *>();
    ASSERT_EQ(pickers.size(), 2);
    QComboBox *language = pickers[0];
    EXPECT_EQ(language->count(), 5);
    EXPECT_EQ(language->currentIndex(), -1); // a code outside the five selects no row
    language->setCurrentIndex(3);
    emit language->activated(3);
    EXPECT_EQ(f.settings.store->appLanguage(), QStringLiteral("fr"));
    f.settings.store->setIndicatorStyle(IndicatorStyle::card);
    EXPECT_EQ(pickers[1]->currentText(), f.controller->localization().strings().indicatorStyleName(IndicatorStyle::card));
}

// Each language in its own name, so a user in the wrong language finds theirs; "system" in the app language.
TEST(GeneralTab, TheLanguagePickerNamesEachLanguageInItsOwnWords)
{
    for (const QString &app : Localizer::supportedLanguages()) {
        SCOPED_TRACE(app.toStdString());
        SettingsWindowFixture f(app);
        showTab(f, 0);
        const QComboBox *language = f.controller->generalTab().findChildren<QComboBox *>().at(0);
        QStringList entries;
        for (int i = 0; i < language->count(); ++i)
            entries << language->itemText(i);
        EXPECT_EQ(entries, (QStringList{stringsIn(app).languageName(QStringLiteral("system")), QStringLiteral("English"),
                                        QStringLiteral("Deutsch"), QStringLiteral("Français"), QStringLiteral("Türkçe")}));
    }
}

// One notch of the wheel over a picker the user is not working with is left to the page around it
// (Qt hands a wheel turn the picker ignores on to the scrolling page under it); the value stays.
TEST(GeneralTab, TheWheelOverAnUnfocusedPickerIsLeftToThePage)
{
    SettingsWindowFixture f;
    showTab(f, 0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.controller->window()));
    QComboBox *language = f.controller->generalTab().findChildren<QComboBox *>().at(0);
    const auto notch = [language] {
        const QPointF at = language->rect().center();
        QWheelEvent down(at, language->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(language, &down);
        return down.isAccepted();
    };

    EXPECT_FALSE(notch()) << "left to the page";
    EXPECT_EQ(language->currentIndex(), 0);
    EXPECT_EQ(f.settings.store->appLanguage(), QStringLiteral("system"));
    EXPECT_FALSE(language->hasFocus()) << "the wheel gives a picker no focus";

    language->setFocus();
    EXPECT_TRUE(notch());
    EXPECT_EQ(f.settings.store->appLanguage(), QStringLiteral("en")) << "a picker the user is working with takes the wheel";
}

// Every switch of the window takes its change however it is moved: a click, the keyboard, a screen
// reader's toggle action (what the desktop's Toggle action over AT-SPI calls) or setChecked.
TEST(SettingsWindow, EverySwitchTakesItsChangeHoweverItIsMoved)
{
    enum class Way { click, space, toggleAction, setChecked };
    const std::pair<Way, const char *> ways[] = {
        {Way::click, "a click"},
        {Way::space, "the space key"},
        {Way::toggleAction, "the toggle action"},
        {Way::setChecked, "setChecked"},
    };
    struct Switch {
        const char *name;
        int tab;
        std::function<QString(const SettingsStrings &)> text;
        std::function<bool(SettingsWindowFixture &)> stored;
    };
    const Switch switches[] = {
        {"paste", 0, [](const SettingsStrings &s) { return s.autoPaste; },
         [](SettingsWindowFixture &f) { return f.settings.store->autoPaste(); }},
        {"clipboard", 0, [](const SettingsStrings &s) { return s.keepOnClipboard; },
         [](SettingsWindowFixture &f) { return f.settings.store->keepCorrectionOnClipboard(); }},
        {"login", 0, [](const SettingsStrings &s) { return s.launchAtLogin; },
         [](SettingsWindowFixture &f) { return f.launch->enabled && f.settings.store->launchAtLogin(); }},
        {"update checks", 0, [](const SettingsStrings &s) { return s.update.automaticChecks; },
         [](SettingsWindowFixture &f) { return f.updates.checks; }},
        {"update install", 0, [](const SettingsStrings &s) { return s.update.automaticInstall; },
         [](SettingsWindowFixture &f) { return f.updates.downloads; }},
        {"on this computer", 1, [](const SettingsStrings &s) { return s.onDeviceToggle; },
         [](SettingsWindowFixture &f) { return f.settings.store->onDeviceEnabled(); }},
        {"sound", 3, [](const SettingsStrings &s) { return s.soundEnabled; },
         [](SettingsWindowFixture &f) { return f.settings.store->soundEnabled(); }},
    };
    for (const Switch &sw : switches) {
        for (const auto &[way, wayName] : ways) {
            SCOPED_TRACE(std::string(sw.name) + " by " + wayName);
            SettingsWindowFixture f;
            f.onDevice->current = OnDeviceStatus::available();
            showTab(f, sw.tab);
            QCheckBox *box = findByText<QCheckBox>(*f.controller->window().tabs()->widget(sw.tab),
                                                   sw.text(f.controller->localization().strings()));
            ASSERT_TRUE(box);
            ASSERT_TRUE(box->isVisible() && box->isEnabled());
            const bool before = box->isChecked();
            ASSERT_EQ(sw.stored(f), before);
            switch (way) {
            case Way::click:
                box->click();
                break;
            case Way::space:
                QTest::keyClick(box, Qt::Key_Space);
                break;
            case Way::toggleAction: {
                QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
                ASSERT_TRUE(accessible && accessible->actionInterface());
                ASSERT_TRUE(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
                accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
                break;
            }
            case Way::setChecked:
                box->setChecked(!before);
                break;
            }
            EXPECT_EQ(box->isChecked(), !before);
            EXPECT_EQ(sw.stored(f), !before);
        }
    }
}

// Settings the file cannot take are said below the tabs for as long as they are not in it.
TEST(SettingsWindow, SaysWhileSettingsAreNotInTheSettingsFile)
{
    SettingsWindowFixture f;
    showTab(f, 0);
    SettingsWindow &window = f.controller->window();
    const SettingsStrings &strings = f.controller->localization().strings();
    EXPECT_FALSE(window.notice()->isVisible());

    // A folder where the file should be stops every write, root's too.
    const QString file = f.settings.folder.filePath(QStringLiteral("settings.json"));
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));
    QCheckBox *paste = findByText<QCheckBox>(f.controller->generalTab(), strings.autoPaste);
    ASSERT_TRUE(paste);
    paste->click();
    EXPECT_TRUE(window.notice()->isVisible());
    EXPECT_EQ(window.notice()->text(), strings.changesPending);

    // A file near the bound of what the program reads back: a longer model name would pass it.
    f.settings.store->defaults().setValue(QStringLiteral("x"), QString(maxOwnFileBytes - 400, u'a'));
    f.settings.store->setModel(QString(600, u'm'));
    EXPECT_EQ(window.notice()->text(), strings.changesPending + QLatin1Char(' ') + strings.changesRefused);

    ASSERT_TRUE(QDir(file).removeRecursively());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.settings.store->hasPendingChanges(); },
                                static_cast<int>((SettingsStore::firstRetry * 30).count())));
    EXPECT_EQ(window.notice()->text(), strings.changesRefused);
    f.settings.store->setModel(QStringLiteral("gpt-5.4"));
    EXPECT_FALSE(window.notice()->isVisible());
    EXPECT_FALSE(f.settings.store->hasPendingChanges());
    const SettingsStore next(file);
    EXPECT_FALSE(next.unreadableFile());
    EXPECT_FALSE(next.autoPaste());
    EXPECT_EQ(next.model(), QStringLiteral("gpt-5.4"));
}

TEST(UpdateSettingsSection, TogglesWriteOnlyWhenMovedAndTheButtonFollowsCanCheck)
{
    SettingsWindowFixture f;
    f.updates.lastCheck = std::nullopt;
    showTab(f, 0);
    auto *section = f.controller->generalTab().findChild<UpdateSettingsSection *>();
    ASSERT_TRUE(section);
    const UpdateStrings &strings = f.controller->localization().strings().update;
    EXPECT_EQ(f.updates.settingWrites, 0); // showing writes nothing
    EXPECT_EQ(section->lastCheckedText(), strings.lastChecked(strings.never));

    QCheckBox *checks = findByText<QCheckBox>(*section, strings.automaticChecks);
    QCheckBox *install = findByText<QCheckBox>(*section, strings.automaticInstall);
    QPushButton *now = findByText<QPushButton>(*section, strings.checkNow);
    ASSERT_TRUE(checks && install && now);
    checks->click();
    EXPECT_FALSE(f.updates.checks);
    EXPECT_FALSE(install->isEnabled());
    EXPECT_FALSE(f.updates.downloads); // left as it was
    checks->click();
    EXPECT_TRUE(install->isEnabled());

    f.updates.setCheckable(false);
    EXPECT_FALSE(now->isEnabled());
    f.updates.setCheckable(true);
    now->click();
    EXPECT_EQ(f.updates.checkRequests, 1);
}

TEST(CorrectionTab, ModelPickerShowsTheUsableModels)
{
    SettingsWindowFixture f;
    showTab(f, 2);
    CorrectionTab &tab = f.controller->correctionTab();
    EXPECT_TRUE(tab.noModelsText()->isVisible());
    EXPECT_FALSE(tab.modelPicker()->isVisible());

    f.settings.store->setModel(QStringLiteral("gpt-5.4-mini"));
    f.controller->providers().setDraft(Provider::anthropic, QStringLiteral("sk-ant"));
    f.controller->providers().save(); // Anthropic only: the stored OpenAI model is not usable
    EXPECT_FALSE(tab.noModelsText()->isVisible());
    const std::vector<ModelInfo> models = Models::available({{Provider::anthropic, true}});
    ASSERT_EQ(tab.modelPicker()->count(), int(models.size()));
    EXPECT_EQ(tab.modelPicker()->currentData().toString(), models[0].id);
    EXPECT_EQ(f.settings.store->model(), models[0].id) << "stored, so that every road corrects with what is shown";

    tab.modelPicker()->setCurrentIndex(1);
    emit tab.modelPicker()->activated(1);
    EXPECT_EQ(f.settings.store->model(), models[1].id);
}

// Chosen and switched on, the model on this computer stays the choice while its server is down, as in
// the editor; not chosen, it is offered only while its server serves.
TEST(CorrectionTab, TheChosenModelOnThisComputerStaysWhileItsServerIsDown)
{
    const QString onDevice = Models::onDeviceModel().id;
    for (const bool withKey : {false, true}) {
        SCOPED_TRACE(withKey ? "with a key" : "without keys");
        SettingsWindowFixture f;
        f.onDevice->current = OnDeviceStatus::unavailable(OnDeviceUnavailableReason::notEnabled);
        f.settings.store->setOnDeviceEnabled(true);
        f.settings.store->setModel(onDevice);
        if (withKey) {
            f.controller->providers().setDraft(Provider::anthropic, QStringLiteral("sk-ant"));
            f.controller->providers().save();
        }
        showTab(f, 2);
        CorrectionTab &tab = f.controller->correctionTab();
        EXPECT_FALSE(tab.noModelsText()->isVisible());
        EXPECT_EQ(tab.modelPicker()->currentData().toString(), onDevice);
        EXPECT_EQ(f.settings.store->model(), onDevice);
        if (withKey) {
            tab.modelPicker()->setCurrentIndex(1);
            emit tab.modelPicker()->activated(1);
            ASSERT_NE(f.settings.store->model(), onDevice);
            f.controller->providers().refreshModels();
            EXPECT_EQ(tab.modelPicker()->findData(onDevice), -1) << "not chosen, and its server cannot serve";
        }
    }
}

TEST(CorrectionTab, TheRulesComeBackAsTheUserTypedThem)
{
    // No-break spaces, a line separator and CR LF line breaks, as pasted from another program.
    const QString rules = QString::fromUtf8("Écrire «\u00a0vous\u00a0»\r\nGarder 10\u202f000\u2028tel quel\r\n");
    SettingsWindowFixture f;
    f.settings.store->setCustomRules(rules);
    showTab(f, 2);
    ExactTextEdit *editor = f.controller->correctionTab().rulesEditor();
    EXPECT_EQ(editor->text(), rules);

    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, "!");
    EXPECT_EQ(f.settings.store->customRules(), rules + "!");
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(f.settings.store->customRules(), rules) << "what was not edited stays as it was";

    f.settings.store->setCustomRules("a\rb");
    EXPECT_EQ(editor->text(), "a\rb");
}

TEST(SoundTab, VolumeRowFollowsTheSwitchAndReleasePlaysOnce)
{
    SettingsWindowFixture f;
    showTab(f, 3);
    SoundTab &tab = f.controller->soundTab();
    EXPECT_EQ(tab.volumeSlider()->value(), 40);
    EXPECT_EQ(tab.percentText()->text(), QStringLiteral("40%"));

    QSlider *slider = tab.volumeSlider();
    slider->setSliderDown(true);
    slider->setValue(70);
    EXPECT_DOUBLE_EQ(f.settings.store->soundVolume(), 0.7);
    EXPECT_EQ(tab.percentText()->text(), QStringLiteral("70%"));
    EXPECT_TRUE(f.sounds->played.empty()); // nothing while the thumb moves
    slider->setSliderDown(false); // the release
    EXPECT_EQ(f.sounds->played, std::vector<SoundEvent>{SoundEvent::completed});

    tab.soundToggle()->click();
    EXPECT_FALSE(f.settings.store->soundEnabled());
    EXPECT_FALSE(slider->isEnabled());
    EXPECT_FALSE(tab.percentText()->isEnabled());
    EXPECT_DOUBLE_EQ(f.settings.store->soundVolume(), 0.7);
}

TEST(SoundTab, AnyStoredVolumeDrawsWithinTheScale)
{
    SettingsWindowFixture f;
    f.settings.store->setSoundVolume(std::numeric_limits<double>::quiet_NaN());
    showTab(f, 3);
    EXPECT_EQ(f.controller->soundTab().volumeSlider()->value(), 0);
    f.settings.store->setSoundVolume(1e300);
    EXPECT_EQ(f.controller->soundTab().volumeSlider()->value(), 100);
    EXPECT_EQ(f.controller->soundTab().percentText()->text(), QStringLiteral("100%"));
}

TEST(UsageTab, UnreadableHistoryShowsOnlyTheWarning)
{
    SettingsWindowFixture f;
    f.history->loadFails = true;
    showTab(f, 4);
    UsageTab &tab = f.controller->usageTab();
    EXPECT_TRUE(tab.unreadable()->isVisible());
    EXPECT_FALSE(tab.figures()->isVisible());
    EXPECT_FALSE(tab.exportButton()->isEnabled());
    EXPECT_FALSE(tab.clearButton()->isEnabled());

    f.history->resetFails = true;
    tab.resetButton()->click();
    EXPECT_TRUE(tab.messageText()->isVisible());
    EXPECT_EQ(tab.messageText()->text(), f.controller->usage().strings().resetFailed);
    f.history->resetFails = false;
    tab.resetButton()->click();
    EXPECT_FALSE(tab.unreadable()->isVisible());
    EXPECT_TRUE(tab.exportButton()->isEnabled());
}

TEST(UsageTab, ProviderSectionOnlyWithRequestsAndClearAsksFirst)
{
    SettingsWindowFixture f;
    showTab(f, 4);
    UsageTab &tab = f.controller->usageTab();
    EXPECT_FALSE(tab.providerSection()->isVisible());
    EXPECT_TRUE(findByText<QLabel>(tab, f.controller->usage().strings().noActivity));

    UsageEntry entry;
    entry.timestamp = kUsageNow - 3600'000;
    entry.provider = Provider::mistral;
    entry.model = QStringLiteral("mistral-small-latest");
    entry.success = true;
    entry.inputTokens = 1200;
    f.history->entries = {entry};
    f.controller->usage().reload();
    EXPECT_TRUE(tab.providerSection()->isVisible());
    EXPECT_TRUE(findByText<QLabel>(tab, QStringLiteral("Mistral")));
    EXPECT_TRUE(findByText<QLabel>(tab, QStringLiteral("1,200"))) << "grouped as the app language groups";
    EXPECT_TRUE(findByText<QLabel>(tab, QStringLiteral("1 request")));
    f.history->entries.push_back(entry);
    f.controller->usage().reload();
    EXPECT_TRUE(findByText<QLabel>(tab, QStringLiteral("2 requests")));

    tab.clearButton()->click();
    ASSERT_TRUE(tab.clearConfirmation());
    QPushButton *cancel = findByText<QPushButton>(*tab.clearConfirmation(), f.controller->usage().strings().cancel);
    ASSERT_TRUE(cancel);
    cancel->click();
    QTRY_VERIFY(!tab.clearConfirmation());
    EXPECT_FALSE(f.controller->usage().confirmingClear());
    EXPECT_EQ(f.history->entries.size(), 2u);

    tab.clearButton()->click();
    ASSERT_TRUE(tab.clearConfirmation());
    findByText<QPushButton>(*tab.clearConfirmation(), f.controller->usage().strings().clearConfirmAction)->click();
    QTRY_VERIFY(!tab.clearConfirmation());
    EXPECT_TRUE(f.history->entries.empty());
    EXPECT_FALSE(tab.providerSection()->isVisible());
}

// A request done with the free OpenRouter model on 9 June 2026 at 9:20.
UsageEntry freeRequest()
{
    UsageEntry done;
    done.timestamp = QDateTime(QDate(2026, 6, 9), QTime(9, 20)).toMSecsSinceEpoch();
    done.provider = Provider::openrouter;
    done.model = QStringLiteral("openrouter/free");
    done.success = true;
    return done;
}

// Every figure, count and date as the app language writes it, and again after the language changed.
TEST(UsageTab, FiguresFollowTheConventionsOfTheAppLanguage)
{
    SettingsWindowFixture f(QStringLiteral("de"));
    UsageEntry done = freeRequest();
    done.durationMs = 1400;
    done.inputTokens = 1442;
    UsageEntry failed = done;
    failed.success = false;
    failed.durationMs = 1500;
    failed.inputTokens = 0;
    f.history->entries = {done, failed};
    showTab(f, 4);
    UsageTab &tab = f.controller->usageTab();
    const struct {
        const char *language;
        QStringList shown;
    } cases[] = {
        {"de", {QStringLiteral("2"), QStringLiteral("50\u00A0%"), QStringLiteral("1,4\u00A0s"), QStringLiteral("0,0000\u00A0$"),
                QStringLiteral("1.442"), QStringLiteral("2 Anfragen"), QStringLiteral("09.06.26 09:20 · OpenRouter Free")}},
        {"en", {QStringLiteral("50%"), QStringLiteral("1.4\u00A0s"), QStringLiteral("$0.0000"), QStringLiteral("1,442"),
                QStringLiteral("6/9/26 9:20 AM · OpenRouter Free")}},
        {"tr", {QStringLiteral("%50"), QStringLiteral("1,4\u00A0sn"), QStringLiteral("$0,0000"), QStringLiteral("1.442")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        f.controller->apply(stringsIn(QString::fromLatin1(c.language)));
        QApplication::processEvents();
        QStringList texts;
        for (const QLabel *label : tab.findChildren<QLabel *>())
            if (label->isVisibleTo(&tab))
                texts << label->text();
        for (const QString &figure : c.shown)
            EXPECT_TRUE(texts.contains(figure)) << figure.toStdString() << " in " << texts.join(" | ").toStdString();
    }
}

// The recent requests' status labels and a line cut to fit carry their words in a tooltip; a
// screen reader is handed them plain, not the tooltip's markup.
TEST(UsageTab, RecentRequestsDescribeThemselvesInPlainWords)
{
    SettingsWindowFixture f(QStringLiteral("de"));
    const UsageEntry done = freeRequest();
    UsageEntry failed = done;
    failed.success = false;
    UsageEntry longName = done;
    longName.model = QString(300, u'm') + QStringLiteral(" & co");
    f.history->entries = {done, failed, longName};
    showTab(f, 4);
    UsageTab &tab = f.controller->usageTab();
    int described = 0;
    for (QLabel *label : tab.findChildren<QLabel *>()) {
        if (label->toolTip().isEmpty() || !label->isVisibleTo(&tab))
            continue;
        ++described;
        EXPECT_FALSE(label->accessibleDescription().isEmpty()) << label->text().toStdString();
    }
    EXPECT_GE(described, 4) << "three statuses and the long line";
    EXPECT_EQ(descriptionsNotPlain(&tab), std::vector<std::string>{});
}

TEST(UsageTab, ExportFailureIsShownInRed)
{
    SettingsWindowFixture f;
    showTab(f, 4);
    f.panel->answer = QStringLiteral("/proc/no-such-folder/wordwarden-activity.csv");
    f.controller->usageTab().exportButton()->click();
    EXPECT_EQ(f.controller->usageTab().messageText()->text(), f.controller->usage().strings().exportFailed);
    EXPECT_TRUE(f.controller->usageTab().messageText()->isVisible());
}

} // namespace
