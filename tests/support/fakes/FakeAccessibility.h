#pragma once

#include "app/hotkey/accessibility/Accessibility.h"
#include "tests/support/fakes/FakeAccessibleFocus.h"
#include "tests/support/fakes/FakeTextField.h"

#include <memory>

namespace ww::test {

// Accessibility over one fake field, focused in whichever application is asked about. The in-place
// write is the real one over that field unless an answer is scripted.
class FakeAccessibility final : public AccessibilityClient {
public:
    std::shared_ptr<FakeTextField> field; // null: no focused field
    std::optional<std::int32_t> focusedPid;
    bool manual = false; // a browser or an Electron application
    std::optional<AXReplaceResult> inPlace;
    int replaceCalls = 0;
    mutable int fieldLookups = 0;

    std::shared_ptr<AXTextField> focusedField(const TargetApp &) const override
    {
        ++fieldLookups;
        return field;
    }
    std::optional<std::int32_t> focusedApplicationPID() const override { return focusedPid; }
    QCoro::Task<AXReplaceResult> replaceSelectedText(TargetApp app, QString expectedSelection, SelectionSource source,
                                                     std::optional<FocusToken> focus, QString newText,
                                                     CancellationToken cancel = {}) override
    {
        ++replaceCalls;
        if (inPlace)
            co_return *inPlace;
        FakeAccessibleFocus fieldFocus(field);
        fieldFocus.focusedPid = focusedPid;
        const FixedElectronApps electron;
        SystemAccessibility real(fieldFocus, electron);
        co_return co_await real.replaceSelectedText(app, expectedSelection, source, focus, newText, cancel);
    }
    bool needsManualAccessibility(const QString &, std::int32_t) const override { return manual; }
    bool selectionDiffers(const std::optional<QString> &current, const QString &expected,
                          bool normalizing) const override
    {
        return ww::selectionDiffers(current, expected, normalizing);
    }
};

} // namespace ww::test
