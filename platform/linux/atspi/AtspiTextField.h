#pragma once

#include "app/ports/AXTextField.h"

#include <QElapsedTimer>

#include <memory>

typedef struct _AtspiAccessible AtspiAccessible;

namespace ww {

// A focused element of another application over libatspi, in UTF-16 units at this boundary.
// A word processor may offer each paragraph of a document as a text of its own: such a paragraph
// is identified by its document, since the application renumbers and re-creates the paragraphs
// of the one field the user is in, and a selection that runs on into the next paragraph cannot be
// read from the focused one alone.
// A call that fails after waiting out the timeout marks the application unresponsive: every later
// call through this object fails at once, so one operation costs at most one timeout; it is asked
// again once it answers a ping, waited for off the event loop.
class AtspiTextField final : public AXTextField {
public:
    explicit AtspiTextField(std::shared_ptr<AtspiAccessible> element);
    ~AtspiTextField() override;

    ElementIdentity identity() const override;
    std::optional<QString> selectedText() const override;
    std::optional<QString> value() const override;
    std::optional<TextRange> selectedTextRange() const override;
    std::optional<QRectF> bounds(TextRange range) const override;
    WebContentState webContentState() const override;
    std::optional<bool> isSelectedTextSettable() const override;
    EditStatus deleteText(TextRange range) override;
    EditStatus insertText(qsizetype location, const QString &text) override;
    EditStatus setValue(const QString &text) override;
    bool setSelectedTextRange(TextRange range) override;
    std::vector<EmbeddedObject> embeddedObjects(TextRange range) const override;
    bool askAgain() override;
    QCoro::Task<bool> whenAnswering(std::chrono::milliseconds within, CancellationToken cancel) override;

    struct Calls;

private:
    struct Text;
    std::optional<Text> readText() const;
    std::optional<Text> textForEdit();
    std::optional<Text> recentText() const;
    std::optional<TextRange> utf16Selection(const Text &text) const;
    bool selectionRunsOn(TextRange range, qsizetype length) const;

    std::shared_ptr<AtspiAccessible> element_;
    std::shared_ptr<Calls> calls_;
    // The text as the latest read saw it, for an edit right after; dropped by every edit.
    mutable std::shared_ptr<const Text> lastRead_;
    mutable QElapsedTimer lastReadAge_;
    mutable std::optional<ElementIdentity> identity_;
    static constexpr qint64 recentReadMs = 100;
};

// Takes over one reference of `element`.
std::shared_ptr<AtspiAccessible> adoptAccessible(AtspiAccessible *element);

} // namespace ww
