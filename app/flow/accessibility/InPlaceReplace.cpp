#include "app/flow/accessibility/InPlaceReplace.h"

namespace ww {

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
    if (*after != prefix + selection + newText + suffix) {
        // The field altered what it was given: take that back out where it stands, or, when the
        // field lost some of the user's text on the way, put the whole text back.
        if (after->size() >= before.size() && after->startsWith(prefix + selection) && after->endsWith(suffix))
            field.deleteText({range->end(), after->size() - before.size()});
        else
            field.setValue(before);
        field.setSelectedTextRange(*range);
        return AXReplaceResult::unverified;
    }
    field.deleteText(*range);
    after = field.value();
    if (after && canonicallyEqual(*after, wanted))
        return AXReplaceResult::applied;
    if (after && *after != prefix + selection + newText + suffix) {
        field.setValue(before); // the delete took something else than the selection
        field.setSelectedTextRange(*range);
    }
    return AXReplaceResult::unverified;
}

} // namespace ww
