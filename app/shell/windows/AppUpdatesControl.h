/*
 * Lets the settings window read and change the update options through the UpdateControlling
 * interface. It keeps no copy of an option: a getter asks AppUpdates or its controller at the time
 * of the call, so a change made elsewhere shows on the next read. Availability and the check
 * itself go through AppUpdates, the rest through its controller.
 */
#pragma once

#include "app/settings/UpdateControlling.h"
#include "app/shell/AppUpdates.h"

namespace ww {

// The settings window's update section over the program's update controller: the same updater the
// tray's Check for Updates asks.
class AppUpdatesControl final : public UpdateControlling {
    Q_OBJECT

public:
    explicit AppUpdatesControl(AppUpdates &updates, QObject *parent = nullptr);

    bool canCheck() const override { return updates_.canCheck(); }
    bool automaticallyChecks() const override { return updates_.controller().automaticallyChecksForUpdates(); }
    void setAutomaticallyChecks(bool enabled) override { updates_.controller().setAutomaticallyChecksForUpdates(enabled); }
    bool automaticallyDownloads() const override { return updates_.controller().automaticallyDownloadsUpdates(); }
    void setAutomaticallyDownloads(bool enabled) override
    {
        updates_.controller().setAutomaticallyDownloadsUpdates(enabled);
    }
    std::optional<QDateTime> lastCheckDate() const override { return updates_.controller().lastUpdateCheckDate(); }
    void checkForUpdates() override { updates_.checkForUpdates(); }

private:
    // Not owned; it must outlive this object.
    AppUpdates &updates_;
};

} // namespace ww
