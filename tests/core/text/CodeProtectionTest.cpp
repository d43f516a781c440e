/*
 * Checks that code in back-quotes survives a trip through a model: protect swaps each span for a
 * numbered marker, and restore puts the spans back only if the answer kept those markers as they
 * were. Tables of named edge cases give the expected text, codes or refusal. One test then feeds
 * both methods very long inputs, and the last compares them with the regex functions of the
 * support header on random and long texts. restore needs the spans that belong to the answered
 * text, so each test takes them from protecting that same text.
 */
#include "core/text/CodeProtection.h"
#include "tests/support/oracles/RegexCodeProtection.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <array>
#include <random>

using namespace ww;

namespace {

QString m(qsizetype index) { return CodeProtection::marker(index); }

// Copies the codes out in marker order: element i is the code that marker i stands for, so one
// list comparison checks count, order and content.
QStringList codesOf(const ProtectedText &protectedText)
{
    QStringList codes;
    for (std::size_t i = 0; i < protectedText.spans.size(); ++i)
        codes << protectedText.spans.code(i).toString();
    return codes;
}

// QChar(0xD800) is the first half of a surrogate pair and stays unpaired as long as `after` does
// not begin with a second half. UTF-8 has no form for it, so it is added as a QChar.
QString withLoneSurrogate(const QString &before, const QString &after) { return before + QChar(0xD800) + after; }

} // namespace

TEST(CodeProtection, MarkerRunsItsPiecesTogether)
{
    EXPECT_EQ(m(0), QStringLiteral("[[WORDWARDEN_CODE_") + QStringLiteral("0") + QStringLiteral("_DO_NOT_EDIT]]"));
    EXPECT_EQ(m(10), QStringLiteral("[[WORDWARDEN_CODE_10_DO_NOT_EDIT]]"));
    // The underscore ends the number: marker 1 has "1_" where marker 10 has "10", so a search for
    // marker 1 cannot hit inside marker 10.
    EXPECT_FALSE(m(10).contains(m(1)));
}

TEST(CodeProtection, ProtectReplacesEachSpanByItsMarker)
{
    struct Case {
        const char *name;
        QString text;
        QString protectedText;
        QStringList codes;
    };
    // An inline span may be empty, which decides the unclosed fence: in "```code" no second fence
    // follows, so the first two back-quotes form an empty span, and marker 0 followed by "`code"
    // is left.
    const Case cases[] = {
        {"inline span between words", QStringLiteral("run `ls -la` now"), QStringLiteral("run ") + m(0) + QStringLiteral(" now"), {QStringLiteral("`ls -la`")}},
        {"fenced block with its language tag", QStringLiteral("a\n```swift\nlet x = 1\n\nprint(x)\n```\nb"),
         QStringLiteral("a\n") + m(0) + QStringLiteral("\nb"), {QStringLiteral("```swift\nlet x = 1\n\nprint(x)\n```")}},
        {"two fenced blocks", QStringLiteral("```\none\n``` and ```\ntwo\n```"), m(0) + QStringLiteral(" and ") + m(1),
         {QStringLiteral("```\none\n```"), QStringLiteral("```\ntwo\n```")}},
        {"fence before inline", QStringLiteral("```x``` then `y`"), m(0) + QStringLiteral(" then ") + m(1),
         {QStringLiteral("```x```"), QStringLiteral("`y`")}},
        {"inline never crosses a line feed", QStringLiteral("a `b\nc` d"), QStringLiteral("a `b\nc` d"), {}},
        {"lone back-quote is text", QStringLiteral("it`s fine"), QStringLiteral("it`s fine"), {}},
        {"two back-quotes are an empty span", QStringLiteral("x `` y"), QStringLiteral("x ") + m(0) + QStringLiteral(" y"), {QStringLiteral("``")}},
        {"unclosed fence", QStringLiteral("```code"), m(0) + QStringLiteral("`code"), {QStringLiteral("``")}},
        {"no code", QStringLiteral("  plain text \n"), QStringLiteral("  plain text \n"), {}},
        {"offsets count UTF-16 units", QString::fromUtf8("\U0001F62D `x` \U0001F62D"),
         QString::fromUtf8("\U0001F62D ") + m(0) + QString::fromUtf8(" \U0001F62D"), {QStringLiteral("`x`")}},
        {"a lone surrogate does not hide the code", withLoneSurrogate(QStringLiteral("a "), QStringLiteral(" `x`")),
         withLoneSurrogate(QStringLiteral("a "), QStringLiteral(" ") + m(0)), {QStringLiteral("`x`")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ProtectedText result = CodeProtection::protect(c.text);
        EXPECT_EQ(result.text, c.protectedText);
        EXPECT_EQ(codesOf(result), c.codes);
        // This holds for rows without code as well: with no spans, the lone back-quote in "it`s
        // fine" must come back and not count as code the answer invented.
        EXPECT_EQ(CodeProtection::restore(result.text, result.spans), c.text);
    }
}

TEST(CodeProtection, RestoreRefusesAnAnswerThatAlteredTheCode)
{
    const QString eleven = QStringLiteral("`a` `b` `c` `d` `e` `f` `g` `h` `i` `j` `k`");
    // The eleven spans get markers 0 to 10, so `b` is marker 1 and `k` is marker 10. With marker 1
    // cut out, marker 10 still has the same characters up to the digit 1, and a check that
    // compared only that far would miss the loss.
    QString elevenWithoutOne = CodeProtection::protect(eleven).text;
    elevenWithoutOne.remove(m(1));

    struct Case {
        const char *name;
        QString text;   // the user's text
        QString answer; // the model's answer to its protected form
        // std::nullopt means the answer is refused as a whole; a partly restored text is never
        // expected.
        std::optional<QString> restored;
    };
    // The stray back-quote is refused because "X ``a`" would read as an empty span followed by
    // "a`", no longer as `a`. Where the first code quotes marker 1, a search for marker 1 after
    // that code is back in the text would hit the quoted one, so the row expects the user's text
    // unchanged.
    const Case cases[] = {
        {"marker kept, period added", QStringLiteral("run `ls -la` now"), QStringLiteral("Run ") + m(0) + QStringLiteral(" now."),
         QStringLiteral("Run `ls -la` now.")},
        {"marker lost", QStringLiteral("run `ls` now"), QStringLiteral("Run now."), std::nullopt},
        {"marker altered", QStringLiteral("run `ls` now"), QStringLiteral("Run [[WORDWARDEN_CODE_0_DO_NOT_EDIT] now."), std::nullopt},
        {"marker with a leading zero", QStringLiteral("run `ls` now"), QStringLiteral("Run [[WORDWARDEN_CODE_00_DO_NOT_EDIT]] now."),
         std::nullopt},
        {"marker repeated", QStringLiteral("run `ls` now"), QStringLiteral("Run ") + m(0) + QStringLiteral(" and ") + m(0), std::nullopt},
        {"code invented by the model", QStringLiteral("use the tool"), QStringLiteral("Use the `tool`."), std::nullopt},
        {"prefix left behind", QStringLiteral("use the tool"), QStringLiteral("Use the [[WORDWARDEN_CODE_tool."), std::nullopt},
        {"code quoting the prefix", QStringLiteral("see `[[WORDWARDEN_CODE_` here"), QStringLiteral("See ") + m(0) + QStringLiteral(" here."),
         QStringLiteral("See `[[WORDWARDEN_CODE_` here.")},
        {"marker 10 does not stand in for marker 1", eleven, elevenWithoutOne, std::nullopt},
        {"stray back-quote would merge with the code", QStringLiteral("x `a`"), QStringLiteral("X `") + m(0), std::nullopt},
        {"markers swapped", QStringLiteral("`one` then `two`"), m(1) + QStringLiteral(" then ") + m(0), std::nullopt},
        {"code quoting a later marker", QStringLiteral("`") + m(1) + QStringLiteral("` and `x`"), m(0) + QStringLiteral(" and ") + m(1), QStringLiteral("`") + m(1) + QStringLiteral("` and `x`")},
        {"lone surrogate in the answer", QStringLiteral("run `ls`"), withLoneSurrogate(QStringLiteral("Run "), QStringLiteral(" ") + m(0)),
         withLoneSurrogate(QStringLiteral("Run "), QStringLiteral(" `ls`"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Protecting the row's text again yields the spans; the protected text itself is not used,
        // because the answer is written out in the table.
        EXPECT_EQ(CodeProtection::restore(c.answer, CodeProtection::protect(c.text).spans), c.restored);
    }
}

TEST(CodeProtection, LargestInputsRoundTrip)
{
    // 100,000 units holding 33,333 spans, and an answer of a megabyte of markers.
    QString many;
    // Each round adds 3 units, an empty span and a space, so the loop ends at 99,999 units with
    // 33,333 spans. Without the space the back-quotes would run together and read as fences.
    while (many.size() + 3 <= 100000)
        many += u"`` ";
    const ProtectedText protectedMany = CodeProtection::protect(many);
    ASSERT_EQ(protectedMany.spans.size(), 33333u);
    EXPECT_EQ(CodeProtection::restore(protectedMany.text, protectedMany.spans), many);

    const ProtectedText one = CodeProtection::protect(QStringLiteral("use `x`"));
    // Marker 0 is 33 units long, so this is 30,303 copies or 999,999 units. The one span allows
    // its marker once, and the repeats get the answer refused; the next answer lacks the marker
    // altogether.
    EXPECT_EQ(CodeProtection::restore(m(0).repeated(1'000'000 / m(0).size()), one.spans), std::nullopt);
    EXPECT_EQ(CodeProtection::restore(QStringLiteral("`").repeated(1'000'000), one.spans), std::nullopt);
}

TEST(CodeProtection, AgreesWithTheRegexReference)
{
    // Random texts of the pieces that steer the pattern and the marker check, and answers made from
    // their protected form by random edits: lost, doubled, swapped, retyped or half-typed markers.
    const std::array<QString, 11> pieces{QStringLiteral("`"), QStringLiteral("```"), QStringLiteral("\n"), QStringLiteral("ab "),
                                         QStringLiteral("\U0001F600"), QString(QChar(0xD800)), QString(QChar(0xDC00)),
                                         CodeProtection::markerPrefix.toString(), QStringLiteral("0"), QStringLiteral("12"),
                                         QStringLiteral("_DO_NOT_EDIT]]")};
    // The fixed seed draws the same texts on each run with the same standard library, so a failure
    // can be repeated.
    std::mt19937 random(11);
    // Gives 0 to bound - 1, so bound must be at least 1; the callers add to any size that may be
    // zero.
    const auto below = [&](qsizetype bound) { return std::uniform_int_distribution<qsizetype>(0, bound - 1)(random); };
    for (int round = 0; round < 3000; ++round) {
        QString text;
        for (qsizetype n = below(24); n > 0; --n)
            text += pieces[static_cast<std::size_t>(below(pieces.size()))];
        const ProtectedText result = CodeProtection::protect(text);
        const test::RegexProtectedText reference = test::regexProtect(text);
        ASSERT_EQ(result.text, reference.text) << text.toStdString();
        ASSERT_EQ(codesOf(result), reference.codes) << text.toStdString();

        QString answer = result.text;
        for (qsizetype edits = below(4); edits > 0; --edits) {
            // A position equal to the size appends, and an empty answer gives 0. One edit in three
            // cuts out up to the whole rest, by UTF-16 units, so it can split a marker or a
            // surrogate pair. An inserted marker may be numbered past the last span: with 3 spans,
            // markers 0 to 4 can appear, and 3 and 4 stand for no code.
            const qsizetype at = below(answer.size() + 1);
            if (below(3) == 0)
                answer.remove(at, below(answer.size() - at + 1));
            else
                answer.insert(at, below(2) ? m(below(result.spans.size() + 2)) : pieces[static_cast<std::size_t>(below(pieces.size()))]);
        }
        ASSERT_EQ(CodeProtection::restore(answer, result.spans), test::regexRestore(answer, reference.codes)) << answer.toStdString();
    }

    // The longest shapes a correction can hold: one fence, one left open, one inline span.
    const QString lines = QStringLiteral("a\nb`c").repeated(20'000);
    // A line feed lies between any two back-quotes inside `lines`, so they never pair up as inline
    // spans, and the fence left open yields just the empty span of its first two back-quotes.
    for (const QString &text : {QStringLiteral("```") + lines + QStringLiteral("```"), QStringLiteral("```") + lines,
                                QStringLiteral("`") + QStringLiteral("x").repeated(100'000) + QStringLiteral("`")}) {
        const ProtectedText result = CodeProtection::protect(text);
        const test::RegexProtectedText reference = test::regexProtect(text);
        EXPECT_EQ(result.text, reference.text);
        EXPECT_EQ(codesOf(result), reference.codes);
    }
}
