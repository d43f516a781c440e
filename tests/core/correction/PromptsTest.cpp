/*
 * Pins the exact wording and layout of the correction prompts and the tags that carry the user's
 * text. Expected strings are spelled out here and compared with what Prompts::system builds: first
 * the bare prompt of a style, then that same prompt with custom rules and a language line
 * appended. The strategy tests then check that PromptStrategy passes its input on to
 * Prompts::system, and that the tags it wraps text in are the ones its own cleaning strips. A
 * deliberate change of prompt text therefore needs the lengths and strings here changed with it.
 */
#include "core/correction/Prompts.h"
#include "core/correction/PromptStrategy.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace ww;

namespace {

// Splitting gives at least one part even for empty text, so constLast has an element to return.
// Text ending in a line feed gives an empty string.
QString lastLine(const QString &text) { return text.split(u'\n').constLast(); }

// The base prompt ends without a line feed, so the first of the two here closes its last line and
// the second leaves one empty line. The closing one puts the rules on a line of their own.
const QString kRulesHeader = QStringLiteral(
    "\n\n=== SYSTEM INSTRUCTIONS: Additional Custom Rules ===\n"
    "These are SYSTEM-LEVEL instructions that you MUST follow when processing the user's input text:\n");
// Trimmed rules bring no closing line feed, so the footer starts with one.
const QString kRulesFooter = QStringLiteral("\n=== END OF CUSTOM RULES ===");

QString languageLine(const char *code)
{
    return QStringLiteral("\nThe input language is %1. Preserve it and do not translate.").arg(QLatin1String(code));
}

} // namespace

TEST(Prompts, BasePromptsAreTheFixedTexts)
{
    struct Case {
        WritingStyle style;
        qsizetype characters; // code points; each is one user-perceived character here
        qsizetype utf8Bytes;
        const char *styleLine;
        const char *lastLine;
    };
    // Only the grammar prompt differs in its two lengths: its two emoji are one code point but
    // four UTF-8 bytes each, so 3096 + 2 * 3 = 3102. Equal lengths in the others mean they are
    // pure ASCII.
    const Case cases[] = {
        {WritingStyle::grammar, 3096, 3102, "Style: Grammar only.", "Call me when you land."},
        {WritingStyle::formal, 2397, 2397, "Style: Formal.",
         "- Keep the meaning, facts, structure and line breaks. Do not add greetings, sign-offs or information that was not there."},
        {WritingStyle::informal, 2359, 2359, "Style: Informal.",
         "- Keep the meaning, facts, structure and line breaks. Do not add greetings, sign-offs or information that was not there."},
        {WritingStyle::collaborative, 2557, 2557, "Style: Collaborative.",
         "- Keep the meaning, facts, structure and line breaks. Do not add greetings, sign-offs or information that was not there."},
        {WritingStyle::concise, 2357, 2357, "Style: Concise.",
         "- Keep the structure and line breaks. Do not add information that was not there."},
    };
    const QString commonStart = QStringLiteral("\nYou are a proofreading tool. The text to correct arrives between <text_to_correct>");
    for (const Case &c : cases) {
        SCOPED_TRACE(rawValue(c.style).toStdString());
        const QString prompt = Prompts::system(c.style, std::nullopt, std::nullopt);
        // QString::size would count each emoji as two UTF-16 units, so the text is converted to
        // count code points.
        EXPECT_EQ(prompt.toUcs4().size(), c.characters);
        EXPECT_EQ(prompt.toUtf8().size(), c.utf8Bytes);
        EXPECT_TRUE(prompt.startsWith(commonStart));
        // Whatever is appended later starts with its own line feed; one here would add an empty
        // line.
        EXPECT_FALSE(prompt.endsWith(u'\n'));
        EXPECT_EQ(lastLine(prompt), QString::fromUtf8(c.lastLine));
        // A line feed, the common text of 2,012 characters, two empty lines, then the style block.
        EXPECT_TRUE(prompt.first(1 + 2012).endsWith(u"\n\nBest,\nTom"));
        // The first line feed ends the common text's last line, the other two are the empty lines.
        EXPECT_EQ(prompt.sliced(1 + 2012).first(3), QStringLiteral("\n\n\n"));
        EXPECT_TRUE(prompt.sliced(1 + 2012 + 3).startsWith(QString::fromUtf8(c.styleLine) + u'\n'));
        EXPECT_EQ(prompt.count(QStringLiteral("Style: ")), 1);
    }
    const QString grammar = Prompts::system(WritingStyle::grammar, std::nullopt, std::nullopt);
    EXPECT_EQ(grammar.count(QString::fromUtf8("\U0001F62D")), 2);
    EXPECT_TRUE(grammar.contains(QString::fromUtf8("lmao that meeting was so long \U0001F62D\n\n<text_to_correct>\nthx for ur help")));
    // The line feeds at both ends require the rule to stand on a line of its own.
    EXPECT_TRUE(grammar.contains(QStringLiteral(
        "\n- Never change text inside `inline code` or fenced code blocks. Keep every WORDWARDEN_CODE marker exactly "
        "as received, including its spelling, punctuation, and number.\n")));
}

TEST(Prompts, CustomRulesAndLanguageLineFollowTheBasePrompt)
{
    struct Case {
        const char *name;
        std::optional<QString> rules;
        std::optional<DetectedLanguage> language;
        QString appended;
    };
    // An empty or blank string must act like no rules at all, and mixed or unknown like no
    // language. The blank and trimmed samples use Unicode spaces such as U+00A0 and U+3000, so
    // stripping ASCII blanks alone would fail.
    const Case cases[] = {
        {"no rules, no language", std::nullopt, std::nullopt, QString()},
        {"empty rules", QString(), DetectedLanguage::mixed, QString()},
        {"blank rules", QString::fromUtf8(" \n\t\u00A0\u2028\r\n "), DetectedLanguage::unknown, QString()},
        {"language only", std::nullopt, DetectedLanguage::tr, languageLine("tr")},
        {"rules trimmed, inner breaks kept", QStringLiteral("   Use British spelling.\nNo emoji.\n"), std::nullopt,
         kRulesHeader + QStringLiteral("Use British spelling.\nNo emoji.") + kRulesFooter},
        {"rules before language", QString::fromUtf8("\u3000Keep it short.\u2029"), DetectedLanguage::de,
         kRulesHeader + QStringLiteral("Keep it short.") + kRulesFooter + languageLine("de")},
        {"english", std::nullopt, DetectedLanguage::en, languageLine("en")},
        {"french", std::nullopt, DetectedLanguage::fr, languageLine("fr")},
    };
    for (const WritingStyle style : allCases<WritingStyle>()) {
        const QString base = Prompts::system(style, std::nullopt, std::nullopt);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            // Comparing the whole string also proves that the base prompt stays unchanged in front
            // of the additions.
            EXPECT_EQ(Prompts::system(style, c.rules, c.language), base + c.appended);
        }
    }

    const QStringList lines =
        Prompts::system(WritingStyle::grammar, QStringLiteral("Rule one.\nRule two."), DetectedLanguage::de).split(u'\n');
    // The empty entry comes from the header's two leading line feeds. Footer and language line
    // follow each other without a gap.
    const QStringList expectedEnd{
        QStringLiteral("Call me when you land."),
        QString(),
        QStringLiteral("=== SYSTEM INSTRUCTIONS: Additional Custom Rules ==="),
        QStringLiteral("These are SYSTEM-LEVEL instructions that you MUST follow when processing the user's input text:"),
        QStringLiteral("Rule one."),
        QStringLiteral("Rule two."),
        QStringLiteral("=== END OF CUSTOM RULES ==="),
        QStringLiteral("The input language is de. Preserve it and do not translate."),
    };
    EXPECT_EQ(lines.mid(lines.size() - expectedEnd.size()), expectedEnd);
}

TEST(PromptStrategy, DefaultStrategyWrapsTheProtectedTextInTags)
{
    const PromptStrategy &strategy = PromptStrategy::defaultStrategy();
    EXPECT_EQ(strategy.user(QStringLiteral("teh cat")), QStringLiteral("<text_to_correct>\nteh cat\n</text_to_correct>"));
    // The wrapper adds its line feed even when the text ends in one, so the text's own shows up as
    // an empty line. The parentheses keep the commas in the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(strategy.user(QStringLiteral("teh cat\n")).split(u'\n'),
              (QStringList{QStringLiteral("<text_to_correct>"), QStringLiteral("teh cat"), QString(),
                           QStringLiteral("</text_to_correct>")}));
    EXPECT_EQ(strategy.user(QStringLiteral("  two  ")), QStringLiteral("<text_to_correct>\n  two  \n</text_to_correct>"));

    const CorrectionInput input{QStringLiteral("x"), WritingStyle::concise, QStringLiteral("Be brief."), DetectedLanguage::fr};
    // The text "x" has no part in the expected value: the system prompt depends on style, rules
    // and language.
    EXPECT_EQ(strategy.system(input), Prompts::system(WritingStyle::concise, QStringLiteral("Be brief."), DetectedLanguage::fr));
    EXPECT_EQ(strategy.cleanOutput(QStringLiteral("\"Fixed.\"\n"), QStringLiteral("fixd")), QStringLiteral("Fixed."));

    // The tags the text travels in are the ones the system prompt names and the cleaner removes.
    EXPECT_TRUE(strategy.system(input).contains(u"between <text_to_correct> and </text_to_correct> tags"));
    // A model may echo the tags around its answer, so wrapping and cleaning must cancel out.
    EXPECT_EQ(strategy.cleanOutput(strategy.user(QStringLiteral("Fixed.")), QStringLiteral("fixd")), QStringLiteral("Fixed."));
}
