#pragma once

#include "app/ports/AXTextField.h"
#include "app/ports/SelectionSource.h"

#include <QString>

#include <optional>

namespace ww {

// What reading the selection of another application gave.
class SelectionReadResult {
public:
    enum class Kind {
        selection, // text (never empty), how it was obtained, and the element focused when it was read
        unreadable, // nothing could be read; the reason is a fixed English text, neither shown nor logged
        empty, // nothing is selected, or the copy produced no text
    };

    static SelectionReadResult selection(QString text, SelectionSource source, std::optional<FocusToken> focus)
    {
        return SelectionReadResult(Kind::selection, std::move(text), source, std::move(focus));
    }
    static SelectionReadResult unreadable(QString reason)
    {
        return SelectionReadResult(Kind::unreadable, std::move(reason), SelectionSource::accessibility, std::nullopt);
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
    // Why nothing could be read; empty unless `unreadable`.
    const QString &reason() const { return kind_ == Kind::unreadable ? text_ : none(); }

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
};

} // namespace ww
