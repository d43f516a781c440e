/*
 * Pins down the set of white-space characters, the trimming and the blank test that go by it, and
 * regexSubject, which swaps unpaired surrogates for U+FFFD.
 */
#include "core/text/Utf16.h"
#include "core/text/TextWhitespace.h"

#include <gtest/gtest.h>

using namespace ww;

TEST(TextWhitespace, SetIsSeparatorsTabLineBreaksAndNextLine)
{
    // 0x2000 and 0x200A are the ends of a run of space characters; 0x200B right after it belongs
    // to the others below.
    const char16_t members[] = {u' ',    u'\t',   u'\n',   0x0B,   0x0C,   u'\r',   0x85,   0xA0,
                                0x1680, 0x2000, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    for (const char16_t c : members)
        EXPECT_TRUE(isWhitespaceOrNewline(QChar(c))) << std::hex << int(c);
    const char16_t others[] = {0x08, 0x1C, 0x1F, 0x200B, 0x180E, 0xFEFF, 0x2060, u'a', 0xD83D};
    for (const char16_t c : others)
        EXPECT_FALSE(isWhitespaceOrNewline(QChar(c))) << std::hex << int(c);
}

TEST(TextWhitespace, TrimsBothEndsOnly)
{
    const QString text = QString::fromUtf8("\u3000\r\n\t a \n b\u00A0\u2028\u0085");
    EXPECT_EQ(trimmedText(text), QStringLiteral("a \n b"));
    EXPECT_EQ(trimmedText(QString::fromUtf8("\u200Bx\u200B")), QString::fromUtf8("\u200Bx\u200B"));
    EXPECT_TRUE(isBlank(QString::fromUtf8(" \u2029\u000B\u000C")));
    EXPECT_TRUE(isBlank(QString()));
    EXPECT_FALSE(isBlank(QString::fromUtf8(" \u200B ")));
}

TEST(Utf16, RegexSubjectReplacesOnlyUnpairedSurrogates)
{
    const QString pair = QString::fromUtf8("\U0001F62D");
    // The "a" keeps the two halves apart; side by side they would form a valid pair and stay. One
    // unit replaces one unit, so offsets found in the subject hold in the text too.
    QString text = pair + QChar(0xD800) + QStringLiteral("a") + QChar(0xDC00) + pair;
    const QString subject = Utf16::regexSubject(text);
    ASSERT_EQ(subject.size(), text.size());
    EXPECT_EQ(subject, pair + QChar(QChar::ReplacementCharacter) + QStringLiteral("a") + QChar(QChar::ReplacementCharacter) + pair);
    // A first half at the very end has no next unit to look at.
    const QString ending = QStringLiteral("x") + QString(QChar(0xD800));
    EXPECT_EQ(Utf16::regexSubject(ending), QStringLiteral("x") + QString(QChar(QChar::ReplacementCharacter)));
}
