// The editor window's widgets: bindings, enabled states, the error notice and its offer, the
// preset prompt, the keyboard shortcut and the accessible names.
#include "tests/editor/view/EditorWindowFixture.h"
#include "tests/support/fixtures/WidgetChecks.h"

#include "app/editor/view/EditRow.h"
#include "app/editor/view/NoTrayNotice.h"
#include "app/editor/view/PresetNamePrompt.h"
#include "core/async/RunToCompletion.h"
#include "core/correction/Models.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace ww;
using namespace ww::test;

namespace {

// Each direction is read straight after the change, with no settle() between, so the binding has
// to act at once and not through the event loop.
TEST(EditorWindow, EditorAndModelFollowEachOther)
{
    EditorWindowFixture f;
    f.show();
    QPlainTextEdit *editor = f.view()->editor()->editor();
    EXPECT_TRUE(editor->hasFocus()) << "the editor takes the focus when it comes on screen";

    QTest::keyClicks(editor, "Helo");
    EXPECT_EQ(f.model->input(), "Helo");
    f.model->setInput("Hello there");
    EXPECT_EQ(editor->toPlainText(), "Hello there");
    EXPECT_EQ(editor->placeholderText(), f.model->strings().inputPlaceholder);
}

// Follows one text through paste, correction, a partly rejected review and copy, comparing it
// character by character in the model, in the request to the corrector, in the field and on the
// clipboard.
TEST(EditorWindow, TheUsersTextGoesToTheModelAndComesBackUnchangedOutsideAcceptedEdits)
{
    // No-break spaces of French punctuation and figures, a line separator and CR LF line breaks.
    const QString typed = QString::fromUtf8("Bonjour\u00a0! Il a fait 10\u202f000\u00a0€\r\nde chifre d\u2019affaire.\u2028Merci\r\n");
    // Two words differ, which gives the two edits counted below: index 0 turns "chifre" into
    // "chiffre", index 1 turns "affaire" into "affaires".
    const QString corrected = QString(typed).replace("chifre", "chiffre").replace("affaire", "affaires");
    EditorWindowFixture f;
    f.show();
    // The type matters for the comparison through text(): QPlainTextEdit's own toPlainText() gives
    // plain spaces for no-break spaces and \n for line separators, so it could not show that the
    // text came back exactly.
    ExactTextEdit *editor = f.view()->editor()->editor();
    QApplication::clipboard()->setText(typed);
    editor->paste();
    EXPECT_EQ(f.model->input(), typed);

    f.correctors->thenAnswer(corrected);
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    f.settle();
    ASSERT_EQ(f.correctors->calls().size(), 1u);
    EXPECT_EQ(f.correctors->calls()[0].input.text, typed) << "the model gets the text as typed";
    ASSERT_TRUE(f.model->review().has_value());
    ASSERT_EQ(f.model->review()->edits.size(), 2u);
    f.model->toggleEdit(f.model->review()->edits[1].id); // keeps "affaire"
    QTest::mouseClick(buttonTitled(f.window(), f.model->strings().replaceInput), Qt::LeftButton);
    // Only the edit at index 0 is still accepted when the button is pressed, so one word changes
    // and "affaire" stays; the spaces, the U+2028 and both CR LF breaks have to be those of the
    // pasted text.
    const QString accepted = QString(typed).replace("chifre", "chiffre");
    EXPECT_EQ(f.model->input(), accepted);
    EXPECT_EQ(editor->text(), accepted);

    editor->selectAll();
    editor->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), accepted) << "copied from the editor as it stands";
}

// Every text the program puts in the field, by Replace Text, Restore Original, Clear or a review
// from another application, is one step Ctrl+Z in the field takes back, the model following; the
// field's menu offers Undo for it, and redo gives the program's text again.
TEST(EditorWindow, ATextTheProgramPutsInTheFieldIsOneStepUndoTakesBack)
{
    // The CR LF and the no-break space make the undo and redo comparisons exact ones too, not just
    // comparisons of the words.
    const QString typed = QStringLiteral("Teh cat sat on teh mat.\r\nMerci\u00a0!");
    const QString corrected = QStringLiteral("The cat sat on the mat.\r\nMerci\u00a0!");
    // Each act starts with the typed text in both the field and the model. The pair it returns is
    // what a single undo and a single redo have to give, so an action that took two undo steps
    // would fail on the first value.
    const struct {
        const char *name;
        // Gives the field's text just before the program set it and the text it set.
        std::function<std::pair<QString, QString>(EditorWindowFixture &)> act;
    } settings[] = {
        {"Replace Text",
         [&](EditorWindowFixture &f) {
             f.correctors->thenAnswer(corrected);
             QTest::keyClick(f.view()->editor()->editor(), Qt::Key_Return, Qt::ControlModifier);
             f.settle();
             EXPECT_TRUE(f.model->review());
             QTest::mouseClick(buttonTitled(f.window(), f.model->strings().replaceInput), Qt::LeftButton);
             return std::pair{typed, corrected};
         }},
        {"Restore Original, after typing beside the review",
         [&](EditorWindowFixture &f) {
             f.correctors->thenAnswer(corrected);
             ExactTextEdit *field = f.view()->editor()->editor();
             QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
             f.settle();
             EXPECT_TRUE(f.model->review());
             // The cursor goes to the end first because the expected text before the restore is
             // the typed text with "?" after its last character.
             field->moveCursor(QTextCursor::End);
             QTest::keyClicks(field, "?");
             QTest::mouseClick(buttonTitled(f.window(), f.model->strings().restoreOriginal), Qt::LeftButton);
             // The field no longer equals the review's original here. Undoing the restore has to
             // bring the added "?" back, not jump to the text as it was pasted.
             return std::pair{typed + "?", typed};
         }},
        {"Clear",
         [&](EditorWindowFixture &f) {
             QTest::mouseClick(f.view()->clearButton(), Qt::LeftButton);
             return std::pair{typed, QString()};
         }},
        {"a review from another application",
         [&](EditorWindowFixture &f) {
             // The review carries its own original, "Helo", which has nothing to do with the text
             // in the field. showReview() puts that original in the field, and undo has to bring
             // the user's text back.
             const CorrectionReview review = Review::make(QStringLiteral("Helo"), QStringLiteral("Hello"));
             f.model->showReview(review);
             return std::pair{typed, review.original};
         }},
    };
    for (const auto &setting : settings) {
        SCOPED_TRACE(setting.name);
        EditorWindowFixture f;
        f.show();
        ExactTextEdit *field = f.view()->editor()->editor();
        QApplication::clipboard()->setText(typed);
        field->paste();
        ASSERT_EQ(f.model->input(), typed);
        const auto [before, put] = setting.act(f);
        // Field and model both have to hold the program's text before undo is tried, so that a
        // later mismatch can only come from the undo or redo itself.
        ASSERT_EQ(field->text(), put);
        ASSERT_EQ(f.model->input(), put);

        // createStandardContextMenu() hands a new menu to its caller, which therefore has to
        // delete it. It is made after the act, since its entries are enabled by the state at the
        // time of creation.
        const std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
        // Found by object name, so the check does not depend on the wording of the menu entry.
        const QAction *undo = menu->findChild<QAction *>(QStringLiteral("edit-undo"));
        ASSERT_NE(undo, nullptr);
        EXPECT_TRUE(undo->isEnabled());
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(field->text(), before);
        EXPECT_EQ(f.model->input(), before) << "the model has the text the field shows";
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(field->text(), put);
        EXPECT_EQ(f.model->input(), put);
    }
}

// Clear goes by whether there is anything to remove, be it text or a review; Correct goes by
// whether the text has more than white space.
TEST(EditorWindow, ClearAndCorrectAreEnabledByTheirRules)
{
    EditorWindowFixture f;
    f.show();
    QAbstractButton *clear = f.view()->clearButton();
    QAbstractButton *correct = f.view()->correctButton();
    struct Case {
        QString input;
        bool clearEnabled, correctEnabled;
    };
    // The middle case separates the two rules: three spaces can be cleared, but there is nothing
    // in them to correct.
    for (const Case &c : {Case{"", false, false}, Case{"   ", true, false}, Case{"text", true, true}}) {
        f.model->setInput(c.input);
        EXPECT_EQ(clear->isEnabled(), c.clearEnabled) << c.input.toStdString();
        EXPECT_EQ(correct->isEnabled(), c.correctEnabled) << c.input.toStdString();
    }
    // Input and review text are both empty here, so the existence of the review is the only thing
    // left that can enable Clear.
    f.model->setInput("");
    f.model->showReview(Review::make("", ""));
    f.model->setInput("");
    EXPECT_TRUE(clear->isEnabled()) << "a review is something to clear";
}

TEST(EditorWindow, DuringARunCorrectSaysSoAndOnlyTheLanguagePickerLocks)
{
    EditorWindowFixture f;
    f.show();
    // The gate holds the corrector's answer back until resume(), which keeps the run in its
    // loading state while the widgets are examined.
    FakeCorrectors::Gate gate;
    f.correctors->then(gate);
    f.model->setInput("Helo");
    QTest::mouseClick(f.view()->correctButton(), Qt::LeftButton);
    f.settle();
    ASSERT_TRUE(f.model->isLoading());
    EXPECT_EQ(f.view()->correctButton()->text(), f.model->strings().correcting);
    EXPECT_FALSE(f.view()->correctButton()->isEnabled());
    EXPECT_FALSE(f.view()->clearButton()->isEnabled());
    EXPECT_FALSE(f.view()->languagePicker()->isEnabled());
    EXPECT_TRUE(f.view()->modelPicker()->isEnabled());
    EXPECT_TRUE(f.view()->stylePicker()->isEnabled());
    EXPECT_TRUE(f.view()->presetPicker()->isEnabled());

    // The answer is given by hand, and settle() then lets the waiting run finish and the window
    // follow: the button gets its normal title back and the review appears.
    gate.resume(CorrectionOutput{"Hello", {}, {}});
    f.settle();
    EXPECT_EQ(f.view()->correctButton()->text(), f.model->strings().correct);
    EXPECT_TRUE(f.view()->reviewPanel()->isVisible());
}

// Presses the same shortcut twice in one window, first over blank text and then over real text, so
// that the first result cannot be put down to a shortcut that does not work at all.
TEST(EditorWindow, ControlReturnCorrectsOnlyWhenCorrectIsEnabled)
{
    EditorWindowFixture f;
    f.show();
    QPlainTextEdit *editor = f.view()->editor()->editor();
    f.model->setInput("  ");
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    // A run that was started wrongly needs the event loop to reach the corrector, so an empty call
    // list means something only after settling.
    f.settle();
    EXPECT_TRUE(f.correctors->calls().empty());

    f.correctors->thenAnswer("Hello.");
    f.model->setInput("Hello");
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    f.settle();
    EXPECT_EQ(f.correctors->calls().size(), 1u);
    EXPECT_EQ(f.view()->shortcutHint()->text(), f.model->strings().correctShortcut);
    EXPECT_TRUE(f.view()->shortcutHint()->text().contains("Ctrl"));
}

// Takes one notice through its states in order: hidden, shown with an offer, offer dismissed,
// shown again with another message, and gone after a retry that succeeds.
TEST(EditorWindow, ErrorNoticeOffersTheFreeModelUntilDismissedOrRetried)
{
    EditorWindowFixture f;
    f.show();
    ErrorNotice *notice = f.view()->errorNotice();
    EXPECT_FALSE(notice->isVisible());

    // The settings double is written directly, so the model has to reload to take the new id over.
    f.settings->storedModel = "gpt-5.4";
    f.model->reload();
    f.model->setInput("Helo");
    f.correctors->thenFail("The service is busy.", RetryKind::capacity);
    // The run is driven to its end first; settle() then gives the widgets their turn before
    // visibility is checked.
    runToCompletion(f.model->correct());
    f.settle();
    ASSERT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->message()->text(), "The service is busy.");
    ASSERT_TRUE(notice->offer()->isVisible());
    EXPECT_TRUE(notice->offer()->text().contains("OpenRouter Free"));

    QTest::mouseClick(notice->dismissButton(), Qt::LeftButton);
    EXPECT_FALSE(notice->offer()->isVisible());
    EXPECT_TRUE(notice->isVisible()) << "the message stays";

    // The message has the shape of a key for the program's own texts. If the notice looked
    // messages up, this one could come out as something else.
    f.correctors->thenFail("main.looksLikeAKey", RetryKind::capacity);
    runToCompletion(f.model->correct());
    f.settle();
    EXPECT_EQ(notice->message()->text(), "main.looksLikeAKey") << "shown literally";

    f.correctors->thenAnswer("Hello");
    // Dismissing took the earlier offer away, so a fallback is set again before Retry. Afterwards
    // the settings and the picker both have to name the free model, and the good answer queued
    // above has to close the notice.
    f.model->setFallbackModel(*Models::model(u"openrouter/free"));
    QTest::mouseClick(notice->retryButton(), Qt::LeftButton);
    f.settle();
    EXPECT_EQ(f.settings->storedModel, "openrouter/free");
    EXPECT_EQ(f.view()->modelPicker()->currentData().toString(), "openrouter/free");
    EXPECT_FALSE(notice->isVisible());
}

// Works the pickers through the signal a user's choice sends, then reads what arrived in the
// settings double or in the model.
TEST(EditorWindow, PickersWriteTheSettingsButTheLanguageStaysInTheWindow)
{
    EditorWindowFixture f;
    f.show();
    QComboBox *models = f.view()->modelPicker();
    // The row is looked up by model id, so the test does not depend on how many models the list
    // holds. findData() gives -1 for an unknown id, which the assertion below stops at.
    const int free = models->findData("openrouter/free");
    ASSERT_GE(free, 0);
    EXPECT_EQ(models->itemText(0), f.model->strings().paidModels);
    EXPECT_FALSE(models->model()->flags(models->model()->index(0, 0)) & Qt::ItemIsSelectable) << "a heading";
    // The heading right above this row is the one for free models, so openrouter/free has to be
    // the first entry of its section.
    EXPECT_EQ(models->itemText(free - 1), f.model->strings().freeModels);
    // setCurrentIndex() alone does not emit activated(), which Qt keeps for choices made by the
    // user. The test therefore moves the index and sends the signal itself.
    models->setCurrentIndex(free);
    emit models->activated(free);
    EXPECT_EQ(f.model->modelId(), "openrouter/free");
    EXPECT_EQ(f.settings->storedModel, "openrouter/free");

    QComboBox *styles = f.view()->stylePicker();
    // The current index is not moved here, so the row number in the signal has to decide: row 4 is
    // the concise style.
    emit styles->activated(4);
    EXPECT_EQ(f.settings->storedStyle, WritingStyle::concise);

    QComboBox *languages = f.view()->languagePicker();
    // Row 3 is German. The result is read from the model's preference, not from the settings
    // double as for the model and the style.
    emit languages->activated(3);
    EXPECT_EQ(f.model->languagePreference(), LanguagePreference::de);
    // German is the chosen language by now, yet row 0 still has to name what was detected in the
    // text, here French. Detection thus goes on beside a fixed choice.
    f.model->setInput("Bonjour, je suis très content de vous voir et nous allons au marché avec les enfants.");
    EXPECT_EQ(languages->itemText(0), f.model->strings().autoLanguage(f.model->strings().languageName(DetectedLanguage::fr)));
    // No text, no verdict: the entry does not name an "unknown" language.
    for (const QString &text : {QString(), QStringLiteral("  \n")}) {
        f.model->setInput(text);
        EXPECT_EQ(languages->itemText(0), f.model->strings().autoLanguageUndetected);
    }
}

// With no key there is no model to pick: the row of pickers gives way to a row that leads to the
// keys, while the text field stays.
TEST(EditorWindow, NoModelsRowStandsInForEveryPicker)
{
    EditorWindowFixture f;
    // The fixture's constructor has already loaded two keys into the model, so clearing the double
    // is not enough without the reload.
    f.keys->keys.clear();
    f.model->reload();
    f.show();
    EXPECT_FALSE(f.view()->pickerRow()->isVisible());
    EXPECT_TRUE(f.view()->noModelsRow()->isVisible());
    EXPECT_TRUE(f.view()->editor()->isVisible());
    // Two counters, because openSettingsButton() has to call onOpenKeySettings and not
    // onOpenSettings; one counter could not tell the two callbacks apart.
    int opened = 0;
    int keysOpened = 0;
    f.model->onOpenSettings = [&] { ++opened; };
    f.model->onOpenKeySettings = [&] { ++keysOpened; };
    QTest::mouseClick(f.view()->openSettingsButton(), Qt::LeftButton);
    EXPECT_EQ(keysOpened, 1) << "the button beside the missing key opens the keys";
    EXPECT_EQ(opened, 0);
    // The two buttons lead to different places, so a screen reader must not announce them with the
    // same name.
    EXPECT_NE(f.view()->openSettingsButton()->accessibleName(), f.view()->settingsButton()->accessibleName());
}

// Return and Enter press the focused button, a tool button too, rather than nothing.
TEST(EditorWindow, ReturnPressesTheFocusedButton)
{
    EditorWindowFixture f;
    f.show();
    f.window()->activateWindow();
    // A widget has the keyboard focus only in an active window, and activation comes from the
    // window system some time after the request.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
    int helpOpened = 0;
    f.model->onOpenHelp = [&] { ++helpOpened; };
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        f.view()->helpButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.view()->helpButton(), key);
        // The count is polled, as the press may take effect only after the key event has returned.
        // The callback has to run once for each key: 1 after Return, 2 after Enter.
        QTRY_COMPARE(helpOpened, key == Qt::Key_Return ? 1 : 2);
    }
    // The text can be corrected, so the Correct button is enabled too. A Return that went there
    // instead of to Clear would show up as a call to the corrector.
    f.model->setInput(QStringLiteral("Some text"));
    f.view()->clearButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.view()->clearButton(), Qt::Key_Return);
    QTRY_VERIFY(f.model->input().isEmpty());
    EXPECT_TRUE(f.correctors->calls().empty()) << "Return on a button never starts a correction";
}

// Replace Text and Restore Original close the review with the focus on one of its buttons: the
// focus goes to the text they put back, pressed by key or by mouse, not to the window's first control.
TEST(EditorWindow, TheTextFieldTakesTheFocusBackFromTheReview)
{
    // The values are zero-based positions in ReviewPanel::buttons(). A button put in before these
    // two moves both, and the numbers have to follow.
    enum Button { replace = 3, restore = 4 }; // in the panel's reading order
    const struct {
        const char *label;
        Button button;
        bool byKey;
        const char *text;
    } cases[] = {
        {"Replace Text by Space", replace, true, "Hello world"},
        {"Replace Text by mouse", replace, false, "Hello world"},
        {"Restore Original by Space", restore, true, "Helo wrld"},
        {"Restore Original by mouse", restore, false, "Helo wrld"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EditorWindowFixture f;
        f.show();
        f.window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
        // The field and the review start from the same original. Restoring therefore gives "Helo
        // wrld", and replacing, with every edit still accepted, gives "Hello world".
        f.model->setInput(QStringLiteral("Helo wrld"));
        f.model->showReview(Review::make("Helo wrld", "Hello world"));
        f.settle();
        auto *button = qobject_cast<QAbstractButton *>(f.view()->reviewPanel()->buttons()[c.button]);
        ASSERT_TRUE(button);
        // Qt passes the focus on along the focus chain when the focused widget is hidden. The
        // focus is set explicitly, for the mouse cases too, so that each case really closes the
        // review from under a focused button.
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        if (c.byKey)
            QTest::keyClick(button, Qt::Key_Space);
        else
            QTest::mouseClick(button, Qt::LeftButton);
        f.settle();
        EXPECT_FALSE(f.model->review().has_value());
        EXPECT_EQ(f.model->input(), c.text);
        QWidget *focused = QApplication::focusWidget();
        EXPECT_EQ(focused, f.view()->editor()->editor()) << (focused ? focused->metaObject()->className() : "nothing");
    }
}

// One window goes through a preset's life, and the steps build on each other: a save, a cancelled
// prompt, a blank name, two cancelled deletions and a confirmed one. Only the first save stores
// anything, so the count stays at 1 until the last step.
TEST(EditorWindow, PresetPromptSavesTrimmedNamesAndStartsEmptyEachTime)
{
    EditorWindowFixture f;
    f.show();
    EXPECT_FALSE(f.view()->deletePresetButton()->isEnabled());
    // The same prompt object is used for every opening below, which is why a name left over from
    // the last time is something to check for.
    PresetNamePrompt *prompt = f.view()->presetPrompt();

    QTest::mouseClick(f.view()->savePresetButton(), Qt::LeftButton);
    ASSERT_TRUE(prompt->isVisible());
    // Two spaces on each side: the stored name and the picker's entry both have to read "Mail".
    QTest::keyClicks(prompt->nameField(), "  Mail  ");
    QTest::mouseClick(prompt->saveButton(), Qt::LeftButton);
    EXPECT_FALSE(prompt->isVisible());
    ASSERT_EQ(f.presets->stored.size(), 1u);
    EXPECT_EQ(f.presets->stored[0].name, "Mail");
    // A newly saved preset is also the chosen one, and that is what enables Delete, which was
    // disabled at the start.
    EXPECT_EQ(f.view()->presetPicker()->currentText(), "Mail");
    EXPECT_TRUE(f.view()->deletePresetButton()->isEnabled());

    QTest::mouseClick(f.view()->savePresetButton(), Qt::LeftButton);
    EXPECT_TRUE(prompt->nameField()->text().isEmpty());
    QTest::keyClicks(prompt->nameField(), "Other");
    QTest::mouseClick(prompt->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(f.presets->stored.size(), 1u) << "cancel saves nothing";

    QTest::mouseClick(f.view()->savePresetButton(), Qt::LeftButton);
    EXPECT_FALSE(prompt->nameRequired()->isVisibleTo(prompt));
    // Three spaces trim to nothing, so they count as no name, but unlike a cancelled prompt this
    // one stays open.
    QTest::keyClicks(prompt->nameField(), "   ");
    QTest::mouseClick(prompt->saveButton(), Qt::LeftButton);
    EXPECT_EQ(f.presets->stored.size(), 1u) << "an empty name saves nothing";
    EXPECT_TRUE(prompt->isVisible()) << "and the prompt stays, saying why";
    EXPECT_TRUE(prompt->nameRequired()->isVisible());
    EXPECT_EQ(prompt->nameRequired()->text(), f.model->strings().presetNameRequired);
    QTest::keyClicks(prompt->nameField(), "x");
    EXPECT_FALSE(prompt->nameRequired()->isVisible()) << "typing takes the reason away";
    QTest::mouseClick(prompt->cancelButton(), Qt::LeftButton);

    // Delete asks first, naming the preset; Cancel keeps it.
    QTest::mouseClick(f.view()->deletePresetButton(), Qt::LeftButton);
    QMessageBox *question = f.view()->deletePresetQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->isVisible());
    EXPECT_EQ(question->text(), f.model->strings().deletePresetQuestion("Mail"));
    EXPECT_EQ(f.presets->stored.size(), 1u) << "nothing is deleted before the answer";
    QTest::keyClick(question, Qt::Key_Escape);
    EXPECT_EQ(f.presets->stored.size(), 1u) << "Escape cancels";
    // Lets queued work of the closed question run before the next one is asked. The question is
    // also fetched anew after each click, since the pointer to an answered one must not be relied
    // on.
    QCoreApplication::processEvents();

    QTest::mouseClick(f.view()->deletePresetButton(), Qt::LeftButton);
    question = f.view()->deletePresetQuestion();
    ASSERT_NE(question, nullptr);
    QTest::keyClick(question, Qt::Key_Return);
    EXPECT_EQ(f.presets->stored.size(), 1u) << "Return is Cancel: the default never deletes";
    QCoreApplication::processEvents();

    QTest::mouseClick(f.view()->deletePresetButton(), Qt::LeftButton);
    question = f.view()->deletePresetQuestion();
    ASSERT_NE(question, nullptr);
    // Looked up by role, so the test does not depend on the button's title. Without a button of
    // that role the pointer stays null and the assertion stops the test.
    QAbstractButton *remove = nullptr;
    for (QAbstractButton *button : question->buttons())
        if (question->buttonRole(button) == QMessageBox::DestructiveRole)
            remove = button;
    ASSERT_NE(remove, nullptr);
    remove->click();
    EXPECT_TRUE(f.presets->stored.empty());
    // With the only preset gone, the picker falls back to its entry for settings that belong to no
    // preset.
    EXPECT_EQ(f.view()->presetPicker()->currentText(), f.model->strings().customPreset);
}

TEST(EditorWindow, EveryControlHasAnAccessibleName)
{
    EditorWindowFixture f;
    // Set before the window is shown, so that the controls a review and a fallback bring with them
    // can be among those examined.
    f.model->showReview(Review::make("I has a apple", "I have an apple"));
    f.model->setFallbackModel(*Models::model(u"openrouter/free"));
    f.show();
    for (QWidget *widget : f.window()->findChildren<QWidget *>()) {
        // qobject_cast also matches derived classes, so tool buttons, push buttons and check boxes
        // all count as QAbstractButton, and ExactTextEdit as a plain text edit.
        const bool control = qobject_cast<QAbstractButton *>(widget) || qobject_cast<QComboBox *>(widget)
            || qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<QLineEdit *>(widget);
        // Widgets directly inside a combo box are its inner parts; the box itself carries the
        // name.
        if (control && widget->isVisibleTo(f.window()) && !qobject_cast<QComboBox *>(widget->parentWidget())) {
            EXPECT_FALSE(widget->accessibleName().isEmpty()) << widget->metaObject()->className() << " " << widget->objectName().toStdString();
        }
    }
}

// What a screen reader hears beyond the names: the text field by its own name, with the placeholder
// as its description; an edit's two lines as the words removed and added, or kept and not added once
// the edit is rejected; the model picker's section titles as headings, not choices; no child the
// window does not have.
TEST(EditorWindow, ScreenReadersHearTheFieldTheEditsWordsAndThePickersHeadings)
{
    // German, because two of the checks below compare with German wording written out in full.
    EditorWindowFixture f(QStringLiteral("de"));
    // The sentences differ in one word, so the review has exactly one edit and the panel one row.
    f.model->showReview(Review::make("Ich habe gegesen und gelacht.", "Ich habe gegessen und gelacht."));
    f.show();
    const MainStrings &s = f.model->strings();

    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(f.view()->editor()->editor());
    ASSERT_TRUE(field);
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    EXPECT_EQ(field->text(QAccessible::Name), s.inputName);
    // If the two texts were equal, the checks of name and description could not tell whether the
    // placeholder had been read out as the name.
    EXPECT_NE(s.inputName, s.inputPlaceholder);
    EXPECT_EQ(field->text(QAccessible::Description), s.inputPlaceholder);

    ASSERT_EQ(f.view()->reviewPanel()->rows().size(), 1u);
    const EditRow *row = f.view()->reviewPanel()->rows()[0];
    // Captures the row pointer by reference, so after the pointer is set again further down, the
    // same lambda reads the labels of the new row.
    auto lineNames = [&] {
        return std::pair{QAccessible::queryAccessibleInterface(row->removedLabel())->text(QAccessible::Name),
                         QAccessible::queryAccessibleInterface(row->addedLabel())->text(QAccessible::Name)};
    };
    EXPECT_EQ(lineNames(), std::pair(s.removedWords("gegesen", true), s.addedWords("gegessen", true)));
    // The line above would pass with whatever wording the strings give; this one pins the words a
    // user hears.
    EXPECT_EQ(lineNames().first, QStringLiteral("Entfernt: gegesen"));
    f.model->toggleEdit(f.model->review()->edits[0].id);
    f.settle();
    // The row is taken from the panel again after the toggle, as a change to the review may
    // replace the row widgets.
    row = f.view()->reviewPanel()->rows()[0];
    EXPECT_EQ(lineNames(), std::pair(s.removedWords("gegesen", false), s.addedWords("gegessen", false)));
    EXPECT_EQ(lineNames().second, QStringLiteral("Nicht übernommen: gegessen"));

    QComboBox *models = f.view()->modelPicker();
    QAccessibleInterface *picker = QAccessible::queryAccessibleInterface(models);
    ASSERT_TRUE(picker);
    QAccessibleInterface *list = picker->child(0);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    // A screen reader moves both up and down the tree, so parent and child have to agree, here and
    // for each entry below.
    EXPECT_EQ(list->parent(), picker);
    // Headings count as children too, so child i and picker row i are the same entry throughout
    // the loop.
    ASSERT_EQ(list->childCount(), models->count());
    QStringList headings;
    int choices = 0;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface *entry = list->child(i);
        ASSERT_TRUE(entry);
        EXPECT_EQ(list->indexOfChild(entry), i);
        EXPECT_EQ(entry->parent(), list);
        EXPECT_EQ(entry->text(QAccessible::Name), models->itemText(i));
        // The expected role comes from the row's own flags: a selectable row has to be a list
        // item, any other a heading that offers neither selection nor focus.
        const bool choosable = models->model()->flags(models->model()->index(i, 0)) & Qt::ItemIsSelectable;
        if (choosable) {
            ++choices;
            EXPECT_EQ(entry->role(), QAccessible::ListItem) << i;
            EXPECT_TRUE(entry->state().selectable);
        } else {
            headings << entry->text(QAccessible::Name);
            EXPECT_EQ(entry->role(), QAccessible::Heading) << i;
            EXPECT_FALSE(entry->state().selectable || entry->state().focusable);
        }
    }
    // Compares the whole list, so a third heading, a missing one or the wrong order fails.
    EXPECT_EQ(headings, (QStringList{s.paidModels, s.freeModels}));
    EXPECT_GT(choices, 1);
    // Valid indexes end at count() - 1, so count() is the first one without a child.
    EXPECT_EQ(list->child(models->count()), nullptr);

    // The window's scroll area answers an index it has no child for, as a screen reader that counted
    // before a scroll bar went may ask, with none rather than a stray pointer.
    QAccessibleInterface *page = QAccessible::queryAccessibleInterface(f.view());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->child(page->childCount()), nullptr);
    EXPECT_EQ(page->child(page->childCount() + 2), nullptr);
    // So do the plain scroll areas inside it, the review's list among them.
    for (QScrollArea *area : f.view()->findChildren<QScrollArea *>()) {
        QAccessibleInterface *inside = QAccessible::queryAccessibleInterface(area);
        ASSERT_TRUE(inside);
        // An index far beyond the end is used here, where the checks above stay close to it.
        EXPECT_EQ(inside->child(inside->childCount() + 100000), nullptr) << area->metaObject()->className();
    }

    // Filled again, as a language change or a new key does, the entries follow the new rows.
    f.model->setStrings(MainStrings(Localizer(QStringLiteral("fr"), {})));
    f.settle();
    // The list interface from before the change is used on purpose: it has to stay usable and
    // report the refilled rows, not those it first saw.
    ASSERT_EQ(list->childCount(), models->count());
    EXPECT_EQ(list->child(models->count() - 1)->text(QAccessible::Name), models->itemText(models->count() - 1));
    // The strings are asked of the model again, as the expected heading is now the French one.
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), f.model->strings().paidModels);
}

// Reads the order from Qt's focus chain without pressing a key, so the window need not be active.
TEST(EditorWindow, TabGoesDownTheWindowAsItReads)
{
    EditorWindowFixture f;
    f.model->showReview(Review::make("Helo wrld", "Hello world"));
    f.show();

    // The focus chain is a ring through all widgets of the window, labels and containers included.
    // The walk ends when it is back at its start and keeps only widgets that are visible, enabled
    // and reachable by Tab.
    std::vector<QWidget *> chain;
    QWidget *widget = f.view()->settingsButton();
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(f.window()) && widget->isEnabled())
            chain.push_back(widget);
        widget = widget->nextInFocusChain();
    } while (widget != f.view()->settingsButton());
    // Gives a widget's position among the stops. One that is not a stop gets the length of the
    // list, which fails the comparison in which it should come first.
    auto at = [&](QWidget *w) { return std::find(chain.begin(), chain.end(), w) - chain.begin(); };
    // The button that deletes a preset is left out: no preset is chosen, so it is disabled and no
    // stop.
    const std::vector<QWidget *> expected{f.view()->settingsButton(), f.view()->modelPicker(), f.view()->stylePicker(),
                                          f.view()->languagePicker(), f.view()->presetPicker(), f.view()->savePresetButton(),
                                          f.view()->editor()->editor(), f.view()->helpButton(), f.view()->clearButton(),
                                          f.view()->correctButton(), f.view()->reviewPanel()->copyButton(),
                                          f.view()->reviewPanel()->rows().front()->toggle()};
    // Comparing neighbours is enough for the whole order, and it allows other stops to lie between
    // two expected ones.
    for (std::size_t i = 1; i < expected.size(); ++i)
        EXPECT_LT(at(expected[i - 1]), at(expected[i])) << "before " << expected[i]->accessibleName().toStdString();
}

// Pressed from the keyboard: one round from the top of the window to its bottom, every stop a
// control that shows its focus.
TEST(EditorWindow, TabStopsGoOnceRoundTheWindowInReadingOrder)
{
    EditorWindowFixture f;
    f.model->showReview(Review::make("Helo wrld", "Hello world"));
    f.show();
    // Brings in one more stop, the notice's dismiss button, expected second, right after the
    // settings button.
    f.view()->showNoTrayNotice();
    f.settle();
    f.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));

    EditorWindow *v = f.view();
    std::vector<QWidget *> expected{v->settingsButton(), v->noTrayNotice()->dismissButton(), v->modelPicker(),
                                    v->stylePicker(),    v->languagePicker(),                 v->presetPicker(),
                                    v->savePresetButton(), v->editor()->editor(),             v->helpButton(),
                                    v->clearButton(),    v->correctButton()};
    // The panel's buttons are taken in the panel's own order, and hidden or disabled ones are left
    // out because Tab passes over them.
    for (QWidget *button : v->reviewPanel()->buttons()) {
        if (button->isVisibleTo(f.window()) && button->isEnabled())
            expected.push_back(button);
    }
    for (EditRow *row : v->reviewPanel()->rows())
        expected.push_back(row->toggle());
    const std::vector<QWidget *> stops = tabStops(f.window());
    // Class names and spoken names are collected for the failure messages only; the comparison
    // itself is between widgets.
    std::vector<std::string> named;
    for (QWidget *stop : stops) {
        named.push_back(stop->metaObject()->className() + (" " + spokenName(stop).toStdString()));
        EXPECT_FALSE(showsNoFocus(stop)) << named.back();
    }
    // Stricter than the comparison of neighbours in the test above: an extra, missing or repeated
    // stop fails as well.
    EXPECT_EQ(stops, expected) << ::testing::PrintToString(named);
}

TEST(EditorWindow, LanguageChangeChangesEveryTextButTheName)
{
    EditorWindowFixture f;
    f.show();
    f.model->setStrings(MainStrings(Localizer("de", {})));
    // German words written out prove that the language really changed. Comparing with strings()
    // alone would only show that the widget and the model agree.
    EXPECT_EQ(f.view()->correctButton()->text(), "Korrigieren");
    EXPECT_EQ(f.view()->clearButton()->text(), f.model->strings().clear);
    EXPECT_EQ(f.view()->stylePicker()->itemText(0), f.model->strings().styleName(WritingStyle::grammar));
    EXPECT_EQ(f.view()->shortcutHint()->text(), "Strg+Eingabe") << "the key as German users name it";
    EXPECT_EQ(f.window()->windowTitle(), "Wordwarden");
}

TEST(EditorWindow, EditorMaxHeightFollowsTheScreenAndTheReview)
{
    struct Case {
        std::optional<int> visible;
        bool review;
        int expected;
    };
    // The share is 80% of the screen's height without a review and 30% with one: 1000 gives 800
    // and 300, and 250 gives 200 and 75, the latter raised to the least height of 90. With no
    // screen height, 640 and 240 are the shares of 800.
    for (const Case &c : {Case{1000, false, 800}, Case{1000, true, 300}, Case{250, false, 200}, Case{250, true, 90},
                          Case{std::nullopt, false, 640}, Case{std::nullopt, true, 240}})
        EXPECT_EQ(EditorWindow::editorMaxHeight(c.visible, c.review), c.expected);

    // The room the rest of the column leaves in a window on that screen caps the share.
    struct RoomCase {
        bool review;
        int room;
        int expected;
    };
    // The smaller of share and room counts, but not below 90. Room for 500 cuts 800 to 500 and
    // leaves 300 alone; room for 50 or even -20 gives 90, so the least height wins over the room.
    for (const RoomCase &c : {RoomCase{false, 500, 500}, RoomCase{true, 500, 300}, RoomCase{false, 50, 90}, RoomCase{true, -20, 90}})
        EXPECT_EQ(EditorWindow::editorMaxHeight(1000, c.review, c.room), c.expected) << c.room;
}

TEST(EditorWindow, EditorGrowsWithItsTextBetweenItsLimits)
{
    // The view stands in a plain widget without a layout, so its height comes from the view
    // itself. The box owns the view as its parent and lives on the stack.
    QWidget box;
    auto *editor = new EditorView(&box);
    editor->resize(400, EditorView::minimumBoxHeight);
    box.show();
    // The new height is reported through the event loop, so each change of text is followed by
    // settle() before the height is read.
    EditorWindowFixture::settle();
    EXPECT_EQ(editor->height(), EditorView::minimumBoxHeight);
    editor->setMaxHeight(200);
    // Four line breaks make five lines, the last one empty. That has to be more than the minimum
    // height holds.
    editor->setText(QString("line\n").repeated(4));
    EditorWindowFixture::settle();
    const int four = editor->height();
    EXPECT_GT(four, EditorView::minimumBoxHeight);
    editor->setText(QString("line\n").repeated(40));
    EditorWindowFixture::settle();
    EXPECT_EQ(editor->height(), 200) << "beyond the maximum the editor scrolls";
    // The height has to go back down as well: from the maximum of 200 to the minimum once the text
    // is gone.
    editor->setText("");
    EditorWindowFixture::settle();
    EXPECT_EQ(editor->height(), EditorView::minimumBoxHeight);
}

} // namespace
