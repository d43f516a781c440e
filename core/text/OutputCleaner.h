#pragma once

#include <QRegularExpression>
#include <QString>

namespace ww {

// Removes the wrappers models put around a corrected text: the prompt's tags, an announcing first
// line, a code fence, quotation marks. A rule is skipped when the user's own text shows the same
// feature. Pure, never fails, callable from any thread.
namespace OutputCleaner {

// `protectedInput` is the user's text with its code spans already replaced by markers.
// The result is always trimmed; it is empty when the answer is only bare tags or an empty pair of quotes.
QString clean(const QString &answer, const QString &protectedInput);

// A first line that only announces the text ("Here is the corrected text:", "Corrected version:"),
// anchored to the whole line, case-insensitive. Compiled once, shared.
const QRegularExpression &preamblePattern();

} // namespace OutputCleaner

} // namespace ww
