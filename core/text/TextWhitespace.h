#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

namespace ww {

// The whitespace-and-newline set used wherever text is trimmed or tested for being blank: the Unicode
// space separators (Zs, Zl, Zp), tab, U+000A to U+000D and U+0085. Every member lies in the Basic
// Multilingual Plane, so testing single UTF-16 units is exact.
inline bool isWhitespaceOrNewline(QChar c) noexcept
{
    const char16_t u = c.unicode();
    if (u == u' ' || u == u'\t' || (u >= 0x0A && u <= 0x0D) || u == 0x85)
        return true;
    if (u < 0xA0)
        return false;
    switch (c.category()) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// `text` without the members of the set at both ends; a view into the same characters.
inline QStringView trimmedView(QStringView text) noexcept
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isWhitespaceOrNewline(text[begin]))
        ++begin;
    while (end > begin && isWhitespaceOrNewline(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

inline QString trimmedText(QStringView text) { return trimmedView(text).toString(); }

// Shared rather than copied when there is nothing to trim: answers run to megabytes.
inline QString trimmedText(const QString &text)
{
    const QStringView trimmed = trimmedView(text);
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

inline bool isBlank(QStringView text) noexcept { return trimmedView(text).isEmpty(); }

} // namespace ww
