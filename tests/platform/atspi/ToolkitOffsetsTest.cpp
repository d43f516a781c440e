#include "platform/linux/atspi/ToolkitOffsets.h"

#include <gtest/gtest.h>

using namespace ww;

namespace {

// a, a waving hand with a skin-tone modifier (two code points of two UTF-16 units each), e with a
// combining acute, b.
const QString text = QStringLiteral("a👋🏽e\u0301b");

TEST(ToolkitOffsets, TellsTheUnitByTheReportedCount)
{
    EXPECT_EQ(codePointCount(text), 6);
    EXPECT_EQ(offsetUnitOf(text, 8, false), OffsetUnit::utf16);
    EXPECT_EQ(offsetUnitOf(text, 6, true), OffsetUnit::codePoints);
    EXPECT_FALSE(offsetUnitOf(text, 7, true));
    EXPECT_EQ(offsetUnitOf(QStringLiteral("plain é"), 7, true), OffsetUnit::utf16);
    EXPECT_EQ(offsetUnitOf(QStringLiteral("plain é"), 7, false), OffsetUnit::codePoints);
    EXPECT_FALSE(offsetUnitOf(QStringLiteral("plain"), 9, false));
}

TEST(ToolkitOffsets, ConvertsBothWaysAndRefusesOffsetsOutsideTheText)
{
    struct Case {
        qsizetype toolkit;
        OffsetUnit unit;
        std::optional<qsizetype> utf16;
    } toUtf16[] = {
        {0, OffsetUnit::codePoints, 0}, {2, OffsetUnit::codePoints, 3}, {3, OffsetUnit::codePoints, 5},
        {6, OffsetUnit::codePoints, 8}, {7, OffsetUnit::codePoints, std::nullopt}, {-1, OffsetUnit::codePoints, std::nullopt},
        {3, OffsetUnit::utf16, 3},      {8, OffsetUnit::utf16, 8},      {9, OffsetUnit::utf16, std::nullopt},
    };
    for (const Case &c : toUtf16)
        EXPECT_EQ(toUtf16Offset(text, c.toolkit, c.unit), c.utf16) << c.toolkit;

    EXPECT_EQ(fromUtf16Offset(text, 5, OffsetUnit::codePoints), 3);
    EXPECT_EQ(fromUtf16Offset(text, 8, OffsetUnit::codePoints), 6);
    EXPECT_EQ(fromUtf16Offset(text, 5, OffsetUnit::utf16), 5);
    EXPECT_FALSE(fromUtf16Offset(text, 2, OffsetUnit::codePoints)); // inside the first emoji
    EXPECT_FALSE(fromUtf16Offset(text, 2, OffsetUnit::utf16));
    EXPECT_FALSE(fromUtf16Offset(text, 9, OffsetUnit::utf16));
    EXPECT_FALSE(fromUtf16Offset(text, -1, OffsetUnit::codePoints));
}

// Gecko's pad follows each character outside the Basic Multilingual Plane; a U+FEFF anywhere else is the user's.
TEST(ToolkitOffsets, DropsGeckosPaddingAndKeepsTheUsersOwnU_FEFF)
{
    const struct {
        QString read;
        std::optional<QString> text;
    } cases[] = {
        {QStringLiteral("tomorow 😀\uFEFF."), QStringLiteral("tomorow 😀.")},
        {QStringLiteral("a👋\uFEFF🏽\uFEFFe\u0301b"), text},
        {QStringLiteral("😀\uFEFF\uFEFFend"), QStringLiteral("😀\uFEFFend")},
        {QStringLiteral("😀\uFEFF"), QStringLiteral("😀")},
        {QStringLiteral("\uFEFFplain\uFEFF"), std::nullopt},
        {QStringLiteral("tomorow 😀."), std::nullopt},
        {QStringLiteral("😀\uFEFF 😀 "), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(withoutGeckoPadding(c.read), c.text) << c.read.toStdString();
    // The padded read's count is the user's text in UTF-16 units.
    EXPECT_EQ(offsetUnitOf(*withoutGeckoPadding(QStringLiteral("tomorow 😀\uFEFF.")), 11, false), OffsetUnit::utf16);
}

// Chromium's selection ends in a text holding a character outside the Basic Multilingual Plane fall
// short of where the user's selection stands: no unit maps them. Its plain texts, and other toolkits', keep theirs.
TEST(ToolkitOffsets, ChromiumsSelectionInATextWithAnEmojiCannotBeMapped)
{
    const QString line = QStringLiteral("I will recieve teh package tomorow 😀.");
    EXPECT_FALSE(selectionUnitOf(line, OffsetUnit::codePoints, true));
    EXPECT_FALSE(selectionUnitOf(text, OffsetUnit::codePoints, true));
    EXPECT_EQ(selectionUnitOf(QStringLiteral("plain é"), OffsetUnit::codePoints, true), OffsetUnit::codePoints);
    EXPECT_EQ(selectionUnitOf(line, OffsetUnit::codePoints, false), OffsetUnit::codePoints);
    EXPECT_EQ(selectionUnitOf(line, OffsetUnit::utf16, false), OffsetUnit::utf16);
    EXPECT_FALSE(selectionUnitOf(line, std::nullopt, false));
}

TEST(ToolkitOffsets, InsertLengthIsUtf16ForQtAndBytesOtherwise)
{
    EXPECT_EQ(insertLength(text, true), 8);
    EXPECT_EQ(insertLength(text, false), text.toUtf8().size());
    EXPECT_EQ(insertLength(QStringLiteral("\r\n"), false), 2);
}

} // namespace
