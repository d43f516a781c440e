#pragma once

#include "app/ports/GlobalShortcuts.h"
#include "app/ports/HotkeyLogging.h"
#include "app/ports/SystemEvents.h"

#include <QObject>

#include <chrono>
#include <functional>

namespace ww {

// One shortcut of the global-shortcut package, as the registration monitor sees it.
class HotkeyRegistrar {
public:
    virtual ~HotkeyRegistrar() = default;
    virtual bool hasShortcut() const = 0;
    virtual bool isRegistered() const = 0;
    virtual void reenable() = 0;
};

class GlobalShortcutRegistrar final : public HotkeyRegistrar {
public:
    GlobalShortcutRegistrar(GlobalShortcuts &shortcuts, ShortcutName name) : shortcuts_(shortcuts), name_(std::move(name)) {}
    bool hasShortcut() const override { return shortcuts_.shortcut(name_).has_value(); }
    bool isRegistered() const override { return shortcuts_.isRegistered(name_); }
    void reenable() override { shortcuts_.registerShortcut(name_); }

private:
    GlobalShortcuts &shortcuts_;
    ShortcutName name_;
};

// Checks that the shortcut is still registered after launch, a closed menu, a wake and a screen
// change; registers a stored one again when it is not, logs every check and reports the first
// failure of the process once. The registrar, logger and events must outlive the monitor.
class HotkeyRegistrationMonitor final : public QObject {
    Q_OBJECT

public:
    HotkeyRegistrationMonitor(HotkeyRegistrar &registrar, HotkeyLogging &logger, SystemEvents &events,
                              std::chrono::milliseconds launchDelay, std::function<void()> onFailure,
                              QObject *parent = nullptr);

    // Follows the events and schedules the launch check. Call once.
    void start();
    HotkeyRegistrationStatus verify(HotkeyCheckTrigger trigger);

private:
    void observe(void (SystemEvents::*signal)(), HotkeyCheckTrigger trigger);

    HotkeyRegistrar &registrar_;
    HotkeyLogging &logger_;
    SystemEvents &events_;
    std::chrono::milliseconds launchDelay_;
    std::function<void()> onFailure_;
    bool reportedFailure_ = false;
};

} // namespace ww
