#include "app/hotkey/accessibility/Accessibility.h"

#include "app/hotkey/accessibility/InPlaceReplace.h"
#include "core/text/TextWhitespace.h"

namespace ww {

namespace {

QString normalizedForComparison(const QString &text)
{
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QChar(u'\r'), QChar(u'\n'));
    result.replace(QChar(0x00A0), QChar(u' '));
    return trimmedText(result);
}

// Whether `text` reads as `pattern` with each embedded object in the pattern standing for any text,
// none included (an image copies as nothing, a link as its words).
bool matchesAroundObjects(QStringView text, QStringView pattern)
{
    const QList<QStringView> pieces = pattern.split(embeddedObjectCharacter);
    if (!text.startsWith(pieces.front()))
        return false;
    qsizetype from = pieces.front().size();
    for (qsizetype i = 1; i + 1 < pieces.size(); ++i) {
        const qsizetype found = text.indexOf(pieces[i], from);
        if (found < 0)
            return false;
        from = found + pieces[i].size();
    }
    return text.size() - from >= pieces.back().size() && text.endsWith(pieces.back());
}

} // namespace

bool holdsEmbeddedObject(QStringView text)
{
    return text.contains(embeddedObjectCharacter);
}

bool selectionDiffers(const std::optional<QString> &current, const QString &expected, bool normalizing)
{
    if (!current || *current == expected)
        return false;
    if (!normalizing)
        return true;
    if (current->isEmpty())
        return false;
    const QString now = normalizedForComparison(*current);
    const QString then = normalizedForComparison(expected);
    return holdsEmbeddedObject(now) ? !matchesAroundObjects(then, now) : now != then;
}

std::optional<FocusToken> focusTokenOf(const AccessibilityClient &accessibility, const TargetApp &app)
{
    const std::shared_ptr<AXTextField> field = accessibility.focusedField(app);
    if (!field)
        return std::nullopt;
    const std::optional<TextRange> selection = field->selectedTextRange();
    // An element that answers nothing is one its application already let go of, as a word
    // processor does with a paragraph it rebuilt while it was typed into: no place to hold to.
    if (!selection && !field->selectedText() && !field->value())
        return std::nullopt;
    return FocusToken{field->identity(), selection};
}

const QSet<QString> &chromiumAppIds()
{
    static const QSet<QString> ids{
        QStringLiteral("google-chrome"), QStringLiteral("chromium"),       QStringLiteral("brave-browser"),
        QStringLiteral("microsoft-edge"), QStringLiteral("vivaldi-stable"), QStringLiteral("opera"),
    };
    return ids;
}

SystemAccessibility::SystemAccessibility(AccessibleFocus &focus, const ElectronAppRecognizing &electronApps,
                                         std::shared_ptr<HotkeyLogging> logger)
    : focus_(focus), electronApps_(electronApps), logger_(std::move(logger))
{
}

AXReplaceResult SystemAccessibility::refuse(InPlaceRefusal reason) const
{
    if (logger_)
        logger_->log(HotkeyLog::InPlaceRefused{reason});
    return AXReplaceResult::unsupported;
}

std::shared_ptr<AXTextField> SystemAccessibility::focusedField(const TargetApp &app) const
{
    return focus_.focusedTextField(app.pid);
}

std::optional<std::int32_t> SystemAccessibility::focusedApplicationPID() const
{
    return focus_.focusedApplicationPID();
}

QCoro::Task<AXReplaceResult> SystemAccessibility::replaceSelectedText(TargetApp app, QString expectedSelection,
                                                                      SelectionSource source,
                                                                      std::optional<FocusToken> focus, QString newText,
                                                                      CancellationToken cancel)
{
    const std::shared_ptr<AXTextField> field = focus_.focusedTextField(app.pid);
    if (!field)
        co_return refuse(InPlaceRefusal::noField);
    const WebContentState state = field->webContentState();
    const std::optional<QString> current = field->selectedText();
    if (focus && focus->element != field->identity())
        co_return AXReplaceResult::selectionChanged;
    const bool normalizing = source == SelectionSource::clipboardFallback;
    // A selection that holds objects and is expected by its words (as the undo expects what it
    // corrected) is compared word for word.
    const bool byWords = !normalizing && current && *current != expectedSelection && holdsEmbeddedObject(*current);
    const std::optional<QString> compared = byWords ? selectedWords(*field).value_or(*current) : current;
    if (selectionDiffers(compared, expectedSelection, normalizing))
        co_return AXReplaceResult::selectionChanged;
    if (state == WebContentState::web)
        co_return refuse(InPlaceRefusal::webContent);
    if (state == WebContentState::undecided)
        co_return refuse(InPlaceRefusal::undecidedContent);
    if (!field->isSelectedTextSettable().value_or(false))
        co_return refuse(InPlaceRefusal::notSettable);
    if (!current || current->isEmpty())
        co_return refuse(InPlaceRefusal::emptySelection);
    const std::optional<QString> before = field->value();
    if (!before)
        co_return refuse(InPlaceRefusal::textUnreadable);
    InPlaceRefusal refusal{};
    const AXReplaceResult result
        = co_await replaceInPlace(*field, *before, *current, expectedSelection, normalizing, newText, refusal, cancel);
    co_return result == AXReplaceResult::unsupported ? refuse(refusal) : result;
}

bool SystemAccessibility::needsManualAccessibility(const QString &appId, std::int32_t pid) const
{
    return chromiumAppIds().contains(appId.toLower()) || electronApps_.isElectronApp(pid);
}

bool SystemAccessibility::selectionDiffers(const std::optional<QString> &current, const QString &expected,
                                           bool normalizing) const
{
    return ww::selectionDiffers(current, expected, normalizing);
}

} // namespace ww
