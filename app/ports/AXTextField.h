#pragma once

#include "core/async/Cancellation.h"

#include <QCoroTask>
#include <QRectF>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace ww {

// A span of a field's text in UTF-16 units.
struct TextRange {
    qsizetype location = 0;
    qsizetype length = 0;

    qsizetype end() const { return location + length; }
    friend bool operator==(const TextRange &, const TextRange &) = default;
};

// Which element of which application: equal identities are the same element.
struct ElementIdentity {
    QString busName;
    QString path;

    friend bool operator==(const ElementIdentity &, const ElementIdentity &) = default;
};

// The element that was focused when a selection was read, and where it showed the selection then
// (nothing when it could not tell).
struct FocusToken {
    ElementIdentity element;
    std::optional<TextRange> selection = std::nullopt;

    // Tokens of the same element are the same focus, wherever its selection stood.
    friend bool operator==(const FocusToken &a, const FocusToken &b) { return a.element == b.element; }
};

// Whether a field sits in a web page.
enum class WebContentState { native, web, undecided };

// How an edit of another application's text ended.
enum class EditStatus {
    done,
    refused, // the field said no, or cannot be edited this way
    noAnswer, // the call failed or timed out: the effect is unknown
};

class AXTextField;

// An object embedded in a field's text where its U+FFFC stands: a link, with a text of its own, or an
// image, with none.
struct EmbeddedObject {
    qsizetype offset = 0; // of its character in the field's text
    std::shared_ptr<AXTextField> text; // nothing for an object without a text of its own
};

// The focused element of another application, seen through accessibility. Every read gives
// nothing when it fails; offsets and lengths are UTF-16 units whatever the toolkit counts.
class AXTextField {
public:
    virtual ~AXTextField() = default;

    virtual ElementIdentity identity() const = 0;
    // The selected text; "" when nothing is selected.
    virtual std::optional<QString> selectedText() const = 0;
    // The whole text.
    virtual std::optional<QString> value() const = 0;
    // The selection; at the caret with length 0 when nothing is selected.
    virtual std::optional<TextRange> selectedTextRange() const = 0;
    // Screen rectangle of a range, origin top-left.
    virtual std::optional<QRectF> bounds(TextRange range) const = 0;
    virtual WebContentState webContentState() const = 0;
    // Whether the selected text can be replaced; nothing when the question itself failed.
    virtual std::optional<bool> isSelectedTextSettable() const = 0;

    virtual EditStatus deleteText(TextRange range) = 0;
    virtual EditStatus insertText(qsizetype location, const QString &text) = 0;
    // Replaces the whole text.
    virtual EditStatus setValue(const QString &text) = 0;
    virtual bool setSelectedTextRange(TextRange range) = 0;
    // The objects whose characters stand in `range` of the text, in the order of their places.
    virtual std::vector<EmbeddedObject> embeddedObjects(TextRange range) const = 0;
    // Lets the next calls reach an application again after one went unanswered (as a stopped
    // process leaves them), for a write that must learn what its edits did. False when asking
    // again cannot help.
    virtual bool askAgain() { return false; }
    // Waits without holding the event loop until the application can answer again, at most
    // `within` and never past `cancel`, then lets the next calls reach it as askAgain does. False
    // when it did not answer in time or asking again cannot help.
    virtual QCoro::Task<bool> whenAnswering(std::chrono::milliseconds within, CancellationToken cancel)
    {
        (void)within;
        co_return !cancel.isCancelled() && askAgain();
    }
};

} // namespace ww
