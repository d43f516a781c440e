#pragma once

#include "app/flow/accessibility/Accessibility.h"
#include "app/ports/AXTextField.h"

#include <QString>

namespace ww {

// Text equality as the platform means it: canonically equivalent texts are equal.
bool canonicallyEqual(const QString &a, const QString &b);

// Replaces `selection`, the field's selected text within its whole text `before`, with `newText`
// and reads the field back. Applied only when the field then reads the text before the selection,
// the new text and the text after it. The new text goes in behind the selection first and the
// user's text is removed only once the new text reads back there, so a field that refuses or
// alters an edit never loses what the user wrote. A field that takes the insert but not the delete
// gets the new text taken back out: with the field as it was, the result is `unsupported`.
AXReplaceResult replaceInPlace(AXTextField &field, const QString &before, const QString &selection, const QString &newText);

} // namespace ww
