#include "core/text/CodeProtection.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace ww;

namespace {

QString m(qsizetype index) { return CodeProtection::marker(index); }

QStringList codesOf(const ProtectedText &protectedText)
{
    QStringList codes;
    for (const CodeSpan &span : protectedText.spans)
        codes << span.code;
    return codes;
}

QString withLoneSurrogate(const QString &before, const QString &after) { return before + QChar(0xD800) + after; }

} // namespace

TEST(CodeProtection, MarkerRunsItsPiecesTogether)
{
    EXPECT_EQ(m(0), QStringLiteral("[[WORDWARDEN_CODE_") + QStringLiteral("0") + QStringLiteral("_DO_NOT_EDIT]]"));
    EXPECT_EQ(m(10), QStringLiteral("[[WORDWARDEN_CODE_10_DO_NOT_EDIT]]"));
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
        for (std::size_t i = 0; i < result.spans.size(); ++i)
            EXPECT_EQ(result.spans[i].marker, m(static_cast<qsizetype>(i)));
        EXPECT_EQ(CodeProtection::restore(result.text, result.spans), c.text);
    }
}

TEST(CodeProtection, RestoreRefusesAnAnswerThatAlteredTheCode)
{
    const QString eleven = QStringLiteral("`a` `b` `c` `d` `e` `f` `g` `h` `i` `j` `k`");
    QString elevenWithoutOne = CodeProtection::protect(eleven).text;
    elevenWithoutOne.remove(m(1));

    struct Case {
        const char *name;
        QString text;   // the user's text
        QString answer; // the model's answer to its protected form
        std::optional<QString> restored;
    };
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
        EXPECT_EQ(CodeProtection::restore(c.answer, CodeProtection::protect(c.text).spans), c.restored);
    }
}

TEST(CodeProtection, LargestInputsRoundTrip)
{
    // 100,000 units holding 33,333 spans, and an answer of a megabyte of markers.
    QString many;
    while (many.size() + 3 <= 100000)
        many += u"`` ";
    const ProtectedText protectedMany = CodeProtection::protect(many);
    ASSERT_EQ(protectedMany.spans.size(), 33333u);
    EXPECT_EQ(CodeProtection::restore(protectedMany.text, protectedMany.spans), many);

    const ProtectedText one = CodeProtection::protect(QStringLiteral("use `x`"));
    EXPECT_EQ(CodeProtection::restore(m(0).repeated(1'000'000 / m(0).size()), one.spans), std::nullopt);
    EXPECT_EQ(CodeProtection::restore(QStringLiteral("`").repeated(1'000'000), one.spans), std::nullopt);
}
