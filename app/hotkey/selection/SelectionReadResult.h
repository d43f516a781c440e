#pragma once

#include "app/ports/AXTextField.h"
#include "app/ports/SelectionSource.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace ww {

// Why a selection could not be read.
enum class UnreadableReason {
    cancelled, // the run was cancelled before the copy
    clipboardUnreadable, // the user's clipboard could not be saved, so no copy was made
    keysNotSent, // the copy shortcut's key events could not be made
    terminalGaveNothing, // a terminal showed no selection in PRIMARY nor through accessibility
    windowGaveNothing, // a window no copy reaches showed none in the primary selection
    copyNotHandedOver, // the copy changed the clipboard, but its owner did not hand the text over in time
    copyTooLong, // the copy's text is larger than any read takes
};

// What reading the selection of another application gave.
class SelectionReadResult {
public:
    enum class Kind {
        selection, // text (never empty), how it was obtained, and the element focused when it was read
        unreadable, // nothing could be read, for a reason
        empty, // nothing is selected, or the copy produced no text
    };

    // `html`: the same selection as HTML, where the copy that read it brought that flavour too.
    static SelectionReadResult selection(QString text, SelectionSource source, std::optional<FocusToken> focus,
                                         std::optional<QByteArray> html = std::nullopt)
    {
        SelectionReadResult result(Kind::selection, std::move(text), source, std::move(focus));
        result.html_ = std::move(html);
        return result;
    }
    // Read from the target's primary selection after its copy shortcut changed no clipboard: its
    // keys neither copy nor paste there, so the correction waits on the clipboard.
    static SelectionReadResult copyUnanswered(QString text, std::optional<FocusToken> focus)
    {
        SelectionReadResult result = selection(std::move(text), SelectionSource::clipboardFallback, std::move(focus));
        result.keysUnanswered_ = true;
        return result;
    }
    static SelectionReadResult unreadable(UnreadableReason reason)
    {
        SelectionReadResult result(Kind::unreadable, {}, SelectionSource::accessibility, std::nullopt);
        result.reason_ = reason;
        return result;
    }
    static SelectionReadResult empty()
    {
        return SelectionReadResult(Kind::empty, {}, SelectionSource::accessibility, std::nullopt);
    }

    Kind kind() const { return kind_; }
    // The selected text; empty unless `selection`.
    const QString &text() const { return kind_ == Kind::selection ? text_ : none(); }
    SelectionSource source() const { return source_; }
    const std::optional<FocusToken> &focus() const { return focus_; }
    const std::optional<QByteArray> &html() const { return html_; }
    // Why nothing could be read; meaningful only for `unreadable`.
    UnreadableReason reason() const { return reason_; }
    // Whether the target left the copy shortcut unanswered: no key pastes there either.
    bool keysUnanswered() const { return keysUnanswered_; }

    friend bool operator==(const SelectionReadResult &, const SelectionReadResult &) = default;

private:
    SelectionReadResult(Kind kind, QString text, SelectionSource source, std::optional<FocusToken> focus)
        : kind_(kind), text_(std::move(text)), source_(source), focus_(std::move(focus))
    {
    }
    static const QString &none()
    {
        static const QString empty;
        return empty;
    }

    Kind kind_;
    QString text_;
    SelectionSource source_;
    std::optional<FocusToken> focus_;
    std::optional<QByteArray> html_;
    UnreadableReason reason_ = UnreadableReason::cancelled;
    bool keysUnanswered_ = false;
};

} // namespace ww
