// The words an edit's row shows around it: a few of the original's on each side, never past a line
// break, with an ellipsis where its line goes on.
#include "core/review/EditContext.h"

#include <gtest/gtest.h>

namespace ww {
namespace {

// The edit over the first `word` in `text`, to `corrected`.
ReviewEdit editOf(const QString &text, const QString &word, const QString &corrected = QStringLiteral("x"))
{
    const qsizetype start = text.indexOf(word);
    return ReviewEdit{QStringLiteral("edit-0"), word, corrected, true, start, start + word.size()};
}

TEST(EditContext, ShowsAFewWordsOnEachSideWithinTheLine)
{
    struct Case {
        const char *what;
        QString text;
        QString word;
        QString before;
        QString after;
    };
    const Case cases[] = {
        {"in the middle of a sentence", QStringLiteral("Yesterday we all went to teh big old store and bought bread."),
         QStringLiteral("teh"), QStringLiteral("…all went to "), QStringLiteral(" big old store…")},
        {"at the start of the text", QStringLiteral("Teh cat sat on the mat today."), QStringLiteral("Teh"), QString(),
         QStringLiteral(" cat sat on…")},
        {"a word is never cut", QStringLiteral("thank you for you're message. I has attached the report"),
         QStringLiteral("has"), QStringLiteral("…you're message. I "), QStringLiteral(" attached the report")},
        {"punctuation goes with its word", QStringLiteral("Well, it is teh end."), QStringLiteral("teh"),
         QStringLiteral("Well, it is "), QStringLiteral(" end.")},
        {"a line break ends each side", QStringLiteral("Dear Sam,\nthank you teh most\nfor the gift"),
         QStringLiteral("teh"), QStringLiteral("thank you "), QStringLiteral(" most")},
        {"an edit alone on its line", QStringLiteral("Hello\nteh\nworld"), QStringLiteral("teh"), QString(), QString()},
        {"other scripts count their words", QStringLiteral("Çok güzel bir gün geçirdik bugün burada"),
         QStringLiteral("gün"), QStringLiteral("Çok güzel bir "), QStringLiteral(" geçirdik bugün burada")},
        {"trailing spaces are left out", QStringLiteral("one two teh   "), QStringLiteral("teh"),
         QStringLiteral("one two "), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const EditContext context = editContext(c.text, editOf(c.text, c.word));
        EXPECT_EQ(context.before, c.before);
        EXPECT_EQ(context.after, c.after);
    }
}

TEST(EditContext, AnInsertionAndAnEditBeyondTheTextStayInRange)
{
    const QString text = QStringLiteral("one two three four");
    // Inserted after "two".
    const EditContext inserted = editContext(text, ReviewEdit{QStringLiteral("edit-0"), {}, QStringLiteral(","), true, 7, 7});
    EXPECT_EQ(inserted.before, QStringLiteral("one two"));
    EXPECT_EQ(inserted.after, QStringLiteral(" three four"));
    // Offsets past the end (a stale review) give what there is, never a crash.
    const EditContext beyond = editContext(text, ReviewEdit{QStringLiteral("edit-0"), QStringLiteral("x"), {}, true, 40, 50});
    EXPECT_EQ(beyond.before, QStringLiteral("…two three four"));
    EXPECT_EQ(beyond.after, QString());
}

// A text without line breaks is not read to its ends for one edit, and no character is cut in half.
TEST(EditContext, AVeryLongLineIsReadOnlyNearTheEdit)
{
    const QString emoji = QStringLiteral("\U0001F600");
    QString text;
    for (int i = 0; i < 200; ++i)
        text += emoji;
    text += QStringLiteral(" teh ");
    for (int i = 0; i < 200; ++i)
        text += emoji;
    const EditContext context = editContext(text, editOf(text, QStringLiteral("teh")));
    EXPECT_TRUE(context.before.startsWith(QStringLiteral("…"))) << context.before.toStdString();
    EXPECT_TRUE(context.after.endsWith(QStringLiteral("…"))) << context.after.toStdString();
    for (const QString &side : {context.before, context.after}) {
        EXPECT_LE(side.size(), 242);
        EXPECT_FALSE(side.front().isLowSurrogate());
        EXPECT_FALSE(side.back().isHighSurrogate());
    }
}

} // namespace
} // namespace ww
