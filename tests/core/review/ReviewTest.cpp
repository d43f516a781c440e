/*
 * Pins down how two texts become word-level edits and how those edits rebuild a text. Review::make
 * splits both texts into tokens, compares the token lists and returns edits whose offsets refer to
 * the original; finalText then applies the accepted ones. Small tables fix exact edits and
 * offsets, sized inputs fix where the token comparison gives way to one whole-text edit, and two
 * reference implementations, a regular expression and a full table, check the tokenizer and the
 * diff on large inputs. Failures print readable edits because the printers sit in the namespaces
 * of their types.
 */
#include "core/review/Review.h"
#include "tests/support/oracles/RegexTokenizer.h"
#include "tests/support/oracles/TableDiff.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

namespace ww {

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReviewEdit; elsewhere a failure would not use it. An edit prints as edit-0 'color' -> 'colour'
// 4..9, with "rejected" added only when it is not accepted.
void PrintTo(const ReviewEdit &edit, std::ostream *out)
{
    *out << edit.id.toStdString() << " '" << edit.original.toStdString() << "' -> '" << edit.corrected.toStdString()
         << "' " << edit.start << ".." << edit.end << (edit.accepted ? "" : " rejected");
}

namespace Review {

// Lives in the nested namespace because Chunk does and lookup starts there. A chunk has no id or
// accepted flag to print.
void PrintTo(const Chunk &chunk, std::ostream *out)
{
    *out << "'" << chunk.removed.toStdString() << "' -> '" << chunk.added.toStdString() << "' " << chunk.start << ".." << chunk.end;
}

} // namespace Review

} // namespace ww

using namespace ww;

namespace {

// One expected edit in short form. Offsets count UTF-16 units of the original, with the end
// exclusive, so an insertion has start equal to end.
struct Expected {
    const char16_t *original;
    const char16_t *corrected;
    std::int64_t start;
    std::int64_t end;
};

// Fills in what the table rows leave out: each edit is accepted, and its id comes from the list
// size before it is added, so ids run edit-0, edit-1 in row order.
std::vector<ReviewEdit> editsOf(std::initializer_list<Expected> expected)
{
    std::vector<ReviewEdit> edits;
    for (const Expected &e : expected)
        edits.push_back({QStringLiteral("edit-") + QString::number(edits.size()), QString::fromUtf16(e.original),
                         QString::fromUtf16(e.corrected), true, e.start, e.end});
    return edits;
}

QString repeated(QStringView piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

} // namespace

TEST(Review, MakesWordLevelEdits)
{
    struct Case {
        const char16_t *original;
        const char16_t *corrected;
        std::vector<ReviewEdit> edits;
    };
    // In "The color is red." the word color covers units 4 to 9 and the full stop 16 to 17, so two
    // separate edits are expected. "a b" against "ab" shares no token, since ab is one word, and
    // becomes a single edit over 0 to 3.
    const Case cases[] = {
        {u"The same text.", u"The same text.", {}},
        {u"a b", u"a big b", editsOf({{u"", u"big ", 2, 2}})},
        {u"The color is red.", u"The colour is red!", editsOf({{u"color", u"colour", 4, 9}, {u".", u"!", 16, 17}})},
        {u"a  b", u"a b", editsOf({{u"  ", u" ", 1, 3}})},
        {u"I has a apple", u"I have an apple", editsOf({{u"has", u"have", 2, 5}, {u"a", u"an", 6, 7}})},
        {u"a b", u"ab", editsOf({{u"a b", u"ab", 0, 3}})},
        // Insertion wins the tie.
        {u"hello world", u"world hello", editsOf({{u"", u"world ", 0, 0}, {u" world", u"", 5, 11}})},
        {u"", u"abc", editsOf({{u"", u"abc", 0, 0}})},
        {u"abc", u"", editsOf({{u"abc", u"", 0, 3}})},
        {u"", u"", {}},
        // An insertion after the last matched token sits at the original's length.
        {u"Hi", u"Hi there", editsOf({{u"", u" there", 2, 2}})},
        // A character outside the Basic Multilingual Plane is two units.
        {u"\U0001F600 color", u"\U0001F600 colour", editsOf({{u"color", u"colour", 3, 8}})},
        // A decomposed e-acute: the e ends the word and the combining mark is a token of its own.
        {u"cafe\u0301 noir", u"cafe noir", editsOf({{u"\u0301", u"", 4, 5}})},
    };
    for (const Case &c : cases) {
        const QString original = QString::fromUtf16(c.original);
        const QString corrected = QString::fromUtf16(c.corrected);
        const CorrectionReview review = Review::make(original, corrected);
        SCOPED_TRACE(original.toStdString() + " -> " + corrected.toStdString());
        EXPECT_EQ(review.edits, c.edits);
        EXPECT_EQ(review.original, original);
        EXPECT_EQ(review.corrected, corrected);
        // Every edit starts out accepted, so applying them all must give the corrected text
        // exactly, whatever way the diff split the changes.
        EXPECT_EQ(review.finalText(), corrected);
    }
    // The two texts are in different languages, so the German answer shows that the language is
    // taken from the original and not from the correction.
    EXPECT_EQ(Review::make(QStringLiteral("Der Hund ist nicht hier"), QStringLiteral("The dog is not here")).language,
              DetectedLanguage::de);
}

// Runs of word characters, digits and underscore included, form one token, and so do runs of
// whitespace. Each exclamation mark stands alone, a zero-width space is not joined to the letters
// beside it, and the emoji keeps its two units together.
TEST(Review, TokensTileTheText)
{
    const QString text = QString::fromUtf16(u"a_1\u00A0\u2003 x\u200By\u0085!!\U0001F600\u00E9t\u00E9 42");
    const std::vector<const char16_t *> expected{u"a_1", u"\u00A0\u2003 ", u"x", u"\u200B", u"y", u"\u0085", u"!",
                                                 u"!", u"\U0001F600", u"\u00E9t\u00E9", u" ", u"42"};
    const std::vector<Review::Token> tokens = Review::tokenize(text);
    ASSERT_EQ(tokens.size(), expected.size());
    // Carries the end of the previous token. Each token must start exactly there, so a gap or an
    // overlap fails at the first token it touches.
    qsizetype at = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        EXPECT_EQ(tokens[i].value, QString::fromUtf16(expected[i])) << i;
        EXPECT_EQ(tokens[i].start, at) << i;
        EXPECT_EQ(tokens[i].end, at + tokens[i].value.size()) << i;
        at = tokens[i].end;
    }
    // Without this check, text left over after the last token would go unnoticed.
    EXPECT_EQ(at, text.size());
}

// Regular expressions match nothing in an ill-formed text; an unpaired surrogate must still be a
// token of its own and keep its unit, or rejecting an edit would lose text.
TEST(Review, KeepsAnUnpairedSurrogate)
{
    QString original = QStringLiteral("x y z");
    // The unit goes in at offset 1, which moves z from 4 to 5. The expected edits are therefore a
    // removal at 1..2 and a replacement at 5..6.
    original.insert(1, QChar(0xD800));
    const CorrectionReview review = Review::make(original, QStringLiteral("x y Z"));
    const std::vector<ReviewEdit> expected{
        {QStringLiteral("edit-0"), QString(QChar(0xD800)), QString(), true, 1, 2},
        {QStringLiteral("edit-1"), QStringLiteral("z"), QStringLiteral("Z"), true, 5, 6},
    };
    EXPECT_EQ(review.edits, expected);

    // Works on a copy so that the accepted version can still be checked below. With nothing
    // accepted, the original must come back unit for unit, the lone surrogate included.
    CorrectionReview rejected = review;
    for (ReviewEdit &edit : rejected.edits)
        edit.accepted = false;
    EXPECT_EQ(rejected.finalText(), original);
    EXPECT_EQ(review.finalText(), QStringLiteral("x y Z"));
}

// Tries all four combinations of two flags on one review, so finalText must follow the current
// flags on each call. The first edit adds a unit, yet the second still applies at offset 16,
// because offsets refer to the original and do not shift with other edits.
TEST(Review, FinalTextAppliesOnlyAcceptedEdits)
{
    const QString original = QStringLiteral("The color is red.");
    CorrectionReview review = Review::make(original, QStringLiteral("The colour is red!"));
    ASSERT_EQ(review.edits.size(), 2u);

    struct Case {
        bool first;
        bool second;
        QString expected;
    };
    const Case cases[] = {
        {true, true, QStringLiteral("The colour is red!")},
        {false, false, original},
        {false, true, QStringLiteral("The color is red!")},
        {true, false, QStringLiteral("The colour is red.")},
    };
    for (const Case &c : cases) {
        review.edits[0].accepted = c.first;
        review.edits[1].accepted = c.second;
        EXPECT_EQ(review.finalText(), c.expected) << c.first << c.second;
    }
}

TEST(Review, DiffsUpToTheCellLimit)
{
    // "a a … a": 500 words and 499 spaces against 1,000 words and 999 spaces, 1,000 x 2,000 cells.
    const QString original = repeated(u"a ", 499) + u'a';
    const QString corrected = repeated(u"a ", 999) + u'a';
    // The counts are asserted first because the cell count is (999 + 1) x (1,999 + 1) = 2,000,000,
    // exactly the largest table that is still diffed. A tokenizer change would otherwise move the
    // test off that boundary unseen.
    ASSERT_EQ(Review::tokenize(original).size(), 999u);
    ASSERT_EQ(Review::tokenize(corrected).size(), 1999u);
    const CorrectionReview review = Review::make(original, corrected);
    // All 999 original tokens find a partner at the front of the longer text, so the surplus 1,000
    // tokens, 500 times a space and a word, form one insertion at the original's end.
    const std::vector<ReviewEdit> expected{
        {QStringLiteral("edit-0"), QString(), repeated(u" a", 500), true, original.size(), original.size()}};
    EXPECT_EQ(review.edits, expected);
    EXPECT_EQ(review.finalText(), corrected);

    // 1,413 tokens a side (1,414 x 1,414 cells) are diffed; equal texts give no edits.
    const QString below = repeated(u"a ", 706) + u'a';
    // 1,414 x 1,414 is 1,999,396 cells, just within the limit. One more token on each side, as in
    // the next test, gives 2,002,225 and goes over it.
    ASSERT_EQ(Review::tokenize(below).size(), 1413u);
    EXPECT_TRUE(Review::make(below, below).edits.empty());
}

TEST(Review, MakesOneEditAboveTheCellLimit)
{
    // 1,414 tokens a side: 1,415 x 1,415 cells.
    const QString text = repeated(u"a ", 707);
    ASSERT_EQ(Review::tokenize(text).size(), 1414u);
    const QString corrected = repeated(u"b ", 707);
    // The first round compares the text with itself. Above the limit even equal texts yield one
    // edit over the whole length, unlike the empty list expected just below it.
    for (const QString &other : {text, corrected}) {
        CorrectionReview review = Review::make(text, other);
        const std::vector<ReviewEdit> expected{{QStringLiteral("edit-0"), text, other, true, 0, text.size()}};
        EXPECT_EQ(review.edits, expected);
        EXPECT_EQ(review.finalText(), other);
        review.edits[0].accepted = false;
        EXPECT_EQ(review.finalText(), text);
    }
}

// Tokens point into the text, so a temporary text must not compile.
template <typename Text>
concept Tokenizable = requires(Text &&text) { Review::tokenize(std::forward<Text>(text)); };
static_assert(Tokenizable<const QString &> && Tokenizable<QStringView>);
// The const case needs its own check: a const temporary cannot bind to QString &&, so it could
// still slip through to an overload taking const QString &.
static_assert(!Tokenizable<QString> && !Tokenizable<const QString>);

namespace {

// The first token where the scan and the expression part, with the code points there; empty when they agree.
std::string firstDifference(const QString &text)
{
    const std::vector<Review::Token> scanned = Review::tokenize(text);
    const std::vector<Review::Token> matched = test::regexTokenize(text);
    // Both lists come from the same text, so equal offsets are enough and the values are not
    // compared.
    const auto range = [](const Review::Token &token) { return std::pair(token.start, token.end); };
    // Runs to the length of the longer list, so a surplus token on either side is reported too.
    for (std::size_t i = 0; i < std::max(scanned.size(), matched.size()); ++i) {
        if (i < scanned.size() && i < matched.size() && range(scanned[i]) == range(matched[i]))
            continue;
        // When the expression has run out of tokens the position is the end of the text; mid then
        // returns nothing and the message names no code point.
        const qsizetype at = i < matched.size() ? matched[i].start : text.size();
        std::string near;
        for (const uint c : text.mid(at, 4).toUcs4())
            near += " U+" + QString::number(c, 16).toStdString();
        return "token " + std::to_string(i) + " at" + near;
    }
    return {};
}

} // namespace

TEST(Review, TokensAreTheExpressionsTokens)
{
    // The interface texts of the four languages.
    for (const char *code : {"en", "de", "fr", "tr"}) {
        QFile file(QStringLiteral(":/strings/%1.json").arg(QLatin1String(code)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << code;
        QString texts;
        const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = table.begin(); it != table.end(); ++it)
            texts += it.value().toString() + QLatin1Char('\n');
        // An unreadable table would leave the text empty and let the comparison pass without
        // testing anything, so a minimum length is required.
        ASSERT_GT(texts.size(), 5000) << code;
        EXPECT_EQ(firstDifference(texts), "") << code;
    }

    // Each code point after a letter and after a tab, so a word, a whitespace and any other character
    // each part the text their own way; unpaired and reversed surrogates among them. Every code point
    // of the planes that hold characters, the start of the others (unassigned or private use).
    for (char32_t block = 0; block < 0x110000; block += 0x10000) {
        const bool assigned = block <= 0x30000 || block == 0xE0000;
        QString text;
        for (char32_t c = block; c < block + (assigned ? 0x10000 : 0x1000); ++c) {
            // Surrogates are not characters of their own and cannot be made from a code point
            // here; raw units added after the loop cover them.
            if (c >= 0xD800 && c < 0xE000)
                continue;
            const QString character = QString::fromUcs4(&c, 1);
            // The closing control character is neither word nor whitespace, so it keeps a letter
            // from joining the "a" of the next sample.
            text += u'a' + character + u'\t' + character + u'\x01';
        }
        if (block == 0) {
            // Covers a high and a low surrogate between ordinary characters, a reversed pair, and
            // a high one as the last unit, where there is no next unit to look at.
            for (const char16_t unit : {u'x', char16_t(0xD800), u'y', char16_t(0xDC00), char16_t(0xDC00), char16_t(0xD800), u' ', char16_t(0xD83D)})
                text += QChar(unit);
        }
        EXPECT_EQ(firstDifference(text), "") << "plane " << block / 0x10000;
    }
}

TEST(Review, DiffAgreesWithTheWholeTable)
{
    // Proofreading in each language, alone, repeated past several 64-cell words and up to the cell
    // limit, in both directions (the shorter list decides how the table is laid out).
    const QStringList originals{
        QStringLiteral("Their going to the meeting tomorow, but they has not read the report yet. "),
        QString::fromUtf8("Ich habe gestern mit dem Kunde gesprochen und er war sehr zufrieden mit die Ergebnisse. "),
        QString::fromUtf8("Je vous envoie le rapport demain, mais les chiffre ne sont pas encore vérifier. "),
        QString::fromUtf8("Toplantı yarın saat onda başlıcak, lütfen raporu getirmeyi unutmayınız. "),
    };
    // Matched to the originals by index, so both lists must keep the same order and length.
    const QStringList corrections{
        QStringLiteral("They're going to the meeting tomorrow, but they have not read the report yet. "),
        QString::fromUtf8("Ich habe gestern mit dem Kunden gesprochen, und er war sehr zufrieden mit den Ergebnissen. "),
        QString::fromUtf8("Je vous enverrai le rapport demain, mais les chiffres ne sont pas encore vérifiés. "),
        QString::fromUtf8("Toplantı yarın saat onda başlayacak; lütfen raporu getirmeyi unutmayın. "),
    };
    struct Case {
        QString original;
        QString corrected;
    };
    std::vector<Case> cases;
    for (qsizetype i = 0; i < originals.size(); ++i)
        cases.push_back({originals[i], corrections[i]});
    for (const int copies : {2, 3, 5, 8}) {
        QString original;
        QString corrected;
        for (int copy = 0; copy < copies; ++copy) {
            for (qsizetype i = 0; i < originals.size(); ++i) {
                original += originals[i];
                // Leaves some sentences unchanged so that equal stretches lie between changed
                // ones. In the first copy, sentences 0 and 3 stay and 1 and 2 are corrected; the
                // pattern shifts with each copy.
                corrected += (copy + i) % 3 == 0 ? originals[i] : corrections[i];
            }
        }
        cases.push_back({original, corrected});
        cases.push_back({original, corrected.left(corrected.size() / 2)});
    }
    // Exactly 2,000,000 cells: 999 tokens against 1,999.
    QString longText;
    while (Review::tokenize(longText).size() < 1999)
        longText += originals.join(QString());
    // The tokens point into longText, so it must not change while they are in use.
    const std::vector<Review::Token> tokens = Review::tokenize(longText);
    QString first999;
    QString first1999;
    for (std::size_t i = 0; i < 1999; ++i) {
        if (i < 999)
            first999 += tokens[i].value;
        first1999 += tokens[i].value;
    }
    // Swaps one word for another, which adds differences but keeps 1,999 tokens and so the exact
    // cell count.
    first1999.replace(QStringLiteral("report"), QStringLiteral("Report"));
    cases.push_back({first999, first1999});
    // Repeated words can be paired in many equally long ways, so this compares how ties are
    // settled.
    cases.push_back({QStringLiteral("a a a a a a"), QStringLiteral("a b a b a")});
    // Each side is a single whitespace token, 70 spaces against 80, so nothing matches.
    cases.push_back({repeated(u" ", 70), repeated(u"  ", 40)});
    cases.push_back({QString(), QStringLiteral("abc")});

    for (const Case &c : cases) {
        for (const auto &[original, corrected] : {std::pair(c.original, c.corrected), std::pair(c.corrected, c.original)}) {
            SCOPED_TRACE(original.left(40).toStdString() + " -> " + corrected.left(40).toStdString());
            const std::vector<Review::Token> originalTokens = Review::tokenize(original);
            const std::vector<Review::Token> correctedTokens = Review::tokenize(corrected);
            // Keeps each case within the size that Review::make would diff, and so keeps the full
            // reference table affordable.
            ASSERT_LE((originalTokens.size() + 1) * (correctedTokens.size() + 1), std::size_t{2'000'000});
            EXPECT_EQ(Review::diff(originalTokens, correctedTokens, original.size()),
                      test::tableDiff(originalTokens, correctedTokens, original.size()));
        }
    }
}
