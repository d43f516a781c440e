#pragma once

#include <exception>

namespace ww {

// Why a write-back over another application's selection was given up.
class PasteError : public std::exception {
public:
    enum class Kind {
        focusChanged, // the target is no longer frontmost, or its focused element or selection changed
        eventPostFailed, // the paste shortcut's key events could not be made
        clipboardUnreadable, // the user's clipboard could not be saved, so it was not borrowed for a paste
        notTaken, // the target never asked for the pasted text; the user's clipboard is back
    };

    explicit PasteError(Kind kind) noexcept : kind_(kind) {}
    static PasteError focusChanged() noexcept { return PasteError(Kind::focusChanged); }
    static PasteError eventPostFailed() noexcept { return PasteError(Kind::eventPostFailed); }
    static PasteError clipboardUnreadable() noexcept { return PasteError(Kind::clipboardUnreadable); }
    static PasteError notTaken() noexcept { return PasteError(Kind::notTaken); }

    Kind kind() const noexcept { return kind_; }
    const char *what() const noexcept override
    {
        switch (kind_) {
        case Kind::focusChanged:
            return "focus changed";
        case Kind::eventPostFailed:
            return "paste events could not be posted";
        case Kind::clipboardUnreadable:
            return "the clipboard could not be read";
        case Kind::notTaken:
            return "the target did not take the pasted text";
        }
        return "paste failed";
    }

    friend bool operator==(const PasteError &a, const PasteError &b) noexcept { return a.kind_ == b.kind_; }

private:
    Kind kind_;
};

} // namespace ww
