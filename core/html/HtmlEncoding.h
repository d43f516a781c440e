#pragma once

#include <QByteArray>

#include <optional>

namespace ww {

// How a fragment's bytes carry its characters: the parser reads UTF-8, so every fragment goes
// through UTF-8 and back, with its own prefix (its byte order marks) kept.
struct HtmlEncoding {
    enum class Form { utf8, utf16le, utf16be };
    Form form = Form::utf8;
    QByteArray prefix; // the byte order marks the fragment began with, if any
    bool asciiOnly = false; // declared in a single-byte charset: new characters go in as references

    // The fragment as UTF-8 without its prefix; nothing when its bytes are not what they claim.
    static std::optional<std::pair<HtmlEncoding, QByteArray>> decode(const QByteArray &bytes);
    // UTF-8 back in this encoding, prefix first.
    QByteArray encode(const QByteArray &utf8) const;
};

} // namespace ww
