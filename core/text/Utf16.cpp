#include "core/text/Utf16.h"

namespace ww::Utf16 {

namespace {

// The index of the first unpaired surrogate at or after from, or -1.
qsizetype loneSurrogate(QStringView text, qsizetype from)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return i;
    }
    return -1;
}

} // namespace

std::optional<QString> repaired(QStringView text)
{
    qsizetype at = loneSurrogate(text, 0);
    if (at < 0)
        return std::nullopt;
    QString copy = text.toString();
    for (; at >= 0; at = loneSurrogate(copy, at + 1))
        copy[at] = QChar::ReplacementCharacter;
    return copy;
}

} // namespace ww::Utf16
