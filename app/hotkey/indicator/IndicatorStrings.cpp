/*
 * Supplies the wording the indicator shows, all of it drawn from one Localizer. The constructor
 * fills the public fields with the fixed texts, while the methods build texts that depend on a
 * name, a count, a duration or an enum value, using the copy of the localizer kept in localizer_.
 * doneText() and actionTitle() do no lookup of their own: they pick among the fields already
 * filled. The texts stay in the language the localizer had at construction, so another language
 * needs a new object.
 */
#include "app/hotkey/indicator/IndicatorStrings.h"

#include "app/services/ondevice/OnDeviceReasonText.h"
#include "app/services/settings/ProviderDisplayName.h"

namespace ww {

// Members are initialised in the order the class declares them, not the order written here.
// localizer_ is declared after all the texts, so the parameter is moved from only once every
// lookup is done; declaring it earlier would leave the lookups reading a moved-from localizer.
IndicatorStrings::IndicatorStrings(Localizer localizer)
    : correcting(localizer.text(QStringLiteral("indicator.correcting"))),
      replaced(localizer.text(QStringLiteral("indicator.replaced"))),
      copied(localizer.text(QStringLiteral("indicator.copied"))),
      unchanged(localizer.text(QStringLiteral("indicator.unchanged"))),
      restored(localizer.text(QStringLiteral("indicator.restored"))),
      selectTextFirst(localizer.text(QStringLiteral("indicator.selectTextFirst"))),
      accessibilityRequired(localizer.text(QStringLiteral("indicator.accessibilityRequired"))),
      keychainUnreadable(localizer.text(QStringLiteral("indicator.keychainUnreadable"))),
      focusChanged(localizer.text(QStringLiteral("indicator.focusChanged"))),
      notConfirmed(localizer.text(QStringLiteral("indicator.notConfirmed"))),
      notRestored(localizer.text(QStringLiteral("indicator.notRestored"))),
      pasteFailed(localizer.text(QStringLiteral("indicator.pasteFailed"))),
      clipboardUnreadable(localizer.text(QStringLiteral("indicator.clipboardUnreadable"))),
      pasteNotTaken(localizer.text(QStringLiteral("indicator.pasteNotTaken"))),
      unreadableClipboard(localizer.text(QStringLiteral("indicator.unreadable.clipboard"))),
      unreadableKeys(localizer.text(QStringLiteral("indicator.unreadable.keys"))),
      unreadableTerminal(localizer.text(QStringLiteral("indicator.unreadable.terminal"))),
      unreadableWindow(localizer.text(QStringLiteral("indicator.unreadable.window"))),
      unreadableLate(localizer.text(QStringLiteral("indicator.unreadable.late"))),
      unreadableNotHandedOver(localizer.text(QStringLiteral("indicator.unreadable.notHandedOver"))),
      unreadableTooLong(localizer.text(QStringLiteral("indicator.unreadable.tooLong"))),
      timedOut(localizer.text(QStringLiteral("indicator.timedOut"))),
      alreadyWorking(localizer.text(QStringLiteral("indicator.alreadyWorking"))),
      activeAppUnavailable(localizer.text(QStringLiteral("indicator.activeAppUnavailable"))),
      shortcutUnavailable(localizer.text(QStringLiteral("indicator.shortcutUnavailable"))),
      undoUnavailable(localizer.text(QStringLiteral("indicator.undoUnavailable"))),
      undoFailed(localizer.text(QStringLiteral("indicator.undoFailed"))),
      undo(localizer.text(QStringLiteral("indicator.undo"))),
      review(localizer.text(QStringLiteral("indicator.review"))),
      openSettings(localizer.text(QStringLiteral("common.openSettings"))),
      openSystemSettings(localizer.text(QStringLiteral("common.openSystemSettings"))),
      localizer_(std::move(localizer))
{
}

QString IndicatorStrings::missingKey(const QString &providerName) const
{
    // The name goes in as given, so it must already be display text; providerName() turns a
    // Provider into that.
    return localizer_.format(QStringLiteral("indicator.missingKey"), {providerName});
}

QString IndicatorStrings::correctionFailed(const QString &providerName, const QString &message) const
{
    // The provider's name is the first argument and the message the second; the localized pattern
    // has to agree with that order.
    return localizer_.format(QStringLiteral("indicator.correctionFailed"), {providerName, message});
}

QString IndicatorStrings::onDeviceUnavailable(std::optional<OnDeviceUnavailableReason> reason,
                                              const QString &address) const
{
    // An absent reason is passed on as it is, since it carries its own meaning (switched off) and
    // must not be replaced by a default reason.
    return onDeviceNotUsedText(localizer_, reason, address);
}

QString IndicatorStrings::undoKey(const QString &keys) const
{
    return localizer_.format(QStringLiteral("indicator.undoKey"), {keys});
}

QString IndicatorStrings::edits(std::int64_t count) const
{
    // Only exactly 1 takes the singular text, which is fetched without arguments. Every other
    // count, 0 included, goes through the second pattern with the number filled in.
    if (count == 1)
        return localizer_.text(QStringLiteral("indicator.edits.one"));
    return localizer_.format(QStringLiteral("indicator.edits.other"), {count});
}

QString IndicatorStrings::duration(std::int64_t milliseconds) const
{
    // Dividing by 1000.0 as a double keeps the fraction: 1250 ms is handed over as 1.25, where
    // integer division would give 1. Rounding for display is left to the pattern and the
    // localizer.
    return localizer_.format(QStringLiteral("indicator.duration"), {static_cast<double>(milliseconds) / 1000.0});
}

QString IndicatorStrings::providerName(Provider provider) const { return providerDisplayName(provider, localizer_); }

QString IndicatorStrings::modelName(const ModelInfo &model) const { return modelDisplayName(model, localizer_); }

QString IndicatorStrings::styleName(WritingStyle style) const
{
    // The key is put together at run time from the style's raw value, so a new style or a changed
    // raw value needs a matching "style." entry in the texts.
    return localizer_.text(QStringLiteral("style.") + rawValue(style));
}

QString IndicatorStrings::doneText(DoneKind kind) const
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when a DoneKind is added.
    switch (kind) {
    case DoneKind::replaced:
        return replaced;
    case DoneKind::copied:
        return copied;
    case DoneKind::unchanged:
        return unchanged;
    case DoneKind::restored:
        return restored;
    }
    // Reached only by a value outside the enumerators; the headline is then empty.
    return {};
}

QString IndicatorStrings::actionTitle(IndicatorAction action) const
{
    switch (action) {
    case IndicatorAction::openSettings:
        return openSettings;
    case IndicatorAction::openSystemSettings:
        return openSystemSettings;
    case IndicatorAction::review:
        return review;
    }
    // As in doneText(), only a value that is no enumerator gets here, and the button would have an
    // empty title.
    return {};
}

} // namespace ww
