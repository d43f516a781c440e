#pragma once

#include <QString>

namespace ww {

// The most characters outside the key's own alphabet that may stand between two of its characters and
// still count as the key being split, rather than two texts that happen to share characters.
inline constexpr qsizetype maxKeySplitLength = 16;

// Every occurrence of the whole key, trimmed, replaced by "[redacted]", also where it is written with
// HTML character references or %XX escapes, and where up to maxKeySplitLength characters that are not
// among the key's own (invisible ones, look-alike blanks, anything else) split it between any two of
// its characters. The whole span the key took is masked, the rest of the text stays as it came. An
// empty key changes nothing.
QString redactKey(QString text, const QString &apiKey);

} // namespace ww
