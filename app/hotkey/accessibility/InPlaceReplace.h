#pragma once

#include "app/hotkey/accessibility/Accessibility.h"
#include "app/ports/AXTextField.h"
#include "core/async/Cancellation.h"

#include <QCoroTask>

#include <QString>

namespace ww {

// Text equality as the platform means it: canonically equivalent texts are equal.
bool canonicallyEqual(const QString &a, const QString &b);

// Replaces `selection`, the field's selected text within its whole text `before`, with `newText` by
// writing only the words that changed, from the last to the first, so that everything between them
// (links, styles, embedded objects) stays as the user made it. The selection's words are its text with
// each embedded object's own words in place of the object's character; they must read as `expected`
// (loosely when `normalizing`). A change inside a link is written in the link's own text; a change
// that would touch an object otherwise is not written: `unsupported`, for the caller to paste.
// A word replaced goes in whole behind the old word's first character, so it takes its style, and
// the old word goes after: the field, and its own undo, only ever shows whole words, and a field
// that refuses an edit never loses what the user wrote.
// The write is all or nothing. Every edit is read back, asking again for a while when the
// application does not answer; when one does not read as asked, every edit made is taken back and
// the field read until it shows its text before: then `unsupported` (with `refusal` saying why) or,
// for a field that altered what it was given, `unverified`; `notRestored` when it cannot be brought
// back. Once applied, the corrected text is selected. The waits between the askings go by on the
// event loop; `cancel` ends them at once, and what is left is asked once each.
QCoro::Task<AXReplaceResult> replaceInPlace(AXTextField &field, const QString &before, const QString &selection,
                                            const QString &expected, bool normalizing, const QString &newText,
                                            InPlaceRefusal &refusal, CancellationToken cancel = {});

// The words of `range` of the field's whole text `text`: each embedded object in its place gives its
// own words (an image none). Nothing when an object there cannot be told.
std::optional<QString> wordsIn(AXTextField &field, const QString &text, TextRange range);
// The one range of the field's whole text `text` whose words, as above, are `words`; nothing where
// they stand nowhere, more than once, or begin or end inside an object's words.
std::optional<TextRange> placeOfWords(AXTextField &field, const QString &text, const QString &words);
// The field's selected text in words, as above.
std::optional<QString> selectedWords(AXTextField &field);

} // namespace ww
