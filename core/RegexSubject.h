#pragma once

#include <QChar>
#include <QString>

namespace ww {

// The text a QRegularExpression may safely match: PCRE2 refuses a subject with an unpaired surrogate
// and then reports no match at all. Each unpaired surrogate becomes U+FFFD, one unit for one unit, so
// every offset of a match is valid in the original text. A text without one is returned shared.
inline QString regexSubject(const QString &text)
{
    QString subject = text;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            subject[i] = QChar::ReplacementCharacter;
    }
    return subject;
}

} // namespace ww
