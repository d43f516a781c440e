#include "app/flow/accessibility/InPlaceReplace.h"

namespace ww {

namespace {

// Writes the whole text `before` again after an edit went wrong, unless it holds an embedded
// object: written back as text, the object would become a bare U+FFFC. True when the field then
// reads `before`.
bool restoreWhole(AXTextField &field, const QString &before)
{
    if (holdsEmbeddedObject(before))
        return false;
    field.setValue(before);
    return field.value() == before;
}

} // namespace

bool canonicallyEqual(const QString &a, const QString &b)
{
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

AXReplaceResult replaceInPlace(AXTextField &field, const QString &before, const QString &selection, const QString &newText)
{
    const std::optional<TextRange> range = field.selectedTextRange();
    if (!range || range->location < 0 || range->length <= 0 || range->end() > before.size()
        || QStringView(before).sliced(range->location, range->length) != selection)
        return AXReplaceResult::unsupported;
    const QString prefix = before.first(range->location);
    const QString suffix = before.sliced(range->end());
    const QString wanted = prefix + newText + suffix;
    const QString sideBySide = prefix + selection + newText + suffix;

    field.insertText(range->end(), newText);
    std::optional<QString> after = field.value();
    if (!after)
        return AXReplaceResult::unverified; // the new text may stand there: pasting it again would double it
    if (canonicallyEqual(*after, wanted))
        return AXReplaceResult::applied; // the toolkit replaced the selection itself
    if (*after == before) {
        field.setSelectedTextRange(*range);
        return AXReplaceResult::unsupported; // no visible effect: the caller may paste instead
    }
    if (*after != sideBySide) {
        // The field altered what it was given: take that back out where it stands, or, when the
        // field lost some of the user's text on the way, put the whole text back.
        if (after->size() >= before.size() && after->startsWith(prefix + selection) && after->endsWith(suffix))
            field.deleteText({range->end(), after->size() - before.size()});
        else
            restoreWhole(field, before);
        field.setSelectedTextRange(*range);
        return AXReplaceResult::unverified;
    }
    field.deleteText(*range);
    after = field.value();
    if (!after)
        return AXReplaceResult::unverified;
    if (canonicallyEqual(*after, wanted))
        return AXReplaceResult::applied;
    if (*after == sideBySide) {
        // The delete had no effect: take the new text back out, and once the field reads as it did
        // with the user's selection back, the write had no effect at all and the caller may paste.
        field.deleteText({range->end(), newText.size()});
        const bool restored = field.value() == before || restoreWhole(field, before);
        if (restored && field.setSelectedTextRange(*range) && field.selectedText() == selection)
            return AXReplaceResult::unsupported;
        return AXReplaceResult::unverified;
    }
    restoreWhole(field, before); // the delete took something else than the selection
    field.setSelectedTextRange(*range);
    return AXReplaceResult::unverified;
}

} // namespace ww
