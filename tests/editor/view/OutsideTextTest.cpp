// Texts from outside the program in the editor window: a server's model name on the review line, a
// server's error, the user's own words on an edit's toggle, a preset's name in its question; shown
// as they are, and the window never wider than the screen.
#include "tests/editor/view/EditorWindowFixture.h"

#include "app/editor/view/DeletePresetQuestion.h"
#include "app/editor/view/EditRow.h"
#include "core/async/RunToCompletion.h"
#include "tests/support/fixtures/MarkupText.h"

#include <QLabel>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <memory>

using namespace ww;
using namespace ww::test;

namespace {

// A model on this computer whose server names it in markup: the review line names it as it is
// and draws no picture; the window keeps to the screen. So does a server's error in markup.
TEST(EditorOutsideText, AModelNameAndAnErrorInMarkupAreShownAsTheyAre)
{
    const MarkupText markup;
    EditorWindowFixture f;
    f.show();
    CorrectionReview review = Review::make(QStringLiteral("I has a apple"), QStringLiteral("I have an apple"));
    review.language = DetectedLanguage::en;
    f.model->showReview(review, CorrectionRun{markup.text(), 2500, 0, 0});
    EditorWindowFixture::settle();
    QLabel *meta = f.view()->reviewPanel()->meta();
    EXPECT_TRUE(meta->text().contains(MarkupText::start)) << meta->text().toStdString();
    EXPECT_TRUE(drawnAsMarkup(f.window()).isEmpty()) << drawnAsMarkup(f.window()).join(u'\n').toStdString();
    EXPECT_TRUE(fitsTheScreen(f.window()));

    // A name of many thousand characters: cut in its middle.
    f.model->showReview(review, CorrectionRun{QString(1 << 16, u'm'), 2500, 0, 0});
    EditorWindowFixture::settle();
    EXPECT_LT(meta->text().size(), 300);
    EXPECT_TRUE(fitsTheScreen(f.window()));

    f.model->setInput(QStringLiteral("teh cat"));
    f.correctors->thenFail(markup.text(), RetryKind::invalidRequest);
    runToCompletion(f.model->correct());
    EditorWindowFixture::settle();
    ASSERT_TRUE(f.view()->errorNotice()->isVisible());
    EXPECT_TRUE(showsMarkupText(f.window()));
    EXPECT_TRUE(drawnAsMarkup(f.window()).isEmpty()) << drawnAsMarkup(f.window()).join(u'\n').toStdString();
    EXPECT_TRUE(fitsTheScreen(f.window()));

    // An error of one word of thousands of characters, as a server may answer: it breaks nowhere.
    f.correctors->thenFail(QStringLiteral("Bad request: ") + QString(5000, u'e'), RetryKind::invalidRequest);
    runToCompletion(f.model->correct());
    EditorWindowFixture::settle();
    ASSERT_TRUE(f.view()->errorNotice()->isVisible());
    EXPECT_TRUE(f.view()->errorNotice()->message()->text().contains(QStringLiteral("Bad request: eee")));
    EXPECT_TRUE(fitsTheScreen(f.window()));
}

// The user's own words in markup: the edit's row shows them and its toggle's tip names them as
// they are; a preset named in markup is asked about as it is.
TEST(EditorOutsideText, TheUsersWordsAndPresetNamesInMarkupAreShownAsTheyAre)
{
    const MarkupText markup;
    EditorWindowFixture f;
    f.show();
    f.model->showReview(Review::make(QStringLiteral("see ") + markup.text() + QStringLiteral(" now"), QStringLiteral("see now")));
    EditorWindowFixture::settle();
    ASSERT_FALSE(f.view()->reviewPanel()->rows().empty());
    EditRow *row = f.view()->reviewPanel()->rows().front();
    EXPECT_TRUE(showsMarkupText(row));
    EXPECT_TRUE(row->toggle()->toolTip().contains(MarkupText::start.toHtmlEscaped())) << row->toggle()->toolTip().toStdString();
    EXPECT_TRUE(row->toggle()->accessibleDescription().contains(MarkupText::start))
        << "a screen reader is handed the words as they are: " << row->toggle()->accessibleDescription().toStdString();
    EXPECT_TRUE(drawnAsMarkup(f.window()).isEmpty()) << drawnAsMarkup(f.window()).join(u'\n').toStdString();
    EXPECT_TRUE(fitsTheScreen(f.window()));

    const std::unique_ptr<QMessageBox> question(deletePresetQuestion(f.model->strings(), markup.text(), f.window()));
    EXPECT_TRUE(question->text().contains(MarkupText::start));
    EXPECT_EQ(question->textFormat(), Qt::PlainText);
    EXPECT_TRUE(drawnAsMarkup(question.get()).isEmpty()) << drawnAsMarkup(question.get()).join(u'\n').toStdString();
}

} // namespace
