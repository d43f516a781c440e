#include "app/textedit/ExactTextEdit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

#include <algorithm>

namespace ww {

namespace {

// Each block after the first keeps the line break in front of it as its block format's property:
// the document itself knows only one kind of break. Undo and redo restore block formats, and joining
// two blocks keeps the first one's, so a break survives every edit that does not remove it.
constexpr int lineBreakBefore = QTextFormat::UserProperty + 1;

// The length of the line break at `at`, 0 when there is none. These are the characters
// QTextCursor::insertText() turns into a block break.
qsizetype lineBreakLength(QStringView text, qsizetype at)
{
    switch (text[at].unicode()) {
    case u'\r':
        return at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
    case u'\n':
    case QChar::ParagraphSeparator:
    case 0xfdd0: // QTextBeginningOfFrame
    case 0xfdd1: // QTextEndOfFrame
        return 1;
    default:
        return 0;
    }
}

bool isLineEnding(const QString &lineBreak)
{
    return lineBreak == u"\n" || lineBreak == u"\r\n" || lineBreak == u"\r";
}

// Inserts `text` at the cursor, in place of its selection, keeping every line break as it is.
void insertExactly(QTextCursor &cursor, QStringView text)
{
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    qsizetype start = 0;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype length = lineBreakLength(text, at);
        if (length == 0) {
            ++at;
            continue;
        }
        if (at > start)
            cursor.insertText(text.sliced(start, at - start).toString());
        QTextBlockFormat format = cursor.blockFormat();
        format.setProperty(lineBreakBefore, text.sliced(at, length).toString());
        cursor.insertBlock(format);
        at += length;
        start = at;
    }
    if (start < text.size())
        cursor.insertText(text.sliced(start).toString());
    cursor.endEditBlock();
}

} // namespace

ExactTextEdit::ExactTextEdit(QWidget *parent) : QPlainTextEdit(parent) {}

QString ExactTextEdit::text() const
{
    return textBetween(0, document()->characterCount() - 1);
}

void ExactTextEdit::setText(const QString &text)
{
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    insertExactly(cursor, text);
    moveCursor(QTextCursor::Start);
}

QString ExactTextEdit::lineEnding() const
{
    for (QTextBlock block = document()->begin().next(); block.isValid(); block = block.next()) {
        const QString lineBreak = block.blockFormat().stringProperty(lineBreakBefore);
        if (isLineEnding(lineBreak))
            return lineBreak;
    }
    return QStringLiteral("\n");
}

QString ExactTextEdit::textBetween(int from, int to) const
{
    QString text;
    QString ending;
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to; block = block.next()) {
        const int start = block.position();
        // The break in front of the block, the character before its start, lies in the range.
        if (start > from) {
            QString lineBreak = block.blockFormat().stringProperty(lineBreakBefore);
            if (lineBreak.isEmpty()) {
                if (ending.isEmpty())
                    ending = lineEnding();
                lineBreak = ending;
            }
            text += lineBreak;
        }
        const QString line = block.text();
        const int first = std::clamp(from - start, 0, int(line.size()));
        text += QStringView(line).sliced(first, std::clamp(to - start, first, int(line.size())) - first);
    }
    return text;
}

QMimeData *ExactTextEdit::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto *data = new QMimeData;
    data->setText(textBetween(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

void ExactTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source || !source->hasText())
        return;
    QTextCursor cursor = textCursor();
    insertExactly(cursor, source->text());
    setTextCursor(cursor);
    ensureCursorVisible();
}

void ExactTextEdit::keyPressEvent(QKeyEvent *event)
{
    // Return, and Shift+Return, which would put a line separator into the text, start a new line
    // with the line ending of the line they split, or else the text's own.
    if (!isReadOnly() && (event->matches(QKeySequence::InsertParagraphSeparator) || event->matches(QKeySequence::InsertLineSeparator))) {
        QTextCursor cursor = textCursor();
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        const QString own = cursor.block() == document()->begin() ? QString() : cursor.blockFormat().stringProperty(lineBreakBefore);
        insertExactly(cursor, isLineEnding(own) ? own : lineEnding());
        cursor.endEditBlock();
        setTextCursor(cursor);
        ensureCursorVisible();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace ww
