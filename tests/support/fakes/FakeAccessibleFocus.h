#pragma once

#include "app/ports/AccessibleFocus.h"
#include "app/ports/ElectronAppRecognizing.h"

#include <QSet>

#include <cstdint>
#include <memory>
#include <optional>

namespace ww::test {

// The accessibility focus as the test sets it: one field, focused in the process `fieldPid` (in
// whichever process is asked about while that is unset).
struct FakeAccessibleFocus : AccessibleFocus {
    std::shared_ptr<AXTextField> field;
    std::optional<std::int32_t> fieldPid;
    std::optional<std::int32_t> focusedPid;
    std::optional<bool> terminal;
    std::optional<TargetApp> active;
    std::optional<AppActivation> lastOther;

    FakeAccessibleFocus() = default;
    explicit FakeAccessibleFocus(std::shared_ptr<AXTextField> field, std::optional<std::int32_t> fieldPid = std::nullopt)
        : field(std::move(field)), fieldPid(fieldPid)
    {
    }

    std::shared_ptr<AXTextField> focusedTextField(std::int32_t pid) override
    {
        return !fieldPid || *fieldPid == pid ? field : nullptr;
    }
    std::optional<bool> focusIsInTerminal(std::int32_t) override { return terminal; }
    std::optional<std::int32_t> focusedApplicationPID() const override { return focusedPid; }
    std::optional<TargetApp> activeApplication() const override { return active; }
    std::optional<AppActivation> lastOtherFocus() const override { return lastOther; }
};

// The focused field of the process `pid` is whichever field `current` holds when it is asked: a test
// that swaps or drops its field changes the focus with it.
template <typename Field>
struct FollowedFocus final : FakeAccessibleFocus {
    FollowedFocus(const std::shared_ptr<Field> &current, std::int32_t pid) : current(current), pid(pid) {}

    std::shared_ptr<AXTextField> focusedTextField(std::int32_t asked) override { return asked == pid ? current : nullptr; }

    const std::shared_ptr<Field> &current;
    std::int32_t pid;
};

// The processes the test calls Electron applications.
struct FixedElectronApps final : ElectronAppRecognizing {
    QSet<std::int32_t> pids;

    bool isElectronApp(std::int32_t pid) const override { return pids.contains(pid); }
};

} // namespace ww::test
