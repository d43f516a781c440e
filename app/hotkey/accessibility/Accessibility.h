#pragma once

#include "app/ports/AXTextField.h"
#include "app/ports/AccessibleFocus.h"
#include "app/ports/ElectronAppRecognizing.h"
#include "app/ports/HotkeyLogging.h"
#include "app/ports/SelectionSource.h"
#include "app/ports/TargetApp.h"
#include "core/async/Cancellation.h"

#include <QCoroTask>

#include <QSet>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <optional>

namespace ww {

// The result of replacing the selection in place.
enum class AXReplaceResult {
    selectionChanged, // the focus or the selection is no longer what was read
    applied,
    unchanged, // the selection already equals the new text
    unverified, // written, but the field does not read as expected
    notRestored, // an edit went wrong and the field could not be brought back to its text before
    unsupported, // not written: the caller pastes instead
};

class AccessibilityClient {
public:
    virtual ~AccessibilityClient() = default;

    virtual std::shared_ptr<AXTextField> focusedField(const TargetApp &app) const = 0;
    virtual std::optional<std::int32_t> focusedApplicationPID() const = 0;
    // Waits for a busy application without holding the event loop; `cancel` ends the waits at once.
    virtual QCoro::Task<AXReplaceResult> replaceSelectedText(TargetApp app, QString expectedSelection,
                                                             SelectionSource source, std::optional<FocusToken> focus,
                                                             QString newText, CancellationToken cancel = {}) = 0;
    // A browser of the Chromium family or an Electron application, whose fields are never written in place.
    virtual bool needsManualAccessibility(const QString &appId, std::int32_t pid) const = 0;
    virtual bool selectionDiffers(const std::optional<QString> &current, const QString &expected,
                                  bool normalizing) const = 0;
};

// An accessible text shows each object embedded in it (a link, an image, a paragraph of its own) as
// this one character instead of the words the user sees.
inline constexpr QChar embeddedObjectCharacter{0xFFFC};
bool holdsEmbeddedObject(QStringView text);

// Whether the current selection contradicts the expected text. Loosely (normalizing), line ends,
// no-break spaces, outer whitespace and an empty current selection do not count, and each embedded
// object of the current selection stands for whatever text the copy gave in its place.
bool selectionDiffers(const std::optional<QString> &current, const QString &expected, bool normalizing);

// The element focused in `app` now, as a token to compare a later focus with.
std::optional<FocusToken> focusTokenOf(const AccessibilityClient &accessibility, const TargetApp &app);

// Browsers of the Chromium family by their application id, compared without case.
const QSet<QString> &chromiumAppIds();

class SystemAccessibility : public AccessibilityClient {
public:
    // The journal, where given, is told which check kept a selection from being written in place.
    SystemAccessibility(AccessibleFocus &focus, const ElectronAppRecognizing &electronApps,
                        std::shared_ptr<HotkeyLogging> logger = nullptr);

    std::shared_ptr<AXTextField> focusedField(const TargetApp &app) const override;
    std::optional<std::int32_t> focusedApplicationPID() const override;
    QCoro::Task<AXReplaceResult> replaceSelectedText(TargetApp app, QString expectedSelection, SelectionSource source,
                                                     std::optional<FocusToken> focus, QString newText,
                                                     CancellationToken cancel = {}) override;
    bool needsManualAccessibility(const QString &appId, std::int32_t pid) const override;
    bool selectionDiffers(const std::optional<QString> &current, const QString &expected,
                          bool normalizing) const override;

private:
    AXReplaceResult refuse(InPlaceRefusal reason) const;

    AccessibleFocus &focus_;
    const ElectronAppRecognizing &electronApps_;
    std::shared_ptr<HotkeyLogging> logger_;
};

} // namespace ww
