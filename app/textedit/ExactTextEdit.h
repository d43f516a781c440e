#pragma once

#include <QPlainTextEdit>

namespace ww {

// A plain-text editor that hands back the text exactly as it was typed or pasted. QPlainTextEdit's
// toPlainText() turns no-break spaces into spaces and line and paragraph separators and every line
// break into LF; here each line break keeps the characters it came as (CR LF, CR, LF, U+2029) and
// every other character stays as it is. A line break the user types takes the one of the line it
// splits, or the text's own line ending; Shift+Return gives a line break too.
class ExactTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ExactTextEdit(QWidget *parent = nullptr);

    // The text as typed or pasted.
    QString text() const;
    // Shows `text` in place of the whole text, the cursor at its start, as one step undo takes back.
    void setText(const QString &text);

protected:
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The text between two positions of the document.
    QString textBetween(int from, int to) const;
    // The line break the document's own text uses, for breaks that came without one.
    QString lineEnding() const;
};

} // namespace ww
