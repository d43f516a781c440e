// The review panel: counts, meta line, rows and their toggles, the notice without edits, the list model.
#include "tests/editor/view/EditorWindowFixture.h"
#include "tests/support/fixtures/WidgetChecks.h"

#include "app/editor/view/EditListModel.h"
#include "app/editor/view/EditRow.h"

#include "core/async/RunToCompletion.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QTest>

#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace ww;
using namespace ww::test;

namespace {

// Drives the review panel through a shown editor window: a test hands a review to the model, lets
// pending events run where layout or rows need it, then reads labels, rows and heights, or clicks
// a button and looks at the model again. Two tests do without that window: one measures a lone
// EditRow, the other runs the list model under Qt's item model tester. The reviews of a wanted
// size come from reviewWith, where "teh word0 teh word1" becomes "the word0 the word1"; the
// unchanged word between two corrections keeps them separate edits, so reviewWith(5) gives five
// rows.
CorrectionReview reviewWith(int edits)
{
    QString original, corrected;
    for (int i = 0; i < edits; ++i) {
        original += QStringLiteral("teh word%1 ").arg(i);
        corrected += QStringLiteral("the word%1 ").arg(i);
    }
    return Review::make(original, corrected);
}

TEST(ReviewPanel, AReviewWithoutEditsShowsOnlyTheNotice)
{
    EditorWindowFixture f;
    f.show();
    ReviewPanel *panel = f.view()->reviewPanel();
    // Hidden before the first review, so what is visible below comes from showReview. It is read
    // without settle: the notice has to be there as soon as the call returns.
    EXPECT_FALSE(panel->isVisible());
    f.model->showReview(Review::make("Fine.", "Fine."));
    EXPECT_TRUE(panel->noChangesNotice()->isVisible());
    EXPECT_FALSE(panel->panel()->isVisible());
}

TEST(ReviewPanel, HeaderCountsAcceptedEditsAndRowsFollowTheirToggles)
{
    EditorWindowFixture f;
    f.show();
    f.model->showReview(reviewWith(5));
    f.settle();
    ReviewPanel *panel = f.view()->reviewPanel();
    ASSERT_EQ(panel->rows().size(), 5u);
    EXPECT_EQ(panel->title()->text(), f.model->strings().editsAccepted(5, 5));
    ASSERT_EQ(f.model->review()->language, DetectedLanguage::unknown) << "too few words to tell";
    EXPECT_EQ(panel->meta()->text(), "") << "a language not told is not named";
    EXPECT_FALSE(panel->meta()->isVisibleTo(panel)) << "and leaves no empty line";

    EditRow *second = panel->rows()[1];
    // The name says what a click would do, not the present state: "Reject" while the edit is
    // accepted, "Accept" once it is rejected.
    EXPECT_EQ(second->toggle()->accessibleName(), "Reject: teh \u2192 the") << "the toggle names its edit";
    QTest::mouseClick(second->toggle(), Qt::LeftButton);
    EXPECT_FALSE(f.model->review()->edits[1].accepted);
    // The pointer was taken before the click. A rebuilt row would have another address, and the
    // checks on second that follow would read a deleted widget.
    EXPECT_EQ(panel->rows()[1], second) << "a flag change updates the row in place";
    EXPECT_FALSE(second->isAccepted());
    EXPECT_EQ(second->toggle()->accessibleName(), "Accept: teh \u2192 the");
    EXPECT_EQ(panel->title()->text(), f.model->strings().editsAccepted(4, 5));

    f.model->setAllEdits(false);
    EXPECT_EQ(panel->title()->text(), f.model->strings().editsAccepted(0, 5));
    QTest::mouseClick(panel->copyButton(), Qt::LeftButton);
    // With all five edits rejected no correction goes into the copied text, so it equals the
    // original.
    EXPECT_EQ(f.clipboard->written.back(), f.model->review()->original);
    EXPECT_EQ(panel->copyButton()->text(), f.model->strings().copied);
}

// A toggle's tooltip quotes the user's words escaped; a screen reader is handed them plain, also
// after the toggle changed and in every language.
TEST(ReviewPanel, TogglesDescribeTheirEditInPlainWords)
{
    for (const QString &language : Localizer::supportedLanguages()) {
        SCOPED_TRACE(language.toStdString());
        EditorWindowFixture f(language);
        f.show();
        // The second edit turns "&" into "and". An ampersand is a character that escaping
        // rewrites, so it tells a plain description from an escaped one.
        f.model->showReview(Review::make("I recieve fish & chips", "I receive fish and chips"));
        f.settle();
        ReviewPanel *panel = f.view()->reviewPanel();
        ASSERT_EQ(panel->rows().size(), 2u);
        // The first pass reads the rows as they were made, the second after the click at the end
        // of the first has rejected the second edit. The last click accepts it again.
        for (int toggled = 0; toggled < 2; ++toggled) {
            for (EditRow *row : panel->rows()) {
                // Asked through Qt's accessibility interface, as a screen reader does. For a
                // widget without a description of its own Qt answers with the tooltip, which holds
                // the escaped words here.
                QAccessibleInterface *toggle = QAccessible::queryAccessibleInterface(row->toggle());
                ASSERT_TRUE(toggle);
                EXPECT_EQ(toggle->text(QAccessible::Description), row->toggle()->accessibleName());
            }
            EXPECT_EQ(descriptionsNotPlain(f.window()), std::vector<std::string>{});
            QTest::mouseClick(panel->rows()[1]->toggle(), Qt::LeftButton);
        }
        EXPECT_TRUE(panel->rows()[1]->toggle()->accessibleDescription().contains(QStringLiteral("&"))) << "the words as they are";
    }
}

TEST(ReviewPanel, FollowsALanguageChange)
{
    EditorWindowFixture f;
    f.show();
    f.model->showReview(reviewWith(2));
    f.settle();
    // The strings change while the review stands, so title, button and existing rows all have to
    // be rewritten without a new review.
    f.model->setStrings(MainStrings(Localizer("fr", {})));
    ReviewPanel *panel = f.view()->reviewPanel();
    EXPECT_EQ(panel->title()->text(), f.model->strings().editsAccepted(2, 2));
    EXPECT_EQ(panel->copyButton()->text(), f.model->strings().copyAccepted);
    // French puts a no-break space before the colon, so the whole pattern comes from the language
    // and not just the verb.
    EXPECT_EQ(panel->rows()[0]->toggle()->accessibleName(), "Refuser\u00A0: teh \u2192 the");
}

TEST(ReviewPanel, MetaLineNamesModelDurationAndCostOfARunHere)
{
    EditorWindowFixture f("de");
    f.show();
    f.settings->storedModel = "openrouter/free";
    f.model->reload();
    f.model->setInput("teh Katze");
    f.correctors->thenAnswer("die Katze");
    f.clock = 0;
    QCoro::Task<> run = f.model->correct();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.model->isLoading(); })) << "the key is read first";
    // Moved only once the run is loading, so that its start is taken at 0. Set earlier, the clock
    // could read 1234 at both ends and the duration would be 0. The 1234 ms are shown with one
    // decimal, as 1,2.
    f.clock = 1234;
    runToCompletion(std::move(run));
    const QString facts = QStringLiteral("OpenRouter Free \u00B7 1,2\u00A0s \u00B7 0,0000\u00A0$");
    // Whether two words are enough to tell the language is not this test's matter, so the expected
    // line follows what the review says.
    const DetectedLanguage language = f.model->review()->language;
    EXPECT_EQ(f.view()->reviewPanel()->meta()->text(),
              language == DetectedLanguage::unknown ? facts : f.model->strings().languageName(language) + " \u00B7 " + facts)
        << "duration and cost as German writes them";
}

// The shortcut's review, opened from the card, says what that run used, as a run here does; a
// language the detector could not tell is left out.
TEST(ReviewPanel, MetaLineOfAReviewFromTheShortcutNamesItsRun)
{
    const struct {
        DetectedLanguage language;
        const char *withRun;
        const char *withoutRun;
    } cases[] = {
        {DetectedLanguage::en, "English \u00B7 Claude Haiku 5.5 \u00B7 2.5\u00A0s \u00B7 $0.0007", "English"},
        {DetectedLanguage::unknown, "Claude Haiku 5.5 \u00B7 2.5\u00A0s \u00B7 $0.0007", ""},
    };
    for (const auto &c : cases) {
        EditorWindowFixture f;
        f.show();
        CorrectionReview review = Review::make("I has a apple", "I have an apple");
        // Set by hand, so that both cases are reached whatever the detector makes of the sentence.
        review.language = c.language;
        f.model->showReview(review, CorrectionRun{QStringLiteral("claude-haiku-5-5"), 2500, 2000, 1000});
        QLabel *meta = f.view()->reviewPanel()->meta();
        EXPECT_EQ(meta->text(), c.withRun);
        EXPECT_TRUE(meta->isVisibleTo(f.window()));
        // The same review without a run: the model, duration and cost of the call before must not
        // stay on the line. With an unknown language nothing is left, and the label has to hide.
        f.model->showReview(review);
        EXPECT_EQ(meta->text(), c.withoutRun) << "a run not known: the language alone";
        EXPECT_EQ(meta->isVisibleTo(f.window()), !meta->text().isEmpty());
    }
}

// Each row shows the words around its edit, so that "has" is found in a long text; a review of a
// text that holds only the edit shows no such line.
TEST(ReviewPanel, EachRowShowsTheWordsAroundItsEdit)
{
    EditorWindowFixture f;
    f.show();
    f.model->showReview(Review::make("Yesterday we all went to teh big old store.\nThanks", "Yesterday we all went to the big old store.\nThanks"));
    f.settle();
    ReviewPanel *panel = f.view()->reviewPanel();
    ASSERT_EQ(panel->rows().size(), 1u);
    QLabel *context = panel->rows()[0]->contextLabel();
    EXPECT_TRUE(context->isVisible());
    // The context keeps to the edit's own line, so "Thanks" is not in it. In front "Yesterday we"
    // is dropped at a word boundary and an ellipsis marks the cut; behind, the text reaches the
    // end of the line and gets none.
    EXPECT_EQ(context->text(), "…all went to <b>teh</b> big old store.");

    f.model->showReview(Review::make("teh", "the"));
    f.settle();
    ASSERT_EQ(panel->rows().size(), 1u);
    EXPECT_FALSE(panel->rows()[0]->contextLabel()->isVisible());
}

// A row's labels answer the list's size questions as a plain label in their place does, after each
// change of text, wrapping or strike-out too: a size kept from before would cut the new text off.
TEST(EditRow, LabelsSizeThemselvesAsAPlainLabelAfterEveryChange)
{
    QWidget list;
    list.resize(420, 600);
    auto *row = new EditRow(&list);
    list.show();
    const auto expectPlainLabelSizes = [](QLabel *label, const std::string &step) {
        // A fresh label with the same font, margins, format, wrapping, policy and text has no size
        // kept from before, so it gives the right answer for each step. A property left out here
        // that affects the size would make the two differ without a fault in the row.
        QLabel plain;
        plain.setFont(label->font());
        plain.setContentsMargins(label->contentsMargins());
        plain.setTextFormat(label->textFormat());
        plain.setTextInteractionFlags(label->textInteractionFlags());
        plain.setWordWrap(label->wordWrap());
        plain.setSizePolicy(label->sizePolicy());
        plain.setText(label->text());
        EXPECT_EQ(label->sizeHint(), plain.sizeHint()) << step;
        EXPECT_EQ(label->minimumSizeHint(), plain.minimumSizeHint()) << step;
        // Several widths in a row, so that a height kept for one width is not handed out for the
        // next.
        for (const int width : {90, 200, 380})
            EXPECT_EQ(label->heightForWidth(width), plain.heightForWidth(width)) << step << ", width " << width;
    };
    const QString longText = QStringLiteral("a sentence far longer than one of the usual edits, so that it wraps");
    const struct {
        const char *step;
        // The steps build on each other in one row, so their order counts: a kept size shows when
        // the long text gives way to a short one, or when the font changes by the strike-out while
        // the text stays.
        std::function<void()> change;
    } steps[] = {
        {"short texts", [&] { row->setTexts("teh", "the"); }},
        {"a long text that wraps", [&] { row->setTexts("teh", longText); }},
        {"a short one again", [&] { row->setTexts("wrld", "world"); }},
        {"rejected: the other label struck through", [&] { row->setAccepted(false, "Accept"); }},
        {"the words around it", [&] { row->setContext("the whole ", "wrld", " and more words after it than fit"); }},
        {"other words around it", [&] { row->setContext("…", "wrld", ""); }},
    };
    for (const auto &[step, change] : steps) {
        change();
        // All three labels are measured after each step, also those the step did not name, since a
        // change to one side can restyle the other.
        for (QLabel *label : {row->removedLabel(), row->addedLabel(), row->contextLabel()})
            expectPlainLabelSizes(label, step);
    }
}

TEST(ReviewPanel, EmptySidesShowTheEmptyMarkAndTheListStopsAt260)
{
    EditorWindowFixture f;
    f.show();
    f.model->showReview(Review::make("a b", "a b c"));
    f.settle();
    ReviewPanel *panel = f.view()->reviewPanel();
    ASSERT_FALSE(panel->rows().empty());
    // The only edit adds "c", so its removed side is empty and the mark stands in its place.
    EXPECT_EQ(panel->rows()[0]->removedLabel()->text(), "\u2205");
    // A short list is only as high as its rows need; thirty rows below reach the upper limit.
    const int few = panel->list()->height();
    EXPECT_GT(few, 0);
    EXPECT_LT(few, ReviewPanel::maxListHeight);

    f.model->showReview(reviewWith(30));
    f.settle();
    EXPECT_EQ(panel->list()->height(), ReviewPanel::maxListHeight);
}

// The rows below the list's first screen are made at the next turns of the event loop.
TEST(ReviewPanel, RowsMadeLaterFollowTheReviewInOrderAndInTabOrder)
{
    EditorWindowFixture f;
    f.show();
    ReviewPanel *panel = f.view()->reviewPanel();
    // Reads the model's review at each call, so the wait is for the edits of the review shown
    // last.
    const auto allRowsMade = [&] { return panel->rows().size() == f.model->review()->edits.size(); };
    f.model->showReview(reviewWith(30));
    f.model->showReview(reviewWith(40)); // before the first one's rows are all made
    ASSERT_TRUE(QTest::qWaitFor(allRowsMade, 30'000)) << panel->rows().size() << " rows";
    f.model->toggleEdit(f.model->review()->edits.back().id);
    f.settle();
    EXPECT_EQ(panel->list()->height(), ReviewPanel::maxListHeight);
    EXPECT_EQ(panel->edits()->rowCount(), 40);

    const std::vector<ReviewEdit> &edits = f.model->review()->edits;
    // Collected in the review's order, to be compared with the order Tab takes.
    QList<QWidget *> toggles;
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const EditRow *row = panel->rows()[i];
        EXPECT_EQ(row->addedLabel()->text(), edits[i].corrected) << "row " << i;
        EXPECT_EQ(row->isAccepted(), edits[i].accepted) << "row " << i;
        EXPECT_TRUE(row->isVisibleTo(panel)) << "row " << i;
        toggles.append(row->toggle());
    }
    EXPECT_FALSE(panel->rows().back()->isAccepted()) << "a flag changed before its row was made";
    // Counts the row widgets under the list and not the panel's own record of them, so rows left
    // over from the first review would push the number above 40.
    EXPECT_EQ(panel->list()->widget()->findChildren<EditRow *>().size(), 40) << "the first review's rows are gone";

    QList<QWidget *> tabOrder;
    // The focus chain is a ring, so the walk ends when it is back at its start. Starting at the
    // panel's last button puts the first row's toggle first; a start among the rows would give the
    // same ring cut at another place, and the comparison would fail.
    for (QWidget *w = panel->buttons().back()->nextInFocusChain(); w != panel->buttons().back(); w = w->nextInFocusChain())
        if (toggles.contains(w))
            tabOrder.append(w);
    EXPECT_EQ(tabOrder, toggles) << "Tab goes from row to row in the review's order";
}

TEST(ReviewPanel, AReviewAfterTheWindowWasRestoredShowsItsList)
{
    EditorWindowFixture f;
    f.show();
    // The second round is the one that matters: the list has to regain its full height after
    // restoreOriginal has taken the first review away.
    for (int run = 1; run <= 2; ++run) {
        f.model->showReview(reviewWith(30));
        f.settle();
        EXPECT_EQ(f.view()->reviewPanel()->list()->height(), ReviewPanel::maxListHeight) << "review " << run;
        f.model->restoreOriginal();
        f.settle();
    }
}

TEST(ReviewPanel, ReplaceAndRestoreCloseThePanel)
{
    EditorWindowFixture f;
    f.show();
    f.model->showReview(Review::make("teh cat", "the cat"));
    f.settle();
    // Index 3 counts the panel's push buttons in the order findChildren visits them. A button
    // placed ahead of this one shifts the index, and the click would then land on another button.
    QTest::mouseClick(f.view()->reviewPanel()->findChildren<QPushButton *>().at(3), Qt::LeftButton); // replace
    EXPECT_EQ(f.model->input(), "the cat");
    EXPECT_FALSE(f.view()->reviewPanel()->isVisible());
}

TEST(EditListModel, PassesTheItemModelTesterThroughResetsAndFlagChanges)
{
    EditListModel model;
    // In Fatal mode a broken model rule ends the program at once, so the tester needs no check of
    // its own. It listens to the model's signals and so covers each setEdits below, which is why
    // it is made before the first of them.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setStrings(MainStrings(Localizer("en", {})));
    CorrectionReview review = Review::make("a teh b wrld", "a the b world");
    model.setEdits(review.edits);
    ASSERT_EQ(model.rowCount(), 2);
    review.edits[1].accepted = false;
    // The same edits with one flag changed, as after a click on a toggle, against the calls below
    // that bring other rows.
    model.setEdits(review.edits);
    EXPECT_FALSE(model.index(1).data(EditListModel::acceptedRole).toBool());
    // Numbers count from 1 while model rows count from 0, so row 1 carries 2.
    EXPECT_EQ(model.index(1).data(EditListModel::numberRole).toInt(), 2);
    // Here the corrected side is empty, and the model itself supplies the mark through the role.
    model.setEdits(Review::make("x", "").edits);
    EXPECT_EQ(model.index(0).data(EditListModel::correctedRole).toString(), "\u2205");
    // Going from one row to none is a case of its own for the tester, as there is no last row to
    // name.
    model.setEdits({});
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
