#pragma once

#include "app/services/settings/SettingsStore.h"
#include "app/ports/LaunchAtLoginControlling.h"
#include "app/settings/SettingsStrings.h"

#include <QObject>

#include <memory>
#include <optional>

namespace ww {

// The General tab's launch-at-login state. The toggle shows what the desktop reports after each
// attempt, never what was asked for; the stored setting mirrors it.
class GeneralViewModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin NOTIFY launchAtLoginChanged)

public:
    // Reads the desktop's state; writes nothing.
    GeneralViewModel(std::shared_ptr<LaunchAtLoginControlling> launch, LaunchAtLoginSettings &settings,
                     SettingsStrings strings, QObject *parent = nullptr);

    bool launchAtLogin() const { return launchAtLogin_; }
    const std::optional<QString> &launchError() const { return launchError_; }
    const SettingsStrings &strings() const { return strings_; }

    void setLaunchError(std::optional<QString> error);
    void setStrings(SettingsStrings strings);

    // Registers or unregisters; a failure shows the failure text (never the error's own words).
    void setLaunchAtLogin(bool wanted);
    // Re-reads the desktop's state and stores it in the settings.
    void refresh();

signals:
    void launchAtLoginChanged(bool enabled);
    void launchErrorChanged();
    void stringsChanged();

private:
    void assignLaunchAtLogin(bool enabled);

    bool launchAtLogin_ = false;
    std::optional<QString> launchError_;
    SettingsStrings strings_;
    std::shared_ptr<LaunchAtLoginControlling> launch_;
    LaunchAtLoginSettings &settings_;
};

} // namespace ww
