#pragma once

#include <QString>

namespace ww {

// Replaces the clipboard's contents with plain text.
class ClipboardWriting {
public:
    virtual ~ClipboardWriting() = default;
    virtual void write(const QString &text) = 0;
};

} // namespace ww
