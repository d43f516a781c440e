#include "core/html/HtmlWordEdit.h"

#include "core/html/HtmlRendering.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <ctime>
#include <optional>

namespace ww {
namespace {

// The fragments as Chromium, Firefox ESR, LibreOffice Writer and AbiWord put them on this machine's
// clipboard (text/html, and text/plain;charset=utf-8 beside it), byte for byte.
QByteArray fragmentBytes(const QString &name)
{
    QFile file(QStringLiteral(WORDWARDEN_HTML_FRAGMENTS "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

QString fragmentText(const QString &name)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(fragmentBytes(name));
}

// The rendered text of a result, spaces and line breaks aside.
QString shownWords(const QByteArray &utf8)
{
    const html::RenderResult rendering = html::render(utf8, 1 << 22);
    return rendering.rendered ? rendering.rendered->text.simplified() : QStringLiteral("<not rendered>");
}

struct FragmentCase {
    const char *fragment; // fragments/<fragment>.html and its plain text fragments/<plain>.txt
    const char *plain;
    const char16_t *corrected;
    const char *edited; // fragments/edited/<edited>.html, or nullptr when refused
    HtmlEditRefusal refusal = HtmlEditRefusal::notAligned;
};

class FragmentTable : public testing::TestWithParam<FragmentCase> {};

// The edited fragment is exactly the one expected, holds the input's elements, attributes and
// comments unchanged and in order, and shows the corrected words.
TEST_P(FragmentTable, EditsOnlyTheWords)
{
    const FragmentCase &c = GetParam();
    const QByteArray html = fragmentBytes(QString::fromUtf8(c.fragment) + QStringLiteral(".html"));
    const QString corrected = QString::fromUtf16(c.corrected);
    const HtmlEditResult result = editHtmlWords(html, fragmentText(QString::fromUtf8(c.plain) + QStringLiteral(".txt")), corrected);
    if (!c.edited) {
        ASSERT_FALSE(result.html) << result.html->toStdString();
        EXPECT_EQ(rawValue(result.refusal).toString().toStdString(), rawValue(c.refusal).toString().toStdString());
        return;
    }
    ASSERT_TRUE(result.html) << rawValue(result.refusal).toString().toStdString();
    EXPECT_EQ(*result.html, fragmentBytes(QStringLiteral("edited/") + QString::fromUtf8(c.edited) + QStringLiteral(".html")));
    EXPECT_EQ(html::markupOf(*result.html), html::markupOf(html));
    EXPECT_EQ(shownWords(*result.html), corrected.simplified());
}

INSTANTIATE_TEST_SUITE_P(
    Captured, FragmentTable,
    testing::Values(
        // A word of a link stays the link's text; a word after it stays outside.
        FragmentCase{"chromium-link", "chromium-link", u"Please see the documentation for more details.", "chromium-link"},
        FragmentCase{"firefox-link", "firefox-link", u"Please see the documentation for more details.", "firefox-link"},
        FragmentCase{"chromium-bold", "chromium-bold", u"This is really an important sentence.", "chromium-bold"},
        FragmentCase{"firefox-bold", "firefox-bold", u"This is really an important sentence.", "firefox-bold"},
        FragmentCase{"libreoffice-oneline", "libreoffice-oneline", u"This is really an important sentence.", "libreoffice-oneline"},
        FragmentCase{"chromium-linebreak", "chromium-linebreak", u"First line is here.\nSecond line is there.", "chromium-linebreak"},
        // Firefox's text/plain (without charset) writes CR LF.
        FragmentCase{"firefox-linebreak", "firefox-linebreak-crlf", u"First line is here.\nSecond line is there.", "firefox-linebreak"},
        // A node holding entities is written again whole, escaped; the no-break space stays one.
        FragmentCase{"chromium-entities", "chromium-entities", u"Tom & Jerry say 1 < 2 and that's it > then, okay.", "chromium-entities"},
        FragmentCase{"firefox-entities", "firefox-entities", u"Tom & Jerry say 1 < 2 and that\u2019s it > then, ok.", "firefox-entities"},
        FragmentCase{"chromium-unicode", "chromium-unicode", u"Gr\u00fc\u00dfe aus K\u00f6ln \U0001F600 \u2014 \u00e7ok g\u00fczel bir g\u00fcn, naive caf\u00e9!", "chromium-unicode"},
        FragmentCase{"firefox-unicode", "firefox-unicode", u"Gr\u00fc\u00dfe aus K\u00f6ln \U0001F601 \u2014 \u00e7ok g\u00fczel bir g\u00fcn, na\u00efve caf\u00e9.", "firefox-unicode"},
        FragmentCase{"chromium-spans", "chromium-spans", u"Some nested words here and more.", "chromium-spans"},
        FragmentCase{"firefox-spans", "firefox-spans", u"Some nested words here and more.", "firefox-spans"},
        // Across a link's edge: the replacement goes into the link, the rest leaves the text after it.
        FragmentCase{"chromium-edge", "chromium-edge", u"Read the manual's chapter now.", "chromium-edge"},
        FragmentCase{"firefox-edge", "firefox-edge", u"Read the manual's chapter now.", "firefox-edge"},
        FragmentCase{"chromium-paragraphs", "chromium-paragraphs", u"One paragraph here.\n\nAnother paragraph there.", "chromium-paragraphs"},
        // Firefox ends a paragraph with one line break in text/plain, Chromium with two.
        FragmentCase{"firefox-paragraphs", "firefox-paragraphs", u"One paragraph here.\nAnother paragraph there.", "firefox-paragraphs"},
        // Firefox indents list items in text/plain; a correction without the indentation edits the words only.
        FragmentCase{"firefox-list", "firefox-list", u"First item\nSecond item", "firefox-list"},
        FragmentCase{"chromium-ordered", "chromium-ordered", u"First step\nSecond step", "chromium-ordered"},
        // Firefox keeps the source's line breaks and indentation in its HTML.
        FragmentCase{"firefox-sourcespace", "firefox-sourcespace", u"Some text with spaces in the source.", "firefox-sourcespace"},
        FragmentCase{"chromium-pre", "chromium-pre", u"line  one\n   line 2", "chromium-pre"},
        FragmentCase{"firefox-table", "firefox-table", u"Name\tValue\none\ttwo", "firefox-table"},
        FragmentCase{"chromium-image", "chromium-image", u"A picture dot of a dot.", "chromium-image"},
        FragmentCase{"firefox-mixed", "firefox-mixed",
                     u"The first link and bold italic text.\nNext line, cafe\u0301 & more.\n\nSecond paragraph.", "firefox-mixed"},
        FragmentCase{"libreoffice-letter", "libreoffice-letter",
                     u"Please see the documentation for really important details.\nTom & Jerry say 1 < 2 and\u00a0so on.\n"
                     u"Gr\u00fc\u00dfe aus K\u00f6ln \U0001F600 \u2014 \u00e7ok g\u00fczel.\nRead the manual's chapter now.",
                     "libreoffice-letter"},
        // Refused: Firefox's text/plain quotes a <q>; the text/plain target without charset escapes
        // non-ASCII characters; the alternative text of an image is no text node; a line break
        // removed or added outside preformatted text needs an element.
        FragmentCase{"firefox-quote", "firefox-quote", u"He said \"hello there\" to us.", nullptr, HtmlEditRefusal::notAligned},
        FragmentCase{"firefox-unicode", "firefox-unicode-escaped", u"Gruesse", nullptr, HtmlEditRefusal::notAligned},
        FragmentCase{"chromium-image", "chromium-image", u"A picture dog of a dott.", nullptr, HtmlEditRefusal::editNotPlaceable},
        FragmentCase{"chromium-linebreak", "chromium-linebreak", u"First line is here. Second line is there.", nullptr,
                     HtmlEditRefusal::editNotPlaceable},
        FragmentCase{"firefox-bold", "firefox-bold", u"This is really\nan important sentence.", nullptr,
                     HtmlEditRefusal::editNotPlaceable}),
    [](const testing::TestParamInfo<FragmentCase> &info) {
        std::string name = std::string(info.param.edited ? info.param.edited : info.param.plain) + (info.param.edited ? "" : "_refused");
        for (char &c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Every captured fragment with its own plain text and no correction comes back byte for byte.
TEST(HtmlWordEdit, UnchangedTextGivesTheSameBytes)
{
    for (const char *name : {"chromium-bold", "chromium-edge", "chromium-entities", "chromium-hidden", "chromium-image",
                             "chromium-linebreak", "chromium-link", "chromium-list", "chromium-mixed", "chromium-ordered",
                             "chromium-paragraphs", "chromium-pre", "chromium-quote", "chromium-sourcespace", "chromium-spans",
                             "chromium-table", "chromium-transform", "chromium-unicode", "firefox-bold", "firefox-edge",
                             "firefox-entities", "firefox-hidden", "firefox-image", "firefox-linebreak", "firefox-link",
                             "firefox-list", "firefox-mixed", "firefox-ordered", "firefox-paragraphs", "firefox-pre",
                             "firefox-sourcespace", "firefox-spans", "firefox-table", "firefox-transform", "firefox-unicode",
                             "libreoffice-letter", "libreoffice-oneline"}) {
        const QString stem = QString::fromUtf8(name);
        const QByteArray html = fragmentBytes(stem + QStringLiteral(".html"));
        const QString plain = fragmentText(stem + QStringLiteral(".txt"));
        const HtmlEditResult result = editHtmlWords(html, plain, plain);
        ASSERT_TRUE(result.html) << name << ": " << rawValue(result.refusal).toString().toStdString();
        EXPECT_EQ(*result.html, html) << name;
    }
}

QByteArray inUtf16(const QByteArray &utf8, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
    return encoder(QString::fromUtf8(utf8));
}

// UTF-16 (as some Firefox versions put text/html on the X11 clipboard, with or without a byte order
// mark) and UTF-8 with a byte order mark come back in their own encoding and framing.
TEST(HtmlWordEdit, WritesTheFragmentsOwnEncoding)
{
    const QByteArray html = R"(<meta http-equiv="content-type" content="text/html; charset=utf-8">Please see <a href="x">teh docs</a>.)";
    const QByteArray edited = R"(<meta http-equiv="content-type" content="text/html; charset=utf-8">Please see <a href="x">the docs</a>.)";
    const QString plain = QStringLiteral("Please see teh docs.");
    const QString corrected = QStringLiteral("Please see the docs.");
    const QByteArray le = inUtf16(html, QStringConverter::Utf16LE);
    const QByteArray be = inUtf16(html, QStringConverter::Utf16BE);
    struct Framing {
        QByteArray given;
        QByteArray expected;
    };
    for (const Framing &framing : {Framing{le, inUtf16(edited, QStringConverter::Utf16LE)},
                                   Framing{"\xFF\xFE" + le, "\xFF\xFE" + inUtf16(edited, QStringConverter::Utf16LE)},
                                   Framing{"\xFE\xFF" + be, "\xFE\xFF" + inUtf16(edited, QStringConverter::Utf16BE)},
                                   Framing{be, inUtf16(edited, QStringConverter::Utf16BE)},
                                   Framing{"\xEF\xBB\xBF" + html, "\xEF\xBB\xBF" + edited}}) {
        const HtmlEditResult result = editHtmlWords(framing.given, plain, corrected);
        ASSERT_TRUE(result.html) << rawValue(result.refusal).toString().toStdString();
        EXPECT_EQ(*result.html, framing.expected);
    }
    // A mark after the first is a character, which the parser would show once a word stood before it:
    // a word put first goes after every mark.
    for (const Framing &framing : {Framing{"\xFE\xFF\xFE\xFF" + inUtf16("docs", QStringConverter::Utf16BE),
                                           "\xFE\xFF\xFE\xFF" + inUtf16("the docs", QStringConverter::Utf16BE)},
                                   Framing{"\xEF\xBB\xBF\xEF\xBB\xBF<b>docs</b>", "\xEF\xBB\xBF\xEF\xBB\xBF<b>the docs</b>"}}) {
        const HtmlEditResult result = editHtmlWords(framing.given, QStringLiteral("docs"), QStringLiteral("the docs"));
        ASSERT_TRUE(result.html) << rawValue(result.refusal).toString().toStdString();
        EXPECT_EQ(*result.html, framing.expected);
    }
}

// A copy's HTML goes with the paste only where it brings the selection's text and nothing more. The
// browsers' copies of words within one line are their own fragments; a word processor's copy of the
// same words as a whole document holds them in a paragraph (AbiWord makes one more of it, and a
// space of the source's line breaks); a break or a space at either end shows wherever it lands,
// unless the selection itself holds it there.
TEST(HtmlWordEdit, PastesOnlyItsTextWhereItBringsNothingMore)
{
    for (const char *name : {"chromium-bold", "chromium-link", "chromium-spans", "chromium-edge", "chromium-image",
                             "firefox-bold", "firefox-link", "firefox-spans", "firefox-edge", "firefox-image"}) {
        EXPECT_TRUE(pastesOnlyItsText(fragmentBytes(QString::fromLatin1(name) + ".html"),
                                      fragmentText(QString::fromLatin1(name) + ".txt")))
            << name;
    }
    for (const char *name : {"abiword-oneline", "libreoffice-oneline", "chromium-paragraphs", "firefox-list"}) {
        EXPECT_FALSE(pastesOnlyItsText(fragmentBytes(QString::fromLatin1(name) + ".html"),
                                       fragmentText(QString::fromLatin1(name) + ".txt")))
            << name;
    }
    struct Case {
        QByteArray html;
        QString plain;
        bool pastesOnlyItsText;
    };
    const QString words = QStringLiteral("teh cat");
    for (const Case &c : {
             Case{"<html><body><b>teh</b> cat</body></html>", words, true}, // a document's own frame adds nothing
             Case{"<meta charset=\"utf-8\">\n<b>teh</b> cat", words, true}, // the space in its head shows nowhere
             Case{"<div><b>teh</b> cat</div>", words, false},
             Case{"<b>teh</b> cat<br>", words, false},
             Case{"<br><b>teh</b> cat", words, false},
             Case{"<b>teh</b> cat<br>", words + u'\n', true},
             Case{"<span>\n<b>teh</b> cat</span>", words, false},
             Case{"<b>teh</b> cat\n", words, false},
             Case{"<b>teh</b> cat ", words + u' ', true},
             Case{"<body> <b>teh</b> cat</body>", u' ' + words, true},
             Case{"<!--StartFragment--><b>teh</b> cat<!--EndFragment-->\n", words, true}, // outside the marked fragment
             Case{"<b></b>", QString(), false},
             Case{"<b>bro\xC3(ken</b>", words, false},
         }) {
        EXPECT_EQ(pastesOnlyItsText(c.html, c.plain), c.pastesOnlyItsText) << c.html.toStdString();
    }
}

// The HTML goes with the paste only where what a word processor or a browser would show of the
// whole document is exactly the copied text: a copy that holds more than the selected words, or
// shows them otherwise, is pasted as plain text.
TEST(HtmlWordEdit, PastesPlainTextWhereTheDocumentShowsMoreOrOtherThanTheText)
{
    struct Case {
        const char *what;
        QByteArray html;
        QString plain = QStringLiteral("teh cat");
    };
    const Case bringsMore[] = {
        {"a paragraph after the fragment", "<!--StartFragment--><b>teh</b> cat<!--EndFragment--><p>EXTRA PARAGRAPH NOT SELECTED</p>"},
        {"a paragraph before it", "<p>EXTRA BEFORE NOT SELECTED</p><!--StartFragment--><b>teh</b> cat<!--EndFragment-->"},
        {"words outside the markers", "EXTRA <!--StartFragment--><b>teh</b> cat<!--EndFragment-->"},
        {"an element outside the markers", "<!--StartFragment--><b>teh</b> cat<!--EndFragment--><b></b>"},
        {"a whole document's title",
         "<html><head><title>EXTRA TITLE</title></head><body><!--StartFragment--><b>teh</b> cat<!--EndFragment--></body></html>"},
        {"a whole document's table cell",
         "<html><body><table><tr><td>EXTRA CELL</td></tr></table><!--StartFragment--><b>teh</b> cat<!--EndFragment--></body></html>"},
        {"a style sheet", "<style>b { display: none }</style><b>teh</b> cat"},
        {"a display:none span", "<b>teh</b> cat<span style=\"display: none\">EXTRA HIDDEN</span>"},
        {"a DISPLAY:NONE span", "<b>teh</b> cat<span style=\"DISPLAY:NONE\">EXTRA HIDDEN</span>"},
        {"a display:none behind a carriage return", "<b>teh</b> cat<span style=\"display\r:none\">EXTRA HIDDEN</span>"},
        {"a display:none behind a comment", "<b>teh</b> cat<span style=\"display/**/:none\">EXTRA HIDDEN</span>"},
        {"a hidden span", "<b>teh</b> cat<span hidden>EXTRA HIDDEN</span>"},
        {"a visibility:hidden span", "<b>teh</b> cat<span style=\"visibility: hidden\">EXTRA HIDDEN</span>"},
        {"noscript", "<b>teh</b> cat<noscript>EXTRA NOSCRIPT</noscript>"},
        {"a template", "<b>teh</b> cat<template>EXTRA TEMPLATE</template>"},
        {"a text area", "<b>teh</b> cat<textarea>EXTRA TEXTAREA</textarea>"},
        {"svg", "<b>teh</b> cat<svg><text>EXTRA SVG</text></svg>"},
        {"an iframe", "<b>teh</b> cat<iframe srcdoc=\"EXTRA IFRAME\"></iframe>"},
        {"a rule", "<b>teh</b> cat<hr>"},
        {"an image without alternative text", "<b>teh</b> cat<img src=\"dot.png\">"},
        {"a quotation's marks", "<q>teh cat</q>"},
        {"preformatted text", "<pre>teh cat</pre>"},
        {"a white-space:pre span", "<span style=\"white-space: pre\">teh cat</span>"},
        {"a block span", "<span style=\"display: block\">teh cat</span>"},
        {"an inline-block span", "<span style=\"display: inline-block\">teh cat</span>"},
        {"generated text", "<span style=\"content: 'EXTRA'\">teh cat</span>"},
        {"transformed text", "<span style=\"text-transform: uppercase\">teh cat</span>"},
        {"<br> for a space", "teh<br>cat"},
        {"<br> for spaces, six lines", "teh<br><br><br><br><br>cat", QStringLiteral("teh     cat")},
        {"no-break spaces at the edges", "&nbsp;&nbsp;&nbsp;<b>teh</b> cat&nbsp;&nbsp;&nbsp;"},
        {"no-break spaces outside the markers", "&nbsp;&nbsp;&nbsp;<!--StartFragment--><b>teh</b> cat<!--EndFragment-->&nbsp;&nbsp;&nbsp;"},
        {"a line break the text does not end in", "<b>teh</b> cat<br>"},
        {"the text's line break the HTML does not hold", "<b>teh</b> cat", QStringLiteral("teh cat\n")},
        {"other words", "<b>the</b> cat"},
    };
    for (const Case &c : bringsMore)
        EXPECT_FALSE(pastesOnlyItsText(c.html, c.plain)) << c.what;

    const Case onlyItsText[] = {
        {"a link", "<a href=\"https://example.com/?a=1&amp;b=2\">teh</a> cat"},
        {"bold and italic", "<b>teh</b> <i>cat</i>"},
        {"a styled span inside the markers",
         "<html><body>\n<!--StartFragment--><span style=\"color: red; display: inline !important; white-space: normal\">teh</span>"
         " cat<!--EndFragment-->\n</body></html>"},
        {"an entity inside the words", "Tom &amp; Jerry", QStringLiteral("Tom & Jerry")},
        {"a no-break space between the words", "teh&nbsp;cat"},
        {"a <br> where the text breaks its line", "teh<br>cat", QStringLiteral("teh\ncat")},
        {"a <br> where the text breaks its line as CR LF", "teh<br>cat", QStringLiteral("teh\r\ncat")},
        {"an image and its alternative text", "teh <img src=\"cat.png\" alt=\"cat\">"},
    };
    for (const Case &c : onlyItsText)
        EXPECT_TRUE(pastesOnlyItsText(c.html, c.plain)) << c.what;
}

// An edit changes nothing beside the words it writes: a node in which the parser shows a control
// character as U+FFFD is never written again whole (the character would be lost), and an edit that
// would leave UTF-16 without a byte order mark reading as another encoding is not given.
TEST(HtmlWordEdit, RefusesAnEditThatWouldChangeWhatItLeaves)
{
    struct Case {
        const char *name;
        QByteArray html;
        QString plain;
        QString corrected;
    };
    const Case cases[] = {
        {"a control character beside the word", "<p>teh\x01 cat</p>", QStringLiteral("teh\uFFFD cat"),
         QStringLiteral("the\uFFFD cat")},
        // The word's new text goes into its first node, and the parser drops a U+FEFF at a node's start.
        {"a zero-width no-break space the edit would leave at a node's start", "<b>t</b>eh\xEF\xBB\xBF cat",
         QStringLiteral("teh\uFEFF cat"), QStringLiteral("the\uFEFF cat")},
        {"UTF-16 whose first character the parser replaces", QByteArray::fromHex("00050060747470052d20"),
         QStringLiteral("\uFFFD`\u7474\u7005\u2D20"), QStringLiteral("\uFFFD`\u7474\u7005\u2D20s")},
        {"UTF-16 whose new characters hide its zero bytes", inUtf16("<b>teh cat</b>", QStringConverter::Utf16LE),
         QStringLiteral("teh cat"), QString(20, QChar(0x732B)) + QStringLiteral(" cat")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const HtmlEditResult result = editHtmlWords(c.html, c.plain, c.corrected);
        EXPECT_FALSE(result.html) << result.html.value_or(QByteArray()).toHex(' ').toStdString();
        EXPECT_EQ(rawValue(result.refusal).toString().toStdString(), "editNotPlaceable");
    }
}

// A fragment declared in a single-byte charset is edited while all of it is ASCII; a new
// character goes in as a reference.
TEST(HtmlWordEdit, SingleByteCharsetTakesNewCharactersAsReferences)
{
    const QByteArray html = R"(<meta charset="windows-1252"><p>A cafe <b>here</b></p>)";
    const HtmlEditResult result = editHtmlWords(html, QStringLiteral("A cafe here"), QStringLiteral("A caf\u00e9 here"));
    ASSERT_TRUE(result.html);
    EXPECT_EQ(*result.html, QByteArray(R"(<meta charset="windows-1252"><p>A caf&#xe9; <b>here</b></p>)"));
    EXPECT_EQ(editHtmlWords(R"(<meta charset="windows-1252"><p>A caf)" "\xE9" "</p>", QStringLiteral("A caf\u00e9"),
                            QStringLiteral("A cafe"))
                  .refusal,
              HtmlEditRefusal::notDecodable);
    // Words about a charset are no declaration.
    const HtmlEditResult words = editHtmlWords("<p>Use charset=latin1 for caf\xC3\xA9s</p>", QStringLiteral("Use charset=latin1 for caf\u00e9s"),
                                               QStringLiteral("Use charset=latin2 for caf\u00e9s"));
    ASSERT_TRUE(words.html);
    EXPECT_EQ(*words.html, QByteArray("<p>Use charset=latin2 for caf\xC3\xA9s</p>"));
}

TEST(HtmlWordEdit, RefusesWhatItCannotRead)
{
    struct Case {
        QByteArray html;
        QString plain;
        HtmlEditRefusal refusal;
    };
    const QString word = QStringLiteral("word");
    for (const Case &c : {
             Case{"<p>bro\xC3(ken</p>", word, HtmlEditRefusal::notDecodable},
             Case{QByteArray("\xFF\xFE<\0p\0>\0\x00\xD8", 10), word, HtmlEditRefusal::notDecodable}, // an unpaired surrogate
             Case{QByteArray("\xFF\xFE<\0p\0>", 7), word, HtmlEditRefusal::notDecodable}, // half a unit
             Case{QByteArray(maxHtmlBytes + 1, 'a'), word, HtmlEditRefusal::tooLarge},
             Case{"<p>word</p>", QString(maxHtmlPlainUnits + 1, u'a'), HtmlEditRefusal::tooLarge},
             Case{"<p>other</p>", word, HtmlEditRefusal::notAligned},
             Case{"<p>wo<b>rd</b></p>", QStringLiteral("wo rd"), HtmlEditRefusal::notAligned},
         }) {
        const HtmlEditResult result = editHtmlWords(c.html, c.plain, c.plain + u'!');
        EXPECT_FALSE(result.html);
        EXPECT_EQ(rawValue(result.refusal).toString().toStdString(), rawValue(c.refusal).toString().toStdString()) << c.html.left(40).toStdString();
    }
}

// Inserted text is escaped; spaces that a browser would collapse become no-break spaces; the bytes
// of an untouched node stay as they were, entities and all.
TEST(HtmlWordEdit, EscapesWhatItWrites)
{
    const QByteArray html = "<p>Tom and Jerry</p><p>caf&eacute; <i>x</i></p>";
    const HtmlEditResult result = editHtmlWords(html, QStringLiteral("Tom and Jerry\n\ncaf\u00e9 x"),
                                                QStringLiteral("Tom & Jerry <3\n\ncaf\u00e9 x"));
    ASSERT_TRUE(result.html);
    EXPECT_EQ(*result.html, QByteArray("<p>Tom &amp; Jerry &lt;3</p><p>caf&eacute; <i>x</i></p>"));

    const HtmlEditResult spaced = editHtmlWords("<p><b>one </b>two</p>", QStringLiteral("one two"), QStringLiteral("one  new two"));
    ASSERT_TRUE(spaced.html);
    EXPECT_EQ(shownWords(*spaced.html), QStringLiteral("one new two"));
    EXPECT_EQ(html::markupOf(*spaced.html), html::markupOf("<p><b>one </b>two</p>"));
}

// A long text is diffed line by line, so each bold word keeps its own text; a single line too long
// for the diff's table is one change, which may not spread its words over the elements.
TEST(HtmlWordEdit, LongTextIsEditedLineByLine)
{
    QByteArray html;
    QString plain;
    QString corrected;
    for (int paragraph = 0; paragraph < 200; ++paragraph) {
        const QString words = QStringLiteral("Paragraph %1 has sevral words and one ").arg(paragraph);
        html += "<p>" + words.toUtf8() + "<b>bold</b> word.</p>";
        plain += (paragraph ? QStringLiteral("\n\n") : QString()) + words + QStringLiteral("bold word.");
        corrected += (paragraph ? QStringLiteral("\n\n") : QString()) + QString(words).replace(QStringLiteral("sevral"), QStringLiteral("several"))
                     + QStringLiteral("bold word.");
    }
    ASSERT_GT(plain.size(), 2 * 1414);
    const HtmlEditResult result = editHtmlWords(html, plain, corrected);
    ASSERT_TRUE(result.html) << rawValue(result.refusal).toString().toStdString();
    EXPECT_EQ(*result.html, QByteArray(html).replace("sevral", "several"));

    const QString line = QStringLiteral("word ").repeated(1500);
    const QByteArray oneLine = "<p>teh " + line.toUtf8() + "<b>bold</b> " + line.toUtf8() + "teh</p>";
    const QString oneLinePlain = QStringLiteral("teh ") + line + QStringLiteral("bold ") + line + QStringLiteral("teh");
    const QString oneLineCorrected = QStringLiteral("the ") + line + QStringLiteral("bold ") + line + QStringLiteral("the");
    EXPECT_EQ(editHtmlWords(oneLine, oneLinePlain, oneLineCorrected).refusal, HtmlEditRefusal::editNotPlaceable);
}

// Only the text between a StartFragment and an EndFragment comment is the copy's.
TEST(HtmlWordEdit, ReadsOnlyTheMarkedFragment)
{
    const QByteArray html = "<html><body>before <!--StartFragment--><b>teh</b> word<!--EndFragment--> after</body></html>";
    const HtmlEditResult result = editHtmlWords(html, QStringLiteral("teh word"), QStringLiteral("the word"));
    ASSERT_TRUE(result.html);
    EXPECT_EQ(*result.html, QByteArray("<html><body>before <!--StartFragment--><b>the</b> word<!--EndFragment--> after</body></html>"));
}

// Input made to be slow or deep ends within a few seconds of processor time (the parse's budget is
// about two for the largest fragment), refused or edited, and never crashes.
TEST(HtmlWordEdit, HostileMarkupEndsInBoundedTime)
{
    QByteArray attributes = "<p ";
    for (int i = 0; attributes.size() < maxHtmlBytes / 2; ++i)
        attributes += 'a' + QByteArray::number(i) + ' ';
    attributes += ">word</p>";
    const QByteArray nesting = QByteArray("<b>").repeated(maxHtmlBytes / 6) + "word";
    const QByteArray deep = QByteArray("<div>").repeated(maxHtmlBytes / 10) + "word";
    for (const QByteArray &html : {attributes, nesting, deep}) {
        const std::clock_t start = std::clock();
        const HtmlEditResult result = editHtmlWords(html, QStringLiteral("word"), QStringLiteral("words"));
        EXPECT_LT(std::clock() - start, 10 * CLOCKS_PER_SEC);
        EXPECT_TRUE(!result.html || html::markupOf(*result.html) == html::markupOf(html));
    }
}

} // namespace
} // namespace ww
