#pragma once

#include "app/hotkey/selection/CorrectionUndo.h"
#include "app/hotkey/selection/SelectionReplacing.h"
#include "app/ports/AXTextField.h"
#include "app/ports/TargetApp.h"

#include <QStringList>

#include <deque>
#include <exception>
#include <functional>
#include <variant>

namespace ww::test {

// An in-memory text field that edits its text as a toolkit would, with switches for the ways real
// fields misbehave. Every edit is logged.
class FakeTextField : public AXTextField {
public:
    enum class Inserts { normally, never, replacingSelection };

    FakeTextField(QString text, TextRange selection) : text(std::move(text)), selection(selection) {}

    QString text;
    TextRange selection;
    ElementIdentity id{QStringLiteral(":1.7"), QStringLiteral("/org/a11y/atspi/accessible/7")};
    WebContentState web = WebContentState::native;
    std::optional<bool> settable = true;
    std::optional<QRectF> rect;
    Inserts inserts = Inserts::normally;
    qsizetype maxLength = -1; // a field that cuts what it is given to this length
    bool deletes = true;
    bool deletesInserted = false; // refusing other deletes, takes back out what an insert put in
    qsizetype deleteOverrun = 0; // a field that deletes this many units more than asked
    bool replacesWhole = true;
    bool losesTailOnInsert = false; // a field that keeps only up to the inserted text
    bool selects = true;
    int valueReadsLeft = -1; // reads of the whole text that succeed before it becomes unreadable
    bool selectionUnreadable = false;
    bool selectedTextUnreadable = false; // its range reads, its text not (a word processor's selection over paragraphs)
    QStringList edits;
    std::optional<TextRange> lastInsert; // where the last insert put its text
    // Where the text holds U+FFFC. Each asking hands out a new proxy of each object's text, held by
    // the caller alone, as the accessibility bus does.
    std::vector<EmbeddedObject> objects;
    int insertsLeft = -1; // inserts that succeed before the field refuses every other
    int deletesLeft = -1; // deletes that succeed before the field refuses every other
    std::function<QString(const QString &)> altersInsert; // what the field makes of what it is given
    // Reads of the whole text that go unanswered after each edit, as a stopped application leaves
    // them, the edit landing all the same; each is answered once asked again.
    int stallsAfterEdit = 0;
    int stalled = 0;
    QStringList states; // the text after each edit that changed it
    // One style letter for each unit of the text when set. As in a GTK text view, an insert takes
    // the style of the run it lands inside, and none ('.') at a run's edge; a whole new text has none.
    QString styles;

    ElementIdentity identity() const override { return id; }
    std::optional<QString> selectedText() const override;
    std::optional<QString> value() const override;
    std::optional<TextRange> selectedTextRange() const override;
    std::optional<QRectF> bounds(TextRange range) const override;
    WebContentState webContentState() const override { return web; }
    std::optional<bool> isSelectedTextSettable() const override { return settable; }
    EditStatus deleteText(TextRange range) override;
    EditStatus insertText(qsizetype location, const QString &inserted) override;
    EditStatus setValue(const QString &whole) override;
    bool setSelectedTextRange(TextRange range) override;
    std::vector<EmbeddedObject> embeddedObjects(TextRange range) const override;
    bool askAgain() override { return stallsAfterEdit > 0; }

private:
    EditStatus edited(EditStatus status);
};

struct FixedFrontmostApp : FrontmostAppProvider {
    std::optional<TargetApp> app;
    bool inXWindow = true;
    std::optional<TargetApp> frontmostApp() const override { return app; }
    bool isInXWindow(const TargetApp &) const override { return inXWindow; }
};

// Answers each write-back with the next scripted outcome or exception and records the calls.
class ScriptedReplacer : public SelectionReplacing {
public:
    struct Call {
        TargetApp app;
        QString original;
        SelectionSource source;
        std::optional<FocusToken> focus;
        QString newText;
        std::optional<QByteArray> newHtml;
    };
    std::deque<std::variant<ReplaceOutcome, std::exception_ptr>> answers;
    std::vector<Call> calls;

    QCoro::Task<ReplaceOutcome> replaceSelection(TargetApp app, QString original, SelectionSource source,
                                                 std::optional<FocusToken> focus, Replacement newText,
                                                 std::shared_ptr<const PasteboardSnapshot> snapshot,
                                                 CancellationToken cancel = {}) override;
};

} // namespace ww::test
