// A Qt target for the accessibility tests: text fields driven over stdin, one JSON command a line,
// one JSON answer a line. Offsets are UTF-16 units.
//   {"op":"show","field":F,"text":T,"select":P}   sets the text, focuses the field and selects the
//                                                 first P in the text as the field keeps it
//   {"op":"get","field":F}                               {"text":T,"start":S,"end":E}
//   {"op":"remove","field":F}                            destroys the field
//   {"op":"undo","field":F}                              the field's own undo, one step: {"ok":false}
//                                                        when it has none left
//   {"op":"copyTwice","afterMs":N}                       from now on takes the clipboard again N ms
//                                                        after each copy, with the same contents
//   {"op":"copies"}                                      {"copies":C}: times it took the clipboard
// Fields: line (QLineEdit), text (QTextEdit, plain), readonly (read-only QLineEdit), limited
// (QLineEdit that takes no more characters than it was shown with).
#include <QApplication>
#include <QClipboard>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QSocketNotifier>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <map>
#include <utility>
#include <unistd.h>

namespace {

std::map<QString, QPointer<QWidget>> fields;

// Some applications own the clipboard twice for one copy, the second time a moment later.
struct Copies {
    int count = 0;
    int againAfterMs = -1; // never again
    bool again = false; // the next change is the second take
} copies;

void takeAgain(const QMimeData *copied)
{
    auto *data = new QMimeData;
    for (const QString &format : copied->formats())
        data->setData(format, copied->data(format));
    QTimer::singleShot(copies.againAfterMs, [data] {
        copies.again = true;
        QApplication::clipboard()->setMimeData(data);
    });
}

void noteChange(QClipboard::Mode mode)
{
    QClipboard *clipboard = QApplication::clipboard();
    if (mode != QClipboard::Clipboard || !clipboard->ownsClipboard())
        return;
    ++copies.count;
    if (std::exchange(copies.again, false) || copies.againAfterMs < 0)
        return;
    takeAgain(clipboard->mimeData());
}

QJsonObject show(QWidget *widget, const QJsonObject &command)
{
    const QString text = command["text"].toString();
    const QString selected = command["select"].toString();
    if (auto *line = qobject_cast<QLineEdit *>(widget)) {
        line->setMaxLength(32767);
        line->setText(text);
        if (line->objectName() == "limited")
            line->setMaxLength(text.size());
        line->setSelection(int(line->text().indexOf(selected)), int(selected.size()));
    } else if (auto *edit = qobject_cast<QTextEdit *>(widget)) {
        edit->setPlainText(text);
        const int start = int(edit->toPlainText().indexOf(selected));
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(start + int(selected.size()), QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
    }
    widget->window()->activateWindow();
    widget->window()->raise();
    widget->setFocus(Qt::OtherFocusReason);
    return {{"ok", true}};
}

QJsonObject get(QWidget *widget)
{
    if (auto *line = qobject_cast<QLineEdit *>(widget)) {
        const int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        return {{"text", line->text()}, {"start", start}, {"end", start + int(line->selectedText().size())}};
    }
    auto *edit = qobject_cast<QTextEdit *>(widget);
    const QTextCursor cursor = edit->textCursor();
    return {{"text", edit->toPlainText()}, {"start", cursor.selectionStart()}, {"end", cursor.selectionEnd()}};
}

QJsonObject answer(const QJsonObject &command)
{
    if (command["op"] == "copyTwice") {
        copies.againAfterMs = command["afterMs"].toInt();
        return {{"ok", true}};
    }
    if (command["op"] == "copies")
        return {{"copies", copies.count}};
    const auto found = fields.find(command["field"].toString());
    if (found == fields.end() || !found->second)
        return {{"error", "no such field"}};
    const QString op = command["op"].toString();
    if (op == "show")
        return show(found->second, command);
    if (op == "get")
        return get(found->second);
    if (op == "undo") {
        if (auto *line = qobject_cast<QLineEdit *>(found->second.data())) {
            const bool can = line->isUndoAvailable();
            line->undo();
            return {{"ok", can}};
        }
        auto *edit = qobject_cast<QTextEdit *>(found->second.data());
        const bool can = edit->document()->isUndoAvailable();
        edit->undo();
        return {{"ok", can}};
    }
    if (op == "remove") {
        delete found->second.data();
        return {{"ok", true}};
    }
    return {{"error", "unknown op"}};
}

void reply(const QJsonObject &object)
{
    std::printf("%s\n", QJsonDocument(object).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Qt text target");
    auto *layout = new QVBoxLayout(&window);
    const auto add = [&](QWidget *field, const char *name) {
        field->setObjectName(name);
        field->setAccessibleName(name);
        layout->addWidget(field);
        fields[name] = field;
    };
    add(new QLineEdit, "line");
    auto *text = new QTextEdit;
    text->setAcceptRichText(false);
    add(text, "text");
    auto *readOnly = new QLineEdit;
    readOnly->setReadOnly(true);
    add(readOnly, "readonly");
    add(new QLineEdit, "limited");
    window.resize(500, 400);
    window.show();
    QObject::connect(QApplication::clipboard(), &QClipboard::changed, &noteChange);

    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            app.quit();
            return;
        }
        pending.append(buffer, count);
        for (qsizetype newline; (newline = pending.indexOf('\n')) >= 0;) {
            const QJsonObject command = QJsonDocument::fromJson(pending.first(newline)).object();
            pending.remove(0, newline + 1);
            reply(answer(command));
        }
    });
    reply({{"ready", true}});
    return app.exec();
}
