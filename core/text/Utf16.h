#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace ww::Utf16 {

// A copy with every unpaired surrogate replaced by U+FFFD, one unit for one, so offsets stay valid;
// nothing when the text is well-formed. Regular expressions match nothing at all in an ill-formed text.
std::optional<QString> repaired(QStringView text);

// The text a regular expression may safely match: the text itself (shared, no copy) when well-formed,
// else its repaired copy.
inline QString regexSubject(const QString &text)
{
    std::optional<QString> copy = repaired(text);
    return copy ? std::move(*copy) : text;
}

} // namespace ww::Utf16
