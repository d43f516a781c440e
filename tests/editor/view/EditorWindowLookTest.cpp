// The editor window in its main states, in every language at the minimum width: no text is cut
// off, the accents of capitals included. With WORDWARDEN_SCREENSHOTS set to a folder, each state is also written there as a PNG.
#include "tests/editor/view/EditorWindowFixture.h"
#include "tests/support/fixtures/RenderedContrast.h"
#include "tests/support/fixtures/WidgetChecks.h"

#include "app/editor/view/EditRow.h"
#include "app/editor/view/PresetNamePrompt.h"
#include "app/editor/view/UnkeptTextQuestion.h"
#include "app/widgets/ReadablePlaceholders.h"
#include "core/async/RunToCompletion.h"
#include "core/correction/Models.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

enum class State { empty, noModels, noTray, textEntered, readingKey, loading, errorWithOffer, keyringLocked, localServerDown, review };

const char *name(State state)
{
    switch (state) {
    case State::empty: return "empty";
    case State::noModels: return "nomodels";
    case State::noTray: return "notray";
    case State::textEntered: return "text";
    case State::readingKey: return "readingkey";
    case State::loading: return "loading";
    case State::errorWithOffer: return "error";
    case State::keyringLocked: return "keyring";
    case State::localServerDown: return "localserverdown";
    case State::review: return "review";
    }
    return "";
}

const QString sampleText = QStringLiteral(
    "Hi Anna,\n\nthank you for you're message. I has attached the report we discussed yesterday, "
    "please let me know if their is anything missing.\n\nBest regards\nTom");

void enter(EditorWindowFixture &f, State state, FakeCorrectors::Gate &gate)
{
    if (state == State::empty)
        return;
    if (state == State::noModels) {
        f.keys->keys.clear();
        f.model->reload();
        f.settle();
        EXPECT_TRUE(f.view()->noModelsRow()->isVisible());
        return;
    }
    if (state == State::noTray) {
        f.view()->showNoTrayNotice();
        f.settle();
        return;
    }
    f.model->setInput(sampleText);
    switch (state) {
    case State::readingKey:
        f.keys->neverAnswers = true;
        spawn([model = f.model.get()] { return model->correct(); });
        break;
    case State::loading:
        f.correctors->then(gate);
        spawn([model = f.model.get()] { return model->correct(); });
        break;
    case State::errorWithOffer:
        f.settings->storedModel = "gpt-5.4";
        f.model->reload();
        f.correctors->thenFail("The model is overloaded right now. Please try again in a moment.", RetryKind::capacity);
        runToCompletion(f.model->correct());
        break;
    case State::keyringLocked:
        f.keys->unreadable = true;
        runToCompletion(f.model->correct());
        break;
    case State::localServerDown:
        f.settings->storedOnDevice = true;
        f.settings->storedModel = Models::onDeviceModel().id;
        f.onDevice->current = OnDeviceStatus::unavailable(OnDeviceUnavailableReason::notEnabled);
        f.model->reload();
        runToCompletion(f.model->correct());
        break;
    case State::review: {
        f.correctors->thenAnswer(
            "Hi Anna,\n\nthank you for your message. I have attached the report we discussed yesterday; "
            "please let me know if there is anything missing.\n\nBest regards,\nTom",
            412, 96);
        f.clock = 0;
        QCoro::Task<> run = f.model->correct();
        f.clock = 1840;
        runToCompletion(std::move(run));
        f.model->toggleEdit(f.model->review()->edits[1].id);
        break;
    }
    default: break;
    }
    f.settle();
}

// The one preset the looks are shown with.
Preset newsletter()
{
    return Preset{QUuid::createUuid(), "Newsletter", WritingStyle::informal, "", LanguagePreference::automatic, 1, 1};
}

// The window over a model of the fixture's collaborators, in `language`, at its minimum width.
struct UnkeptQuestion {
    UnkeptText text;
    UnkeptTextLoss loss;
    const char *name;
};
const UnkeptQuestion unkeptQuestions[] = {
    {UnkeptText::typed, UnkeptTextLoss::quit, "quit"},
    {UnkeptText::typed, UnkeptTextLoss::review, "review"},
    {UnkeptText::correction, UnkeptTextLoss::quit, "correction-quit"},
    {UnkeptText::correction, UnkeptTextLoss::review, "correction-review"},
};

void open(EditorWindowFixture &f, const QString &language)
{
    f.model = std::make_unique<MainViewModel>(f.deps());
    f.model->setStrings(MainStrings(Localizer(language, {})));
    f.model->reload();
    f.controller = std::make_unique<EditorWindowController>(f.model.get());
    f.window()->resize(EditorWindowController::minimumContentWidth, 400);
    f.show();
}

// The window open with its one preset chosen, as the presets' two questions need it.
void openWithThePresetChosen(EditorWindowFixture &f, const QString &language)
{
    const Preset chosen = newsletter();
    f.presets->stored = {chosen};
    open(f, language);
    f.model->selectPreset(chosen.id);
    f.settle();
}

class EditorWindowLook : public ::testing::TestWithParam<std::tuple<QString, State, bool>> {};

TEST_P(EditorWindowLook, NoTextIsCutOffAtTheMinimumWidth)
{
    const auto &[language, state, dark] = GetParam();
    const QPalette platform = QApplication::palette();
    if (dark)
        QApplication::setPalette(darkPalette());
    EditorWindowFixture f(language);
    f.presets->stored = {newsletter()};
    open(f, language);
    FakeCorrectors::Gate gate;
    enter(f, state, gate);
    f.settle();

    EXPECT_EQ(cutTexts(f.window()), std::vector<std::string>{});
    EXPECT_EQ(textsCutAtTheTop(f.window()), std::vector<std::string>{});
    RecordProperty("minimumWidth", f.window()->minimumSizeHint().width());
    EXPECT_LE(f.window()->width(), 740) << "the pickers widen the window only a little beyond its minimum";

    const QString folder = qEnvironmentVariable("WORDWARDEN_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        f.window()->grab().save(
            QStringLiteral("%1/editor-%2-%3%4.png").arg(folder, name(state), language, dark ? QStringLiteral("-dark") : QString()));
    }
    gate.resume(CorrectionOutput{sampleText, {}, {}});
    // A wait still going (for a key that never comes) ends with its model.
    f.controller.reset();
    f.model.reset();
    f.settle();
    QApplication::setPalette(platform);
}

INSTANTIATE_TEST_SUITE_P(States, EditorWindowLook,
                         ::testing::Combine(::testing::Values(QString("en"), QString("de"), QString("fr"), QString("tr")),
                                            ::testing::Values(State::empty, State::noModels, State::noTray, State::textEntered, State::readingKey,
                                                              State::loading, State::errorWithOffer, State::keyringLocked,
                                                              State::localServerDown, State::review),
                                            ::testing::Bool()),
                         [](const auto &info) {
                             return std::get<0>(info.param).toStdString() + "_" + name(std::get<1>(info.param))
                                 + (std::get<2>(info.param) ? "_dark" : "");
                         });

// Under Fusion and Adwaita, light and dark, in every language, with the longest automatic language
// entry ("Auto (Deutsch)") and a review: the window is as wide as its controls, every one of them
// whole inside it, and the review's heading readable on its panel (WCAG AA, measured on the
// rendered pixels).
class EditorWindowStyles : public ::testing::TestWithParam<QString> {};

TEST_P(EditorWindowStyles, FitsItsControlsAndKeepsTheReviewHeadingReadable)
{
    const QString language = GetParam();
    for (const ContrastLook &look : everyLook()) {
        SCOPED_TRACE(look.name);
        if (!applyLook(look, darkPalette))
            GTEST_SKIP() << look.style << " is not installed";
        EditorWindowFixture f(language);
        open(f, language);
        FakeCorrectors::Gate gate;
        enter(f, State::review, gate);
        f.model->setInput(QStringLiteral("Das ist ein Satz auf Deutsch, der lang genug ist, um erkannt zu werden."));
        f.model->showReview(Review::make(QStringLiteral("Das ist ein Satz auf Deutsch, der lang genug ist, um erkannt zu werden."),
                                         QStringLiteral("Das ist ein Satz auf Deutsch, der lang genug ist, damit er erkannt wird.")));
        f.settle();

        EXPECT_EQ(cutTexts(f.window()), std::vector<std::string>{});
        EXPECT_GE(f.window()->width(), f.view()->neededWidth());
        for (QWidget *control : f.window()->findChildren<QWidget *>()) {
            if (!control->isVisibleTo(f.window()) || !(qobject_cast<QAbstractButton *>(control) || qobject_cast<QComboBox *>(control)))
                continue;
            const QRect area(control->mapTo(f.window(), QPoint()), control->size());
            EXPECT_LE(area.right(), f.window()->width() - 1) << control->metaObject()->className() << " "
                                                             << control->accessibleName().toStdString() << " is cut at the right";
        }
        QLabel *heading = f.view()->reviewPanel()->caption();
        ASSERT_TRUE(heading->isVisible());
        EXPECT_GE(renderedContrast(f.window(), heading), contrast::forText) << "the review's heading";
        for (EditRow *row : f.view()->reviewPanel()->findChildren<EditRow *>()) {
            QWidget *toggle = row->toggle();
            // Only a toggle shown whole: the list scrolls.
            if (toggle->isVisibleTo(f.window()) && toggle->visibleRegion().boundingRect().size() == toggle->size()) {
                EXPECT_GE(renderedContrast(f.window(), toggle), contrast::forControls) << "an edit's toggle";
            }
        }
        saveScreenshot(f.window(), QStringLiteral("editor-review-%1-%2%3")
                                       .arg(QString::fromLatin1(look.name).toLower().replace(' ', '-'), language,
                                            f.window()->devicePixelRatioF() > 1 ? QStringLiteral("@2x") : QString()));
        f.controller.reset();
        f.model.reset();
        f.settle();
    }
    restoreFusion();
}

INSTANTIATE_TEST_SUITE_P(Languages, EditorWindowStyles, ::testing::Values(QString("en"), QString("de"), QString("fr"), QString("tr")),
                         [](const auto &info) { return info.param.toStdString(); });

// The empty field's placeholder reads as a hint under Fusion and Adwaita, light and dark: readable on the
// field (WCAG AA, measured on the rendered pixels), yet dimmer than the text the user types.
TEST(EditorWindowPlaceholder, IsReadableAndDimmerThanTypedTextInEveryLook)
{
    keepPlaceholdersReadable();
    for (const ContrastLook &look : everyLook()) {
        SCOPED_TRACE(look.name);
        if (!applyLook(look, darkPalette))
            GTEST_SKIP() << look.style << " is not installed";
        EditorWindowFixture f(QStringLiteral("en"));
        open(f, QStringLiteral("en"));
        QWidget *field = f.view()->editor()->editor()->viewport();
        f.view()->editor()->editor()->clearFocus(); // no caret in the measure
        f.settle();
        const double placeholder = renderedContrast(f.window(), field);
        saveScreenshot(f.window(), QStringLiteral("editor-placeholder-%1").arg(QString::fromLatin1(look.name).toLower().replace(' ', '-')));
        f.model->setInput(QStringLiteral("Typed text"));
        f.settle();
        const double typed = renderedContrast(f.window(), field);

        EXPECT_GE(placeholder, contrast::forText);
        EXPECT_LT(placeholder * 1.2, typed) << "the placeholder looks like typed text";
        f.controller.reset();
        f.model.reset();
        f.settle();
    }
    restoreFusion();
}

// The window and its model gone, with what they left for the event loop.
void closeWindow(EditorWindowFixture &f)
{
    f.controller.reset();
    f.model.reset();
    f.settle();
}

// Each push button of the window, of its review and of its error notice, the flat ones too, shows
// the focus in a mark of its own while the keyboard brought it there, and no other button changes
// meanwhile: under Fusion and Adwaita, light and dark.
TEST(EditorWindowFocus, EachButtonShowsTheFocusAndNoOtherButtonDoes)
{
    for (const ContrastLook &look : everyLook()) {
        SCOPED_TRACE(look.name);
        if (!applyLook(look, darkPalette))
            GTEST_SKIP() << look.style << " is not installed";
        for (const State state : {State::review, State::errorWithOffer}) {
            SCOPED_TRACE(name(state));
            EditorWindowFixture f(QStringLiteral("en"));
            open(f, QStringLiteral("en"));
            f.window()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
            FakeCorrectors::Gate gate;
            enter(f, state, gate);
            f.window()->resize(f.window()->width(), 1400); // every button on screen, none scrolled
            f.settle();
            std::vector<QPushButton *> buttons;
            for (QPushButton *button : f.window()->findChildren<QPushButton *>()) {
                if (button->isVisibleTo(f.window()) && button->isEnabled())
                    buttons.push_back(button);
            }
            ASSERT_GE(buttons.size(), state == State::review ? 6u : 3u);
            // Only Tab makes the focus the keyboard's, which the styles draw: the window is gone round.
            const auto tabTo = [&f](QWidget *stop) {
                for (int presses = 0; presses < 80 && QApplication::focusWidget() != stop; ++presses)
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f.window(), Qt::Key_Tab);
                f.settle();
                waitUntilStill(f.window());
                return QApplication::focusWidget() == stop;
            };
            // At rest: the keyboard's focus in the text field.
            QWidget *field = f.view()->editor()->editor();
            field->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(field, Qt::Key_Tab);
            ASSERT_TRUE(tabTo(field));
            std::vector<QImage> rest;
            for (QPushButton *button : buttons)
                rest.push_back(renderedPart(f.window(), button));
            const QString shot = QStringLiteral("editor-focus-%1-%2-").arg(QString::fromLatin1(name(state)),
                                                                           QString::fromLatin1(look.name).toLower().replace(' ', '-'));
            saveScreenshot(f.window(), shot + QStringLiteral("field"));
            for (std::size_t focused = 0; focused < buttons.size(); ++focused) {
                ASSERT_TRUE(tabTo(buttons[focused])) << buttons[focused]->text().toStdString();
                for (std::size_t i = 0; i < buttons.size(); ++i) {
                    const bool same = renderedPart(f.window(), buttons[i]) == rest[i];
                    if (i == focused)
                        EXPECT_FALSE(same) << buttons[i]->text().toStdString() << " shows no focus";
                    else
                        EXPECT_TRUE(same) << buttons[i]->text().toStdString() << " changes while "
                                          << buttons[focused]->text().toStdString() << " has the focus";
                }
                saveScreenshot(f.window(), shot + QString::number(focused));
            }
            closeWindow(f);
        }
    }
    restoreFusion();
}

// Every text of the window is readable on its own background and every control's glyph and indicator
// stands out (WCAG AA, measured on the rendered pixels), in each state, the review and the error notice
// included, under Fusion and Adwaita, light and dark.
TEST(EditorWindowContrast, EveryTextAndControlReachesAAInEveryLookAndState)
{
    for (const ContrastLook &look : everyLook()) {
        if (!applyLook(look, darkPalette))
            GTEST_SKIP() << look.style << " is not installed";
        for (const State state : {State::empty, State::noTray, State::textEntered, State::loading, State::errorWithOffer,
                                  State::keyringLocked, State::review}) {
            EditorWindowFixture f(QStringLiteral("en"));
            f.presets->stored = {newsletter()};
            open(f, QStringLiteral("en"));
            FakeCorrectors::Gate gate;
            enter(f, state, gate);
            EXPECT_EQ(unreadableParts(f.window(), std::string("editor ") + name(state), look.name), std::vector<std::string>{});
            saveScreenshot(f.window(), QStringLiteral("contrast-editor-%1-%2")
                                           .arg(QString::fromLatin1(name(state)), QString::fromLatin1(look.name).toLower().replace(' ', '-')));
            gate.resume(CorrectionOutput{sampleText, {}, {}});
            closeWindow(f);
        }
    }
    restoreFusion();
}

// The editor's questions, deleting and naming a preset and those before typed text is lost: their
// texts are readable and their controls stand out (WCAG AA, measured on the rendered pixels), under
// Fusion and Adwaita, light and dark.
TEST(EditorQuestionsContrast, EveryTextAndControlReachesAAInEveryLook)
{
    for (const ContrastLook &look : everyLook()) {
        if (!applyLook(look, darkPalette))
            GTEST_SKIP() << look.style << " is not installed";
        EditorWindowFixture f(QStringLiteral("en"));
        openWithThePresetChosen(f, QStringLiteral("en"));

        QTest::mouseClick(f.view()->deletePresetButton(), Qt::LeftButton);
        QMessageBox *question = f.view()->deletePresetQuestion();
        ASSERT_NE(question, nullptr);
        f.settle();
        EXPECT_EQ(unreadableParts(question, "delete preset question", look.name), std::vector<std::string>{});
        QTest::keyClick(question, Qt::Key_Escape);

        QTest::mouseClick(f.view()->savePresetButton(), Qt::LeftButton);
        PresetNamePrompt *prompt = f.view()->presetPrompt();
        ASSERT_TRUE(prompt->isVisible());
        f.settle();
        EXPECT_EQ(unreadableParts(prompt, "preset name prompt", look.name), std::vector<std::string>{});
        prompt->reject();

        for (const auto &[text, loss, name] : unkeptQuestions) {
            const std::unique_ptr<QMessageBox> unkept = unkeptTextQuestion(f.model->strings(), text, loss, f.window());
            unkept->show();
            f.settle();
            EXPECT_EQ(unreadableParts(unkept.get(), std::string("unkept question ") + name, look.name), std::vector<std::string>{});
        }
        closeWindow(f);
    }
    restoreFusion();
}

// The two questions of the presets, naming and deleting, in every language, light and dark: every
// text whole, and the naming dialog wide enough for its title bar to show the whole title.
class PresetDialogsLook : public ::testing::TestWithParam<std::tuple<QString, bool>> {};

TEST_P(PresetDialogsLook, ShowEveryTextWhole)
{
    const auto &[language, dark] = GetParam();
    const QPalette platform = QApplication::palette();
    if (dark)
        QApplication::setPalette(darkPalette());
    const QString suffix = language + (dark ? QStringLiteral("-dark") : QString());
    EditorWindowFixture f(language);
    openWithThePresetChosen(f, language);

    QTest::mouseClick(f.view()->deletePresetButton(), Qt::LeftButton);
    QMessageBox *question = f.view()->deletePresetQuestion();
    ASSERT_NE(question, nullptr);
    f.settle();
    EXPECT_EQ(cutTexts(question), std::vector<std::string>{});
    EXPECT_TRUE(question->text().contains("Newsletter"));
    saveScreenshot(question, QStringLiteral("editor-delete-preset-%1").arg(suffix));
    QTest::keyClick(question, Qt::Key_Escape);
    EXPECT_EQ(f.presets->stored.size(), 1u);

    QTest::mouseClick(f.view()->savePresetButton(), Qt::LeftButton);
    PresetNamePrompt *prompt = f.view()->presetPrompt();
    ASSERT_TRUE(prompt->isVisible());
    f.settle();
    EXPECT_EQ(cutTexts(prompt), std::vector<std::string>{});
    EXPECT_GT(prompt->width(), 2 * prompt->fontMetrics().horizontalAdvance(prompt->windowTitle()))
        << "room for the title in a title bar's larger font beside the frame's buttons";
    saveScreenshot(prompt, QStringLiteral("editor-preset-name-%1").arg(suffix));
    prompt->reject();
    QApplication::setPalette(platform);
}

INSTANTIATE_TEST_SUITE_P(Languages, PresetDialogsLook,
                         ::testing::Combine(::testing::Values(QString("en"), QString("de"), QString("fr"), QString("tr")),
                                            ::testing::Bool()),
                         [](const auto &info) {
                             return std::get<0>(info.param).toStdString() + (std::get<1>(info.param) ? "_dark" : "");
                         });

// The questions before the editor's typed text or a review's unkept result is lost, for Quit and for
// a shortcut correction's Review: whole in every language, Cancel the default.
class UnkeptTextQuestionsLook : public ::testing::TestWithParam<std::tuple<QString, bool>> {};

TEST_P(UnkeptTextQuestionsLook, AreWholeAndKeepTheTextByDefault)
{
    const auto &[language, dark] = GetParam();
    const QPalette platform = QApplication::palette();
    if (dark)
        QApplication::setPalette(darkPalette());
    EditorWindowFixture f(language);
    open(f, language);
    f.settle();
    for (const auto &[text, loss, name] : unkeptQuestions) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QMessageBox> question = unkeptTextQuestion(f.model->strings(), text, loss, f.window());
        question->show();
        f.settle();
        EXPECT_EQ(cutTexts(question.get()), std::vector<std::string>{});
        EXPECT_EQ(question->defaultButton(), question->button(QMessageBox::Cancel));
        EXPECT_EQ(question->escapeButton(), question->button(QMessageBox::Cancel));
        saveScreenshot(question.get(),
                       QStringLiteral("editor-unkept-%1-%2%3").arg(QString::fromLatin1(name), language, dark ? "-dark" : ""));
    }
    QApplication::setPalette(platform);
}

INSTANTIATE_TEST_SUITE_P(Languages, UnkeptTextQuestionsLook,
                         ::testing::Combine(::testing::Values(QString("en"), QString("de"), QString("fr"), QString("tr")),
                                            ::testing::Bool()),
                         [](const auto &info) {
                             return std::get<0>(info.param).toStdString() + (std::get<1>(info.param) ? "_dark" : "");
                         });

// The language changed while the window is open, in the state that shows the most texts: every text
// fits its new words as after a restart.
TEST(EditorWindowLanguageChange, NoTextIsCutOffAfterALiveLanguageChange)
{
    forEachLanguageChange([](const QString &before, const QString &language, bool dark) {
        SCOPED_TRACE((before + " to " + language + (dark ? " dark" : "")).toStdString());
        EditorWindowFixture f(before);
        open(f, before);
        FakeCorrectors::Gate gate;
        enter(f, State::review, gate);
        f.model->setStrings(MainStrings(Localizer(language, {})));
        f.settle();
        EXPECT_EQ(cutTexts(f.window()), std::vector<std::string>{});
        saveScreenshot(f.window(), QStringLiteral("editor-review-%1-to-%2%3").arg(before, language, dark ? QStringLiteral("-dark") : QString()));
    });
}

} // namespace
