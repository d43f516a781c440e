// The setup window over its model: what it shows in each state, Return, closing, and fitting texts.
#include "app/services/ondevice/OnDeviceReasonText.h"
#include "app/services/settings/LocalModelAddress.h"
#include "app/onboarding/views/SetupWindowController.h"
#include "app/onboarding/views/SymbolLabel.h"
#include "core/async/RunToCompletion.h"
#include "core/correction/Correction.h"
#include "tests/onboarding/SetupFixture.h"
#include "tests/support/fixtures/RenderedContrast.h"
#include "tests/support/fixtures/WidgetChecks.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

// A shown and exposed setup window over a model made by the shared fixture, with the window's
// settings callback counted. The order of the members matters: they are destroyed from the last to
// the first, so the controller goes before the model it points to, and the model before the
// fixture that made it.
struct OpenSetup {
    SetupFixture f;
    std::unique_ptr<SetupViewModel> model;
    std::unique_ptr<SetupWindowController> controller;
    // Goes up by one each time the window asks to open the system settings.
    int settingsOpened = 0;

    // The defaults are the first start: not trusted and no key, so the footer reads Skip. Trusted
    // with a key present gives Done.
    explicit OpenSetup(const QString &language = QStringLiteral("en"), bool trusted = false,
                       std::optional<bool> keyPresent = false, DesktopSession session = {})
    {
        // Trust and session are set before the model is made, so that whatever it reads while
        // being built is already this case's.
        f.trust->trusted = trusted;
        f.session = session;
        model = f.makeModel(language);
        // The callback captures this, so an OpenSetup has to stay where it was constructed. The
        // tests keep each one as a local and pass it by reference.
        controller = std::make_unique<SetupWindowController>(model.get(), [this] { ++settingsOpened; });
        model->refresh(keyPresent);
        window()->show();
        window()->activateWindow();
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions return from the function
        // and can't be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window()));
    }

    SetupWindow *window() const { return controller->window(); }
    // Takes the first line edit that findChild meets. The window has a second one, the sample
    // sentence of the last step, so this relies on the key field being found first; the sample is
    // looked up by its accessible name instead.
    QLineEdit *keyField() const { return window()->findChild<QLineEdit *>(); }
    // Looks a button up by the title it has now, and gives null when none has it, which the tests
    // use to tell Skip from Done. A button whose title changes, as Test does while it runs, has to
    // be held by pointer.
    QAbstractButton *button(const QString &text) const { return buttonTitled(window(), text); }
};

// Ends the key test that is running: accepted gives the corrector's normal output, refused fails
// it with an authentication error, which the model reports as a rejection. Each caller first waits
// until the corrector has recorded the call. A failed ASSERT in here leaves only this helper, not
// the test that called it.
void answerTest(SetupFixture &f, bool accepted)
{
    if (accepted)
        ASSERT_TRUE(f.corrector->answer(CorrectionOutput{QStringLiteral("Validation test."), {}, {}}));
    else
        ASSERT_TRUE(f.corrector->fail(std::make_exception_ptr(CorrectionError(QStringLiteral("bad key"), RetryKind::authentication))));
}

// The texts of the labels not hidden inside the window. isVisibleTo asks about the label relative
// to the window, so the answer does not depend on the window itself being on screen. Contains on
// the list compares whole label texts; to find a fragment, join the list first.
QStringList shownTexts(const QWidget *window)
{
    QStringList texts;
    for (const QLabel *label : window->findChildren<QLabel *>())
        if (label->isVisibleTo(window))
            texts << label->text();
    return texts;
}

// Return in the key field tests the key and saves it once it passed, never ending setup; a refused
// key is neither saved nor shown as stored.
TEST(SetupWindow, ReturnInTheKeyFieldTestsThenSavesInsteadOfEndingSetup)
{
    OpenSetup s;
    const SetupStrings &t = s.model->strings();
    s.keyField()->setFocus();
    QTest::keyClick(s.keyField(), Qt::Key_Return); // nothing typed: nothing happens
    EXPECT_FALSE(s.f.flags.dismissed);
    EXPECT_TRUE(s.window()->isVisible());
    EXPECT_FALSE(s.model->keyStatus());

    QTest::keyClicks(s.keyField(), QStringLiteral("sk-wrong"));
    QTest::keyClick(s.keyField(), Qt::Key_Return);
    // The test starts asynchronously, so the event loop has to run until the corrector is called.
    // The size of calls is a running total for this window: 1 here, 2 for the second key.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.f.corrector->calls().size() == 1; }, 5000));
    answerTest(s.f, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownTexts(s.window()).contains(t.keyRejected); }, 5000));
    // The refused key never reached the store, and the step still shows the text for a missing key
    // beside the rejection.
    EXPECT_EQ(s.f.items->writes, 0);
    EXPECT_TRUE(shownTexts(s.window()).contains(t.keyDetail));
    EXPECT_FALSE(shownTexts(s.window()).contains(t.keyPresent));

    // keyClicks adds to what the field holds, so without clearing it the second key would be typed
    // behind the refused one.
    s.keyField()->clear();
    QTest::keyClicks(s.keyField(), QStringLiteral("sk-typed"));
    EXPECT_EQ(s.model->keyDraft(), QStringLiteral("sk-typed"));
    QTest::keyClick(s.keyField(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.f.corrector->calls().size() == 2; }, 5000));
    answerTest(s.f, true);
    // Once the model says the key works, the rest must already have happened: the key is in the
    // store, the field is empty, and setup is still open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.model->keyWorks(); }, 5000));
    EXPECT_EQ(runToCompletion(s.f.keys->loadKeys()).at(Provider::openai), QStringLiteral("sk-typed"));
    EXPECT_TRUE(s.keyField()->text().isEmpty());
    EXPECT_TRUE(shownTexts(s.window()).contains(t.keyPresent));
    EXPECT_FALSE(s.f.flags.dismissed);
    EXPECT_EQ(s.f.closes, 0);
}

// A key saved untested says so until the provider took it; the footer stays Skip meanwhile.
TEST(SetupWindow, AKeySavedUntestedIsNotShownAsWorking)
{
    // Trust is given, so the key is the only thing between Skip and Done.
    OpenSetup s(QStringLiteral("en"), true);
    const SetupStrings &t = s.model->strings();
    s.model->setKeyDraft(QStringLiteral("sk-wrong"));
    // Save Key stores first and tests afterwards. The checks after the wait look at the time
    // between the two, when the key is stored and the corrector has not answered.
    s.button(t.saveKey)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.f.corrector->calls().empty(); }, 5000));
    EXPECT_TRUE(shownTexts(s.window()).contains(t.keyStoredUntested));
    EXPECT_TRUE(s.button(t.skip));
    answerTest(s.f, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownTexts(s.window()).contains(t.keyRejected); }, 5000));
    // A refusal after saving does not take the key out again: the window shows both the rejection
    // and that an untested key is stored.
    EXPECT_TRUE(shownTexts(s.window()).contains(t.keyStoredUntested));
    EXPECT_TRUE(s.button(t.skip));
    EXPECT_FALSE(s.button(t.done));
}

// Escape, the title bar's button and the footer never throw a typed key away: one that passed is
// saved, about any other the window asks; Cancel stays, Discard drops it, Save keeps it.
TEST(SetupWindow, LeavingWithATypedKeySavesOneThatPassedAndAsksAboutOthers)
{
    // Both ways out run through the same three cases: an untested key cancelled and then
    // discarded, an untested key saved, and a key that passed its test.
    enum class Leave { close, footer };
    for (const Leave how : {Leave::close, Leave::footer}) {
        SCOPED_TRACE(how == Leave::close ? "close" : "footer");
        // The footer can be found as Skip because each window in this test is untrusted and starts
        // without a key.
        auto leave = [how](OpenSetup &s) {
            if (how == Leave::close)
                s.window()->close();
            else
                s.button(s.model->strings().skip)->click();
        };
        // Closing hides the window; the footer hands it to the model's close.
        auto left = [how](OpenSetup &s) { return how == Leave::close ? !s.window()->isVisible() : s.f.closes == 1; };
        {
            // Each case has its own block, so its window is gone before the next one opens and no
            // draft, write or close count carries over.
            OpenSetup s;
            s.model->setKeyDraft(QStringLiteral("sk-1"));
            leave(s);
            // Read right after leave returns, with no wait between. The question must therefore
            // open at once and without blocking, as a nested event loop would hold leave until
            // somebody answered.
            QMessageBox *question = s.window()->unsavedKeyQuestion();
            ASSERT_TRUE(question);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(question));
            EXPECT_EQ(question->text(), s.model->strings().unsavedKeyQuestion);
            question->button(QMessageBox::Cancel)->click();
            // Lets events that are already queued run, so that a leave still under way after
            // Cancel would show in the checks below.
            QTest::qWait(0);
            EXPECT_TRUE(s.window()->isVisible());
            EXPECT_EQ(s.f.closes, 0);
            EXPECT_EQ(s.model->keyDraft(), QStringLiteral("sk-1"));
            EXPECT_FALSE(s.f.flags.dismissed);

            // The same window is left again: Cancel must not have used up the question, and
            // Discard now lets the leaving that was asked for go through.
            leave(s);
            ASSERT_TRUE(s.window()->unsavedKeyQuestion());
            s.window()->unsavedKeyQuestion()->button(QMessageBox::Discard)->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return left(s); }, 5000));
            EXPECT_TRUE(s.model->keyDraft().isEmpty());
            EXPECT_EQ(s.f.items->writes, 0);
            // Only the footer dismisses setup. Closing the window hides it and leaves the flag
            // unset, even when a key was discarded on the way.
            EXPECT_EQ(s.f.flags.dismissed, how == Leave::footer);
        }
        {
            OpenSetup s;
            s.model->setKeyDraft(QStringLiteral("sk-2"));
            leave(s);
            ASSERT_TRUE(s.window()->unsavedKeyQuestion());
            s.window()->unsavedKeyQuestion()->button(QMessageBox::Save)->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return left(s); }, 5000));
            EXPECT_EQ(runToCompletion(s.f.keys->loadKeys()).at(Provider::openai), QStringLiteral("sk-2"));
        }
        {
            OpenSetup s;
            s.model->setKeyDraft(QStringLiteral("sk-3"));
            s.button(s.model->strings().testKey)->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !s.f.corrector->calls().empty(); }, 5000));
            answerTest(s.f, true);
            // The key has to have passed before leaving, as leaving during the test would be a
            // different case. No Save was clicked, so the key found in the store at the end was
            // put there by leaving.
            ASSERT_TRUE(QTest::qWaitFor([&] { return s.model->keyStatus() == KeyTestStatus::valid(); }, 5000));
            leave(s);
            ASSERT_TRUE(QTest::qWaitFor([&] { return left(s); }, 5000));
            EXPECT_FALSE(s.window()->unsavedKeyQuestion());
            EXPECT_EQ(runToCompletion(s.f.keys->loadKeys()).at(Provider::openai), QStringLiteral("sk-3"));
        }
    }
}

// Save Key on a key the provider refused at its last test asks first, and Return discards it; so does
// the question on leaving with such a key, where an untested one is saved by Return.
TEST(SetupWindow, SavingAKeyTheProviderRejectedAsksFirstWithDiscardTheDefault)
{
    // The trace prints the answer as its number: 0 for Return, 1 for Save, 2 for Cancel.
    enum class Answer { returnKey, save, cancel };
    for (const Answer answer : {Answer::returnKey, Answer::save, Answer::cancel}) {
        SCOPED_TRACE(static_cast<int>(answer));
        OpenSetup s;
        const SetupStrings &t = s.model->strings();
        s.model->setKeyDraft(QStringLiteral("sk-bad"));
        s.button(t.testKey)->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.f.corrector->calls().size() == 1; }, 5000));
        answerTest(s.f, false);
        // keyStatus is empty until there is something to report, so it is checked before
        // isRejection is asked.
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.model->keyStatus() && s.model->keyStatus()->isRejection(); }, 5000));

        s.button(t.saveKey)->click();
        // The question about a refused key is reached through the same accessor as the one on
        // leaving; the text tells them apart.
        QMessageBox *question = s.window()->unsavedKeyQuestion();
        ASSERT_TRUE(question);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(question));
        EXPECT_EQ(question->text(), t.rejectedKeyQuestion);
        EXPECT_EQ(question->defaultButton(), question->button(QMessageBox::Discard));
        EXPECT_EQ(s.f.items->writes, 0) << "nothing is stored before the answer";
        switch (answer) {
        case Answer::returnKey:
            // Return is sent to the message box and presses its default button, here Discard: the
            // draft goes and the store stays untouched.
            QTest::keyClick(question, Qt::Key_Return);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !s.window()->unsavedKeyQuestion(); }, 5000));
            EXPECT_TRUE(s.model->keyDraft().isEmpty());
            EXPECT_EQ(s.f.items->writes, 0);
            EXPECT_FALSE(s.model->keyPresent());
            break;
        case Answer::save:
            question->button(QMessageBox::Save)->click();
            // Save overrules the refusal: the key is stored and tested once more, which makes this
            // the second call. Its second refusal leaves the key in the store but not counted as
            // working.
            ASSERT_TRUE(QTest::qWaitFor([&] { return s.f.corrector->calls().size() == 2; }, 5000)) << "stored, then tested";
            EXPECT_EQ(runToCompletion(s.f.keys->loadKeys()).at(Provider::openai), QStringLiteral("sk-bad"));
            answerTest(s.f, false);
            ASSERT_TRUE(QTest::qWaitFor([&] { return s.model->keyStatus() && s.model->keyStatus()->isRejection(); }, 5000));
            EXPECT_FALSE(s.model->keyWorks());
            break;
        case Answer::cancel: {
            question->button(QMessageBox::Cancel)->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !s.window()->unsavedKeyQuestion(); }, 5000));
            // Cancel changes nothing, so the refused draft is still there for the leaving that
            // follows.
            EXPECT_EQ(s.model->keyDraft(), QStringLiteral("sk-bad"));
            EXPECT_EQ(s.f.items->writes, 0);
            s.window()->close();
            QMessageBox *leaving = s.window()->unsavedKeyQuestion();
            ASSERT_TRUE(leaving);
            // On leaving, the wording is the usual one about an unsaved key. That the provider
            // refused the key shows only in the default button.
            EXPECT_EQ(leaving->text(), t.unsavedKeyQuestion);
            EXPECT_EQ(leaving->defaultButton(), leaving->button(QMessageBox::Discard));
            leaving->button(QMessageBox::Cancel)->click();
            // A changed draft is a key nobody has refused yet, so the default button must turn
            // from Discard to Save.
            s.model->setKeyDraft(QStringLiteral("sk-untested"));
            // The cancelled question has to be gone first, or the check after the next close could
            // find the old one.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !s.window()->unsavedKeyQuestion(); }, 5000));
            s.window()->close();
            ASSERT_TRUE(s.window()->unsavedKeyQuestion());
            EXPECT_EQ(s.window()->unsavedKeyQuestion()->defaultButton(), s.window()->unsavedKeyQuestion()->button(QMessageBox::Save));
            s.window()->unsavedKeyQuestion()->button(QMessageBox::Cancel)->click();
            break;
        }
        }
    }
}

// Return pressed in the provider picker must reach the footer. The one flag sets both trust and
// key, so false gives the Skip title and true gives Done; either way setup is dismissed, polling
// stops and close is asked for exactly once.
TEST(SetupWindow, ReturnElsewhereIsTheFooterButtonUnderEitherTitle)
{
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "done" : "skip");
        OpenSetup s(QStringLiteral("en"), complete, complete);
        const QString title = complete ? s.model->strings().done : s.model->strings().skip;
        ASSERT_TRUE(s.button(title));
        s.window()->findChild<QComboBox *>()->setFocus();
        QTest::keyClick(s.window()->findChild<QComboBox *>(), Qt::Key_Return);
        EXPECT_TRUE(s.f.flags.dismissed);
        EXPECT_FALSE(s.model->isPolling());
        EXPECT_EQ(s.f.closes, 1);
    }
}

// close() returning false means that the window refused the close event and hid itself instead, so
// the same window can be shown again. Polling must stop with it, while setup stays undismissed
// because the user did not finish it.
TEST(SetupWindow, ClosingHidesAndStopsPollingWithoutDismissing)
{
    OpenSetup s;
    ASSERT_TRUE(s.model->isPolling());
    EXPECT_FALSE(s.window()->close());
    EXPECT_FALSE(s.window()->isVisible());
    EXPECT_FALSE(s.model->isPolling());
    EXPECT_FALSE(s.f.flags.dismissed);
}

// One window is taken through a chain of model changes, each step starting from the state the last
// one left. The event loop is not run in between, so the window has to follow the model directly.
TEST(SetupWindow, FollowsTheModel)
{
    OpenSetup s;
    const SetupStrings &t = s.model->strings();
    // The pointer is kept, so the later check sees this same button hidden and not merely missing
    // from a lookup.
    QAbstractButton *open = s.button(t.openSystemSettings);
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->isVisible());
    open->click();
    EXPECT_EQ(s.settingsOpened, 1);

    s.f.trust->trusted = true;
    // One tick of the polling makes the model read the trust again. The settings button then goes,
    // but the footer stays Skip because there is still no key.
    s.f.ticker->fire();
    EXPECT_FALSE(open->isVisible());
    EXPECT_TRUE(s.button(t.skip));

    // The status line: a save error wins over a test status.
    s.model->saveKey(); // blank draft
    // Stricter than the helper of the same name that it hides: isVisible also needs the window
    // itself to be on screen.
    auto shownTexts = [&] {
        QStringList texts;
        for (const QLabel *label : s.window()->findChildren<QLabel *>())
            if (label->isVisible())
                texts << label->text();
        return texts;
    };
    EXPECT_TRUE(shownTexts().contains(t.keyRequired));
    s.model->setKeyDraft(QStringLiteral("sk-1"));
    // With a failure set, the store refuses the write. The status line then has to replace the
    // message about the blank draft, not stand beside it.
    s.f.items->failure = -25308;
    s.model->saveKey();
    EXPECT_TRUE(shownTexts().contains(t.saveFailed));
    EXPECT_FALSE(shownTexts().contains(t.keyRequired));

    // The link follows the picked provider.
    s.model->setProvider(Provider::mistral);
    // Joined, because the address is only a part of its label's text.
    EXPECT_TRUE(shownTexts().join(' ').contains(QStringLiteral("console.mistral.ai")));
    EXPECT_EQ(s.window()->findChild<QComboBox *>()->currentText(), QStringLiteral("Mistral"));
    EXPECT_EQ(s.window()->findChild<QComboBox *>()->count(), 4);

    // A language change renames everything and keeps what was typed.
    s.model->setStrings(SetupStrings(Localizer(QStringLiteral("tr"), {})));
    EXPECT_EQ(s.window()->windowTitle(), QStringLiteral("Wordwarden Kurulumu"));
    // The draft outlived the failed save, the change of provider and the change of language.
    EXPECT_EQ(s.keyField()->text(), QStringLiteral("sk-1"));
    EXPECT_TRUE(s.button(QStringLiteral("Atla")));
}

// Return on the focused Test button runs the test, not the footer; the focus stays on it after.
TEST(SetupWindow, TestButtonShowsTheRunningTestAndKeepsTheFocus)
{
    OpenSetup s;
    s.model->setKeyDraft(QStringLiteral("sk-1"));
    QAbstractButton *test = s.button(s.model->strings().testKey);
    ASSERT_TRUE(test);
    // The button needs the focus before the key is sent: Return belongs to the focused button, and
    // to the footer only from elsewhere.
    test->setFocus(Qt::TabFocusReason);
    QTest::keyClick(test, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.f.corrector->calls().empty(); }, 5000));
    EXPECT_FALSE(s.f.flags.dismissed);
    // The running test renames and disables this same button, so it is followed by pointer; a
    // lookup by the old title would not find it.
    EXPECT_EQ(test->text(), s.model->strings().testing);
    // Qt moves the focus away from a widget that is disabled while it has it. The focus check at
    // the end therefore proves that the window gives it back when the test is over.
    EXPECT_FALSE(test->isEnabled());
    ASSERT_TRUE(s.f.corrector->answer(CorrectionOutput{QStringLiteral("Validation test."), {}, {}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return test->isEnabled(); }, 5000));
    EXPECT_EQ(test->text(), s.model->strings().testKey);
    EXPECT_EQ(s.model->keyStatus(), KeyTestStatus::valid());
    EXPECT_EQ(QApplication::focusWidget(), test);
}

// The order is that of the first start. The system settings button comes first only while trust is
// missing, since it is hidden once trust is given. The picker goes by its label and the key field
// by the step's title.
TEST(SetupWindow, TabGoesDownTheStepsAndEveryControlHasAName)
{
    OpenSetup s;
    const SetupStrings &t = s.model->strings();
    QStringList names;
    for (const QWidget *control : tabStops(s.window()))
        names << spokenName(control);
    EXPECT_EQ(names, (QStringList{t.openSystemSettings, t.provider, t.keyTitle, t.testKey, t.saveKey, t.getKey,
                                  t.useLocalModel, t.trySampleName, t.skip}));
}

// What a screen reader reads: a window, a picker named by its label that tells its choice, and the
// key page as a link.
TEST(SetupWindow, ScreenReadersHearTheWindowThePickerByItsLabelAndTheLink)
{
    OpenSetup s;
    const SetupStrings &t = s.model->strings();
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(s.window());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), t.windowTitle);
    QAccessibleInterface *picker = QAccessible::queryAccessibleInterface(s.window()->findChild<QComboBox *>());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->role(), QAccessible::ComboBox);
    EXPECT_EQ(picker->text(QAccessible::Name), t.provider);
    EXPECT_EQ(picker->text(QAccessible::Value), "OpenAI");
    EXPECT_TRUE(picker->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    // Stays null when no label has the key page's accessible name, which the assertion after the
    // loop catches before it is used.
    QAccessibleInterface *link = nullptr;
    for (QLabel *label : s.window()->findChildren<QLabel *>())
        if (label->accessibleName() == t.getKey)
            link = QAccessible::queryAccessibleInterface(label);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->role(), QAccessible::Link);
    EXPECT_TRUE(link->text(QAccessible::Value).startsWith("https://"));
}

// Each step's symbol says whether the step is done, the way it looks: a check mark or an empty circle.
TEST(SetupWindow, ScreenReadersHearWhetherEachStepIsDone)
{
    // Collects the spoken names of the step symbols in the order findChildren gives them, the
    // trust step before the key step. Trusted without a key, for example, gives done and then not
    // done. A symbol without a name says nothing about a step and is left out, as is a hidden one.
    auto stepStates = [](const OpenSetup &s) {
        QStringList names;
        for (QLabel *label : s.window()->findChildren<QLabel *>()) {
            // dynamic_cast goes by the C++ type, so it works whether or not the class declares
            // Q_OBJECT.
            auto *symbol = dynamic_cast<SymbolLabel *>(label);
            if (!symbol)
                continue;
            QAccessibleInterface *image = QAccessible::queryAccessibleInterface(symbol);
            const QString name = image->text(QAccessible::Name);
            if (symbol->isVisibleTo(s.window()) && !name.isEmpty()) {
                EXPECT_EQ(image->role(), QAccessible::Graphic) << name.toStdString();
                names << name;
            }
        }
        return names;
    };
    OpenSetup missing;
    const SetupStrings &t = missing.model->strings();
    EXPECT_EQ(stepStates(missing), (QStringList{t.stepNotDone, t.stepNotDone}));
    OpenSetup done(QStringLiteral("en"), true, true);
    EXPECT_EQ(stepStates(done), (QStringList{t.stepDone, t.stepDone}));
    OpenSetup half(QStringLiteral("de"), true, false);
    const SetupStrings german(Localizer(QStringLiteral("de"), {}));
    EXPECT_EQ(stepStates(half), (QStringList{german.stepDone, german.stepNotDone}));

    // No key, with the model on this computer switched on here: the key step is optional, not done,
    // and the window says so.
    OpenSetup local(QStringLiteral("en"), true, false);
    // The server has to be available before the click, or the click would report a problem and not
    // switch the model on.
    local.f.onDevice->current = OnDeviceStatus::available();
    local.button(t.useLocalModel)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return local.model->localModelOn(); }));
    EXPECT_EQ(stepStates(local), (QStringList{t.stepDone, t.stepOptional}));
    EXPECT_TRUE(shownTexts(local.window()).contains(t.keyOptional));
    EXPECT_TRUE(shownTexts(local.window()).contains(t.introLocalModel));
    // The optional wording replaces the usual key text and intro; the window must not show both.
    EXPECT_FALSE(shownTexts(local.window()).contains(t.keyDetail));
    EXPECT_FALSE(shownTexts(local.window()).contains(t.intro));
}

// The last step says how a correction is made with the shortcut as it is now, and offers a sentence
// with mistakes, all of it selected when Tab reaches it, to make the first one on.
TEST(SetupWindow, TheLastStepTeachesTheShortcutAndOffersASentenceToTryItOn)
{
    OpenSetup s;
    const SetupStrings &t = s.model->strings();
    // Taken once, before the shortcut changes, so it holds only the first wording of the step.
    const QStringList texts = [&] {
        QStringList shown;
        for (const QLabel *label : s.window()->findChildren<QLabel *>())
            if (label->isVisibleTo(s.window()))
                shown << label->text();
        return shown;
    }();
    EXPECT_TRUE(texts.contains(t.tryTitle));
    EXPECT_TRUE(texts.contains(t.tryDetail(QStringLiteral("Ctrl+Shift+]"), false)));
    // Found by its accessible name, because the key field is a line edit too.
    QLineEdit *sample = nullptr;
    for (QLineEdit *field : s.window()->findChildren<QLineEdit *>())
        if (field->accessibleName() == t.trySampleName)
            sample = field;
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->text(), t.trySample);
    // The focus reason matters: QLineEdit selects its whole text when the focus comes by Tab, not
    // on a plain setFocus.
    sample->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(sample->selectedText(), t.trySample);

    // Recorded anew in the settings meanwhile: the step says so when the window is active again.
    s.f.shortcut = QStringLiteral("Ctrl+Alt+K");
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    s.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.window()));
    bool told = false;
    for (const QLabel *label : s.window()->findChildren<QLabel *>())
        told = told || label->text() == t.tryDetail(QStringLiteral("Ctrl+Alt+K"), false);
    EXPECT_TRUE(told);
}

// Each state in each language, light and dark: every text has the room it needs.
// Setup has no address field: its message that no server answers says where the address is changed,
// and names the address in use, also after the settings changed it. An address not on this computer
// is said, with room for the whole note, before and after the switch is on.
TEST(SetupWindow, TheModelOnThisComputerNamesTheAddressInUseAndWhereItIsChanged)
{
    OpenSetup s(QStringLiteral("en"), true, false);
    const SetupStrings &t = s.model->strings();
    const auto said = [&] { return shownTexts(s.window()).join(u'\n'); };
    // Finds the note for a host by its exact text, hidden or not, and gives null when no label has
    // that text. Whether it is shown is checked apart.
    const auto awayNote = [&](const QString &host) -> QLabel * {
        for (QLabel *label : s.window()->findChildren<QLabel *>())
            if (label->text() == onDeviceNotLoopbackText(t.localizer(), host))
                return label;
        return nullptr;
    };
    s.f.onDevice->current = OnDeviceStatus::unavailable(OnDeviceUnavailableReason::notEnabled);
    ASSERT_TRUE(s.button(t.useLocalModel));
    // With no server the click does not switch the model on; it leaves a problem for the window to
    // tell.
    s.button(t.useLocalModel)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.model->localModelProblem().has_value(); }));
    EXPECT_TRUE(said().contains(QStringLiteral("http://127.0.0.1:11434/v1")));
    EXPECT_TRUE(said().contains(QStringLiteral("in the Providers tab of Settings")));
    EXPECT_FALSE(said().contains(QStringLiteral("enter its address")));
    // The address is on this computer, so the note may be missing or hidden, but not shown.
    const QLabel *here = awayNote(QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(here && here->isVisible());

    s.f.localModel.address = QStringLiteral("http://192.168.1.50:11434/v1"); // changed in the settings
    // Changing the fixture's setting does nothing until the model is told to follow it, so each
    // change of address below is followed by this call.
    runToCompletion(s.model->followLocalModelSetting());
    // Qt posts layout requests and does not run them at once. They are delivered here for every
    // widget, so the heights measured below are those with the new message and the note in place.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
    EXPECT_TRUE(said().contains(QStringLiteral("No local model server answers at http://192.168.1.50:11434/v1.")));
    EXPECT_FALSE(said().contains(QStringLiteral("127.0.0.1")));
    QLabel *note = awayNote(QStringLiteral("192.168.1.50"));
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->isVisible());
    EXPECT_GT(note->height(), 0);
    // heightForWidth is the height the wrapped text needs at this width; a smaller label would cut
    // its last lines.
    EXPECT_GE(note->height(), note->heightForWidth(note->width()));

    // A screen reader hears the address as shown, and none that is refused as too long.
    const auto described = [&] {
        // Gathers the descriptions of all labels, hidden ones too, so a stale one left on a hidden
        // label would be found as well.
        QStringList descriptions;
        for (const QLabel *label : s.window()->findChildren<QLabel *>())
            if (!label->accessibleDescription().isEmpty())
                descriptions << label->accessibleDescription();
        return descriptions;
    };
    EXPECT_THAT(described(), ::testing::ElementsAre(QStringLiteral("http://192.168.1.50:11434/v1")));
    // The part before the filler has 23 characters, so the address is 1523 long, yet what is
    // spoken must stay under 200.
    s.f.localModel.address = QStringLiteral("http://127.0.0.1:11434/") + QString(1500, u'v');
    runToCompletion(s.model->followLocalModelSetting());
    ASSERT_EQ(described().size(), 1);
    EXPECT_LT(described()[0].size(), 200) << "cut as the label shows it";
    // The filler alone is as long as the limit, so the whole address is 23 characters over it. The
    // reason is set by hand to match, as the fixture's status is whatever the test puts there.
    s.f.localModel.address = QStringLiteral("http://127.0.0.1:11434/") + QString(maxLocalModelAddressLength, u'v');
    s.f.onDevice->current = OnDeviceStatus::unavailable(OnDeviceUnavailableReason::addressTooLong);
    runToCompletion(s.model->followLocalModelSetting());
    ASSERT_EQ(s.model->localModelProblem(), OnDeviceUnavailableReason::addressTooLong);
    EXPECT_THAT(described(), ::testing::IsEmpty());
    // Back to the address on another computer, so that the switch is turned on with the note
    // showing.
    s.f.localModel.address = QStringLiteral("http://192.168.1.50:11434/v1");
    s.f.onDevice->current = OnDeviceStatus::unavailable(OnDeviceUnavailableReason::notEnabled);
    runToCompletion(s.model->followLocalModelSetting());

    s.f.localModel.enabled = true; // switched on in the settings
    runToCompletion(s.model->followLocalModelSetting());
    EXPECT_TRUE(said().contains(t.localModelOn));
    EXPECT_TRUE(note->isVisible());
    // Done without any key: trust and the model on this computer are enough to complete setup.
    EXPECT_TRUE(s.button(t.done));
}

TEST(SetupWindow, TextsFitInEveryLanguageAndState)
{
    // The palette belongs to the whole application, so the first one is kept and put back for the
    // tests that run after this one.
    const QPalette light = QApplication::palette();
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? darkPalette() : light);
        for (const QString &language : Localizer::supportedLanguages()) {
            SCOPED_TRACE(language.toStdString());
            // This one window goes through the key's states in turn: nothing typed, key required,
            // save failed, stored but untested, working, and then the two questions. Each state
            // builds on the one before, so the order can't be changed freely.
            OpenSetup missing(language);
            EXPECT_THAT(cutTexts(missing.window()), ::testing::IsEmpty());
            EXPECT_THAT(textsCutAtTheTop(missing.window()), ::testing::IsEmpty());
            const QString suffix = language + (dark ? QStringLiteral("-dark") : QString());
            saveScreenshot(missing.window(), QStringLiteral("setup-first-") + suffix);

            missing.model->saveKey(); // the key-required status
            missing.f.items->failure = -25308;
            missing.model->setKeyDraft(QStringLiteral("sk-1"));
            missing.model->saveKey();
            EXPECT_THAT(cutTexts(missing.window()), ::testing::IsEmpty());
            saveScreenshot(missing.window(), QStringLiteral("setup-error-") + suffix);

            // The draft from the failed save is still there, so saving again stores it without
            // typing anything.
            missing.f.items->failure.reset();
            missing.model->saveKey(); // stored, its test running
            EXPECT_THAT(cutTexts(missing.window()), ::testing::IsEmpty());
            saveScreenshot(missing.window(), QStringLiteral("setup-untested-") + suffix);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !missing.f.corrector->calls().empty(); }, 5000));
            answerTest(missing.f, true);
            ASSERT_TRUE(QTest::qWaitFor([&] { return missing.model->keyWorks(); }, 5000));
            // The first key was saved and works; a new draft is needed for closing to have
            // something to ask about.
            missing.model->setKeyDraft(QStringLiteral("sk-2"));
            missing.window()->close();
            // A missing question is reported without ending the test, so the remaining languages
            // are still measured.
            if (QMessageBox *question = missing.window()->unsavedKeyQuestion(); question && QTest::qWaitForWindowExposed(question)) {
                EXPECT_THAT(cutTexts(question), ::testing::IsEmpty());
                saveScreenshot(question, QStringLiteral("setup-unsaved-question-") + suffix);
                question->button(QMessageBox::Cancel)->click();
            } else {
                ADD_FAILURE() << "no question about the typed key";
            }
            // The question has to be gone before the next one is looked for, as both come from the
            // same accessor.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !missing.window()->unsavedKeyQuestion(); }, 5000));
            missing.button(missing.model->strings().testKey)->click();
            // The second call of this window: the first was the test that followed the save.
            ASSERT_TRUE(QTest::qWaitFor([&] { return missing.f.corrector->calls().size() == 2; }, 5000));
            answerTest(missing.f, false);
            // Waits for the refusal to arrive, because Save Key asks its question only about a key
            // already refused.
            ASSERT_TRUE(QTest::qWaitFor([&] { return missing.model->keyStatus() != KeyTestStatus::testing(); }, 5000));
            missing.button(missing.model->strings().saveKey)->click();
            if (QMessageBox *question = missing.window()->unsavedKeyQuestion(); question && QTest::qWaitForWindowExposed(question)) {
                EXPECT_EQ(question->text(), missing.model->strings().rejectedKeyQuestion);
                EXPECT_THAT(cutTexts(question), ::testing::IsEmpty());
                saveScreenshot(question, QStringLiteral("setup-rejected-question-") + suffix);
                question->button(QMessageBox::Cancel)->click();
            } else {
                ADD_FAILURE() << "no question about the rejected key";
            }

            OpenSetup done(language, true, true);
            EXPECT_THAT(cutTexts(done.window()), ::testing::IsEmpty());
            EXPECT_THAT(textsCutAtTheTop(done.window()), ::testing::IsEmpty());
            saveScreenshot(done.window(), QStringLiteral("setup-done-") + suffix);

            // No key, and the model on this computer: first with no server, then switched on.
            OpenSetup local(language, true, false);
            local.f.onDevice->current = OnDeviceStatus::unavailable(OnDeviceUnavailableReason::notEnabled);
            ASSERT_TRUE(local.button(local.model->strings().useLocalModel));
            local.button(local.model->strings().useLocalModel)->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return local.model->localModelProblem().has_value(); }));
            EXPECT_THAT(cutTexts(local.window()), ::testing::IsEmpty());
            saveScreenshot(local.window(), QStringLiteral("setup-local-unavailable-") + suffix);
            // The switch is still off after the failed click, so this state shows the problem and
            // the note about the other computer together, the most text this step has to fit here.
            local.f.localModel.address = QStringLiteral("http://192.168.1.50:11434/v1");
            runToCompletion(local.model->followLocalModelSetting());
            EXPECT_THAT(cutTexts(local.window()), ::testing::IsEmpty());
            saveScreenshot(local.window(), QStringLiteral("setup-local-away-") + suffix);
            // The same switch is clicked again now that a server answers, and this time it goes
            // on.
            local.f.onDevice->current = OnDeviceStatus::available();
            local.button(local.model->strings().useLocalModel)->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return local.model->localModelOn(); }));
            EXPECT_TRUE(local.button(local.model->strings().done)); // no key, and setup is done
            EXPECT_THAT(cutTexts(local.window()), ::testing::IsEmpty());
            saveScreenshot(local.window(), QStringLiteral("setup-local-on-") + suffix);

            OpenSetup wayland(language, true, true, DesktopSession{.tray = true, .wayland = true});
            EXPECT_THAT(cutTexts(wayland.window()), ::testing::IsEmpty());
            saveScreenshot(wayland.window(), QStringLiteral("setup-wayland-") + suffix);
        }
    }
    QApplication::setPalette(light);
}

// Every step's texts are readable on their own background and every control's glyph and indicator
// stands out (WCAG AA, measured on the rendered pixels), with a refused save, with the key stored and
// on this computer's model, and of the question about a typed key, under Fusion and Adwaita, light and dark.
TEST(SetupWindow, EveryTextAndControlReachesAAInEveryLook)
{
    for (const ContrastLook &look : everyLook()) {
        if (!applyLook(look, darkPalette))
            GTEST_SKIP() << look.style << " is not installed";
        // Measures the window as it stands and saves a picture of it. The state goes into the
        // report and the file name; the look's name is put in lower case with dashes for spaces to
        // suit a file name.
        auto expectReadable = [&](OpenSetup &s, const char *state) {
            EXPECT_THAT(unreadableParts(s.window(), std::string("setup ") + state, look.name), ::testing::IsEmpty());
            saveScreenshot(s.window(), QStringLiteral("contrast-setup-%1-%2")
                                           .arg(QString::fromLatin1(state), QString::fromLatin1(look.name).toLower().replace(' ', '-')));
        };
        OpenSetup missing;
        expectReadable(missing, "first");
        missing.f.items->failure = -25308;
        missing.model->setKeyDraft(QStringLiteral("sk-1"));
        missing.model->saveKey();
        expectReadable(missing, "error");
        // The failure is lifted and another key typed, so the window now holds an unsaved draft
        // and closing it raises the question, which is measured as a window of its own.
        missing.f.items->failure.reset();
        missing.model->setKeyDraft(QStringLiteral("sk-2"));
        missing.window()->close();
        QMessageBox *question = missing.window()->unsavedKeyQuestion();
        ASSERT_TRUE(question && QTest::qWaitForWindowExposed(question)) << "a question about the typed key";
        EXPECT_THAT(unreadableParts(question, "setup unsaved key question", look.name), ::testing::IsEmpty());
        question->button(QMessageBox::Cancel)->click();

        OpenSetup done(QStringLiteral("en"), true, true);
        expectReadable(done, "done");

        OpenSetup local(QStringLiteral("en"), true, false);
        local.f.onDevice->current = OnDeviceStatus::unavailable(OnDeviceUnavailableReason::notEnabled);
        ASSERT_TRUE(local.button(local.model->strings().useLocalModel));
        local.button(local.model->strings().useLocalModel)->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return local.model->localModelProblem().has_value(); }));
        expectReadable(local, "local-unavailable");

        OpenSetup wayland(QStringLiteral("en"), true, true, DesktopSession{.tray = true, .wayland = true});
        expectReadable(wayland, "wayland");
    }
    restoreFusion();
}

// The language changed while the window is open: every text fits its new words as after a restart.
TEST(SetupWindow, TextsFitAfterALiveLanguageChange)
{
    forEachLanguageChange([](const QString &before, const QString &language, bool dark) {
        SCOPED_TRACE((before + " to " + language).toStdString());
        OpenSetup s(before);
        // The status is raised before the change on purpose: a message already on screen has to be
        // fitted in the new language too, not only the fixed texts.
        s.model->saveKey(); // the key-required status, in the old language
        s.model->setStrings(SetupStrings(Localizer(language, {})));
        // Lets the queued layout work run, so the sizes measured are those for the new texts.
        QTest::qWait(0);
        EXPECT_THAT(cutTexts(s.window()), ::testing::IsEmpty());
        saveScreenshot(s.window(), QStringLiteral("setup-%1-to-%2%3").arg(before, language, dark ? QStringLiteral("-dark") : QString()));
    });
}

} // namespace
