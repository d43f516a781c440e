#pragma once

#include <QString>

namespace ww {

// The most characters outside the key's own alphabet that may stand between two of its characters and
// still count as the key being split, rather than two texts that happen to share characters.
inline constexpr qsizetype maxKeySplitLength = 16;

// The fewest characters of the key, in order, that count as the key: a key cut short or missing its
// first characters is still a secret; a masked one ("sk-...abcd") is not.
inline constexpr qsizetype minKeyRun = 20;

// Every occurrence of the key, trimmed, replaced by "[redacted]": the whole key, or a run of at least
// minKeyRun of its characters in order; also where it is written with HTML character references, %XX
// escapes, JSON escapes or compatibility look-alikes (fullwidth letters), in base64, base64url or
// hexadecimal, and where up to maxKeySplitLength characters that are not among the key's own
// (invisible ones, look-alike blanks, anything else) split it between any two of its characters. The
// whole span the key took is masked, the rest of the text stays as it came. An empty key changes
// nothing.
QString redactKey(QString text, const QString &apiKey);

// Whether redactKey would mask anything.
bool containsKey(const QString &text, const QString &apiKey);

} // namespace ww
