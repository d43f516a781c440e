// The plain-text editor keeps the user's text exactly: no-break spaces, line and paragraph
// separators and each line break as it came, through setting, typing, deleting, undo, Return,
// copy and paste.
#include "app/textedit/ExactTextEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

using namespace ww;

namespace {

// Shows each character that is not plain ASCII as its code, so a failure says which one changed.
std::string visible(const QString &text)
{
    std::string out;
    for (QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            out += char(c.unicode());
        else
            out += "<U+" + QString::number(c.unicode(), 16).toUpper().rightJustified(4, '0').toStdString() + ">";
    }
    return out;
}

#define EXPECT_TEXT(actual, expected) EXPECT_EQ(visible(actual), visible(expected))

const QString nbsp(QChar(0x00a0));
const QString narrowNbsp(QChar(0x202f));
const QString lineSeparator(QChar(0x2028));
const QString paragraphSeparator(QChar(0x2029));

// French punctuation and figures, a line separator and Windows line endings: what a user pastes.
const QString sample = "Bonjour" + nbsp + "!\r\n10" + narrowNbsp + "000" + nbsp + "€\r\nLigne" + lineSeparator + "suivante";

struct Shown : testing::Test {
    Shown() { edit.show(); }

    void setCursor(int position)
    {
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(position);
        edit.setTextCursor(cursor);
    }

    // The document position of `index` in the text, which has one character for each line break.
    static int positionOf(const QString &text, qsizetype index)
    {
        return int(index - text.left(index).count(QStringLiteral("\r\n")));
    }

    ExactTextEdit edit;
};

TEST_F(Shown, GivesBackEveryTextAsItWasSet)
{
    for (const QString &text :
         {QString(), sample, QString("a\rb\nc\r\nd"), "a" + paragraphSeparator + "b", QString("\r\n\r\nx\r\n"),
          QString("\n"), QString("tab\there"), "x" + QString(QChar(0xfdd0)) + "y"}) {
        edit.setText(text);
        EXPECT_TEXT(edit.text(), text);
    }
}

TEST_F(Shown, TypingDeletingAndUndoLeaveTheRestAsItWas)
{
    edit.setText(sample);
    edit.moveCursor(QTextCursor::End);
    QTest::keyClicks(&edit, "!");
    EXPECT_TEXT(edit.text(), sample + "!");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_TEXT(edit.text(), sample);

    // Joining the first two lines removes exactly one CR LF; undo puts it back, redo takes it again.
    const qsizetype secondLine = sample.indexOf("10");
    const QString joined = sample.left(secondLine - 2) + sample.mid(secondLine);
    setCursor(positionOf(sample, secondLine));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_TEXT(edit.text(), joined);
    edit.undo();
    EXPECT_TEXT(edit.text(), sample);
    edit.redo();
    EXPECT_TEXT(edit.text(), joined);
    edit.undo();

    // A selection over both line breaks, typed over.
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(positionOf(sample, sample.indexOf("jour")));
    cursor.setPosition(positionOf(sample, sample.indexOf("gne")), QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    QTest::keyClicks(&edit, "-");
    EXPECT_TEXT(edit.text(), "Bon-gne" + lineSeparator + "suivante");
    edit.undo();
    EXPECT_TEXT(edit.text(), sample);
}

// A text set in place of the whole is one step: undo gives back the text before it exactly, typing
// after it is a step of its own, and redo sets it again.
TEST_F(Shown, ASetTextIsOneStepUndoTakesBack)
{
    edit.setText(sample);
    edit.moveCursor(QTextCursor::End);
    QTest::keyClicks(&edit, "!");
    const QString corrected = QString("a\rb\r\n") + paragraphSeparator + "c";
    edit.setText(corrected);
    EXPECT_EQ(edit.textCursor().position(), 0);
    QTest::keyClicks(&edit, "x");
    edit.undo();
    EXPECT_TEXT(edit.text(), corrected);
    edit.undo();
    EXPECT_TEXT(edit.text(), sample + "!");
    edit.redo();
    EXPECT_TEXT(edit.text(), corrected);
}

TEST_F(Shown, ReturnStartsALineWithTheTextsLineEnding)
{
    struct Case {
        QString text;
        int at; // document position of the cursor
        QString expected;
    };
    const QString cr = "one\rtwo\nthree";
    for (const Case &c : {
             Case{"a\r\nb", 3, "a\r\nb\r\n"},             // the line's own break
             Case{"a\r\nb", 0, "\r\na\r\nb"},             // the first line: the text's line ending
             Case{cr, int(cr.size()), cr + "\n"},         // each line keeps its own
             Case{cr, 2, "on\re\rtwo\nthree"},            // the first line takes the first ending
             Case{"plain", 5, "plain\n"},                 // a text without breaks gets LF
             Case{"a" + paragraphSeparator + "b", 3, "a" + paragraphSeparator + "b\n"}, // never a separator
         }) {
        for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
            SCOPED_TRACE(visible(c.text) + (modifiers ? " with Shift" : ""));
            edit.setText(c.text);
            setCursor(c.at);
            QTest::keyClick(&edit, Qt::Key_Return, modifiers);
            EXPECT_TEXT(edit.text(), c.expected);
        }
    }
}

TEST_F(Shown, CopyAndPasteCarryTheTextExactly)
{
    edit.setText(sample);
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(positionOf(sample, sample.indexOf("jour")));
    cursor.setPosition(positionOf(sample, sample.indexOf("suiv")), QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    edit.copy();
    const QString copied = sample.mid(sample.indexOf("jour"), sample.indexOf("suiv") - sample.indexOf("jour"));
    EXPECT_TEXT(QApplication::clipboard()->text(), copied);

    edit.setText("[]");
    setCursor(1);
    edit.paste();
    EXPECT_TEXT(edit.text(), "[" + copied + "]");
    edit.undo();
    EXPECT_TEXT(edit.text(), "[]");

    QApplication::clipboard()->setText("x\ry\r\n");
    edit.selectAll();
    edit.paste();
    EXPECT_TEXT(edit.text(), "x\ry\r\n");
}

} // namespace
