/*
 * Checks how OutputCleaner::clean strips what a model wraps around its answer: outer white space,
 * the text_to_correct tags, an announcing first line, a code fence and a pair of quotes. Most
 * tests are tables whose rows go through expectCleaned; the large answers are compared directly.
 * The second argument of clean is the user's protected text, and a wrapper which that text shows
 * signs of itself is taken for the user's own and stays. The tables first take the rules one by
 * one, then stack the wrappers.
 */
#include "core/text/CodeProtection.h"
#include "core/text/OutputCleaner.h"

#include <gtest/gtest.h>

using namespace ww;

namespace {

struct Case {
    const char *name;
    QString answer;
    QString input; // the protected input
    // An empty result is written as QString(); QString's equality does not tell a null string from
    // an empty one, so either passes.
    QString cleaned;
};

void expectCleaned(const Case &c)
{
    // Each row fails at the same line below, so only this trace tells which row it was.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OutputCleaner::clean(c.answer, c.input), c.cleaned);
}

QString u8(const char *text) { return QString::fromUtf8(text); }

// Holds no tag, fence, quote or announcing line, so with this input nothing in the answer is kept
// as the user's own.
const QString kInput = QStringLiteral("helo wrld");

} // namespace

// Tags are matched exactly and by whole characters: "<TEXT_TO_CORRECT>" differs in case, and
// U+0301 after ">" joins it into another character, so both stay. The guard looks for a tag in the
// user's text without its ">", and one kind protects the other too: the input "a </text_to_correct
// b" keeps an opening tag in the answer.
TEST(OutputCleaner, TrimsAndRemovesTags)
{
    const Case cases[] = {
        {"outer blank lines only", QStringLiteral("\n\n  Hello there.\n\nBye.  \n\n"), kInput, QStringLiteral("Hello there.\n\nBye.")},
        {"both tags", QStringLiteral("<text_to_correct>\nHello.\n</text_to_correct>\n"), kInput, QStringLiteral("Hello.")},
        {"opening tag only", QStringLiteral("<text_to_correct>\nHello."), kInput, QStringLiteral("Hello.")},
        {"closing tag only", QStringLiteral("Hello.\n</text_to_correct>"), kInput, QStringLiteral("Hello.")},
        {"tags are exact", QStringLiteral("<TEXT_TO_CORRECT>Hello."), kInput, QStringLiteral("<TEXT_TO_CORRECT>Hello.")},
        {"user text has the opening probe", QStringLiteral("<text_to_correct>Hello.</text_to_correct>"),
         QStringLiteral("see <text_to_correct"), QStringLiteral("<text_to_correct>Hello.</text_to_correct>")},
        {"user text has the closing probe", QStringLiteral("<text_to_correct>Hello."), QStringLiteral("a </text_to_correct b"),
         QStringLiteral("<text_to_correct>Hello.")},
        // Bare tags are an empty answer, never text to write back.
        {"nothing inside the tags", QStringLiteral("<text_to_correct>\n</text_to_correct>"), kInput, QString()},
        {"only an opening tag", QStringLiteral("<text_to_correct>\n \n"), kInput, QString()},
        {"user's own bare tags stay", QStringLiteral("<text_to_correct></text_to_correct>"), QStringLiteral("<text_to_correct></text_to_correct>"),
         QStringLiteral("<text_to_correct></text_to_correct>")},
        {"tag followed by a combining mark", u8("<text_to_correct>\u0301Hello."), kInput, u8("<text_to_correct>\u0301Hello.")},
    };
    for (const Case &c : cases)
        expectCleaned(c);
}

// The first line goes only if its opening words end at a word's end, a colon closes it and
// something follows. "Here is" before "n't", an accented letter or a combining mark is a longer
// word, so that line stays. With only blank lines after it the line stays too, as its removal
// would empty the answer. Bare tags do count as something: the line goes first, and the tags then
// leave an empty answer.
TEST(OutputCleaner, RemovesAnAnnouncingFirstLine)
{
    // The leading space matters: "Here isx" would be kept because the word goes on, and the length
    // limit would go untested.
    const QString eighty = u' ' + QString(79, u'x'); // 80 characters after "here is"
    // The user's text guards by its beginning alone: "here is the list:\nmilk" keeps the answer's
    // line, "hello\ncorrected text:" does not. With a lone CR the whole answer is one line that
    // has text after its colon, so nothing is removed.
    const Case cases[] = {
        {"plain", QStringLiteral("Here is the corrected text:\nHello."), kInput, QStringLiteral("Hello.")},
        {"any case, trailing spaces", QStringLiteral("HERE IS THE CORRECTED TEXT:  \t\n\nHello."), kInput, QStringLiteral("Hello.")},
        {"opener and apostrophe", QStringLiteral("Sure! Here's your corrected version:\nHello."), kInput, QStringLiteral("Hello.")},
        {"okay, here are", QStringLiteral("Okay, here are the fixes:\nHello."), kInput, QStringLiteral("Hello.")},
        {"corrected text", QStringLiteral("Corrected text:\nHello."), kInput, QStringLiteral("Hello.")},
        {"revised version, space before colon", QStringLiteral("Revised version \t:\nHello."), kInput, QStringLiteral("Hello.")},
        {"proofread", QStringLiteral("proofread:\nHello."), kInput, QStringLiteral("Hello.")},
        {"here is and a colon", QStringLiteral("Here is:\nHello."), kInput, QStringLiteral("Hello.")},
        {"80 characters before the colon", QStringLiteral("Here is") + eighty + QStringLiteral(":\nHello."), kInput, QStringLiteral("Hello.")},
        {"81 characters before the colon", QStringLiteral("Here is") + eighty + QStringLiteral("y:\nHello."), kInput, QStringLiteral("Here is") + eighty + QStringLiteral("y:\nHello.")},
        {"no final colon", QStringLiteral("Here is what I think\nHello."), kInput, QStringLiteral("Here is what I think\nHello.")},
        {"text after the colon", QStringLiteral("Here is the fix: done\nHello."), kInput, QStringLiteral("Here is the fix: done\nHello.")},
        {"word goes on after here is", QStringLiteral("Here isn't right:\nHello."), kInput, QStringLiteral("Here isn't right:\nHello.")},
        {"letter outside ASCII goes on", u8("Here is\u00E9:\nHello."), kInput, u8("Here is\u00E9:\nHello.")},
        {"combining mark goes on", u8("Here is\u0301 it:\nHello."), kInput, u8("Here is\u0301 it:\nHello.")},
        {"no-break space after the opener", u8("Sure,\u00A0here is it:\nHello."), kInput, QStringLiteral("Hello.")},
        // Every Unicode white-space character counts after the opener, VT and NEL too.
        {"line tabulation after the opener", QStringLiteral("Sure!\vHere is the corrected text:\nHello."), kInput, QStringLiteral("Hello.")},
        {"next-line character after the opener", u8("Sure,\u0085here is it:\nHello."), kInput, QStringLiteral("Hello.")},
        {"zero-width space is no white space", u8("Sure,\u200Bhere is it:\nHello."), kInput, u8("Sure,\u200Bhere is it:\nHello.")},
        {"user text starts the same way", QStringLiteral("Here is the list:\nMilk."), QStringLiteral("here is the list:\nmilk"),
         QStringLiteral("Here is the list:\nMilk.")},
        {"only the user's later line matches", QStringLiteral("Corrected text:\nHello."), QStringLiteral("hello\ncorrected text:"),
         QStringLiteral("Hello.")},
        {"nothing after the line", QStringLiteral("Here is the corrected text:\n\n  \n"), kInput, QStringLiteral("Here is the corrected text:")},
        {"one-line text", QStringLiteral("Here is the plan:"), QStringLiteral("here is the plan"), QStringLiteral("Here is the plan:")},
        {"quoted one-line text", QStringLiteral("\"Here is the plan:\""), QStringLiteral("here is the plan"), QStringLiteral("Here is the plan:")},
        {"announced bare tags", QStringLiteral("Here is the corrected text:\n<text_to_correct>\n</text_to_correct>"), kInput, QString()},
        // For this rule a CR LF pair ends a line too, in the answer and in the user's text.
        {"CR LF after the line", QStringLiteral("Corrected text:\r\nHello."), kInput, QStringLiteral("Hello.")},
        {"CR LF and a blank line", QStringLiteral("Corrected text:\r\n\nHello."), kInput, QStringLiteral("Hello.")},
        {"CR LF lines throughout", QStringLiteral("Here is the corrected text:\r\n\r\nHello.\r\nBye."), kInput,
         QStringLiteral("Hello.\r\nBye.")},
        {"user text starts the same way before a CR LF", QStringLiteral("Here is the list:\nMilk."),
         QStringLiteral("here is the list:\r\nmilk"), QStringLiteral("Here is the list:\nMilk.")},
        {"a lone CR ends no line", QStringLiteral("Corrected text:\rHello."), kInput, QStringLiteral("Corrected text:\rHello.")},
        {"lone surrogate within the line", QStringLiteral("Here is ") + QChar(0xDC00) + QStringLiteral(" it:\nHello."), kInput, QStringLiteral("Hello.")},
    };
    for (const Case &c : cases)
        expectCleaned(c);
}

TEST(OutputCleaner, RemovesAFenceAroundTheWholeAnswer)
{
    // clean gets the protected input, where code the user began with shows as a marker and not as
    // back-quotes. The guard for a user's opening fence does not apply then, and the model's fence
    // comes off.
    const QString marker = CodeProtection::marker(0);
    // Unlike the announcing line, a fence needs a bare line feed, so with CR LF it stays. A
    // further fence inside keeps everything, since the first and last back-quotes of
    // "```\na\n```\nb\n```" need not belong together. An empty fence stays as well, whereas empty
    // tags or quotes give an empty answer.
    const Case cases[] = {
        {"fence with a language name", QStringLiteral("```markdown\nHello.\nBye.\n```"), kInput, QStringLiteral("Hello.\nBye.")},
        {"user text begins with a fence", QStringLiteral("```\nHello.\n```"), QStringLiteral("```x"), QStringLiteral("```\nHello.\n```")},
        {"user code became a marker", QStringLiteral("```\n") + marker + QStringLiteral(" rest\n```"), marker + QStringLiteral(" rest"), marker + QStringLiteral(" rest")},
        {"another fence inside", QStringLiteral("```\na\n```\nb\n```"), kInput, QStringLiteral("```\na\n```\nb\n```")},
        {"nothing inside", QStringLiteral("```\n```"), kInput, QStringLiteral("```\n```")},
        {"no line feed", QStringLiteral("``````"), kInput, QStringLiteral("``````")},
        {"CR LF only", QStringLiteral("```\r\nHello.\r\n```"), kInput, QStringLiteral("```\r\nHello.\r\n```")},
        {"only a fence", QStringLiteral("```"), kInput, QStringLiteral("```")},
    };
    for (const Case &c : cases)
        expectCleaned(c);
}

TEST(OutputCleaner, RemovesQuotesAroundTheWholeAnswer)
{
    // Both ends must be of one kind, with no such quote between them: cutting the ends off “A” and
    // “B” would leave A” and “B, two broken quotations. The guard does not tell the kinds apart,
    // so a curly quote at the start of the user's text keeps a straight pair in the answer. A lone
    // quote cannot be both ends and stays. Characters count as a reader sees them: a quote with a
    // combining mark is no longer a plain quote.
    const Case cases[] = {
        {"straight quotes", QStringLiteral("\"Hello.\""), kInput, QStringLiteral("Hello.")},
        {"curly quotes", u8("\u201CHello.\u201D"), kInput, QStringLiteral("Hello.")},
        {"mixed pair", u8("\u201CHello.\""), kInput, u8("\u201CHello.\"")},
        {"straight quote inside", QStringLiteral("\"He said \"hi\".\""), kInput, QStringLiteral("\"He said \"hi\".\"")},
        {"curly closing quote inside", u8("\u201CA\u201D and \u201CB\u201D"), kInput, u8("\u201CA\u201D and \u201CB\u201D")},
        {"single quotes stay", QStringLiteral("'Hello.'"), kInput, QStringLiteral("'Hello.'")},
        {"guillemets stay", u8("\u00ABHello.\u00BB"), kInput, u8("\u00ABHello.\u00BB")},
        {"user text begins with a straight quote", QStringLiteral("\"Hello.\""), QStringLiteral("\"helo"), QStringLiteral("\"Hello.\"")},
        {"user text begins with a curly quote", QStringLiteral("\"Hello.\""), u8("\u201Chelo"), QStringLiteral("\"Hello.\"")},
        {"three characters", QStringLiteral("\"a\""), kInput, QStringLiteral("a")},
        // A pair with nothing inside is an empty answer, never text to write back.
        {"only quotes", QStringLiteral("\"\""), kInput, QString()},
        {"only curly quotes", u8("\u201C\u201D"), kInput, QString()},
        {"blank inside", QStringLiteral("\" \""), kInput, QString()},
        {"a lone quote stays", QStringLiteral("\""), kInput, QStringLiteral("\"")},
        {"user text begins with a quote, empty pair stays", QStringLiteral("\"\""), QStringLiteral("\"\""), QStringLiteral("\"\"")},
        {"emoji is one character", u8("\"\U0001F62D\""), kInput, u8("\U0001F62D")},
        {"CR LF is one blank character", QStringLiteral("\"\r\n\""), kInput, QString()},
        {"quote carrying a combining mark", u8("\"\u0301Hello\""), kInput, u8("\"\u0301Hello\"")},
    };
    for (const Case &c : cases)
        expectCleaned(c);
}

TEST(OutputCleaner, NestedWrappersTakeOnePassEach)
{
    // The wrappers come off from the outside in: tags, announcing line, fence, straight quotes.
    // Those are four removals; the curly pair in the last row would be a fifth, so it stays as
    // part of the text.
    const Case cases[] = {
        {"preamble then quotes", QStringLiteral("Here is the corrected text:\n\"Hello.\""), kInput, QStringLiteral("Hello.")},
        {"four wrappers", u8("<text_to_correct>\nHere is the text:\n```\n\"Hello.\"\n```\n</text_to_correct>"), kInput,
         QStringLiteral("Hello.")},
        {"a fifth wrapper stays", u8("<text_to_correct>\nHere is the text:\n```\n\"\u201CHello.\u201D\"\n```\n</text_to_correct>"),
         kInput, u8("\u201CHello.\u201D")},
    };
    for (const Case &c : cases)
        expectCleaned(c);
}

TEST(OutputCleaner, LargeAnswersComeBackWhole)
{
    // 200,000 times 5 units make 1,000,000, and trimming drops the last space. It has to go here,
    // because clean trims its answer and could not give that space back.
    const QString megabyte = QStringLiteral("word ").repeated(200'000).trimmed();
    EXPECT_EQ(OutputCleaner::clean(QStringLiteral("\n") + megabyte + QStringLiteral("\n"), kInput), megabyte);
    EXPECT_EQ(OutputCleaner::clean(QStringLiteral("```\n") + megabyte + QStringLiteral("\n```"), kInput), megabyte);
    // Between the outer two lie 999,998 more quotes, so the pair is not removed and the answer
    // comes back unchanged.
    EXPECT_EQ(OutputCleaner::clean(QStringLiteral("\"").repeated(1'000'000), kInput), QStringLiteral("\"").repeated(1'000'000));
}
