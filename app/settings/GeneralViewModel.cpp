/*
 * Keeps a launch-at-login toggle in step with the desktop: setLaunchAtLogin() clears the old error
 * and tries the change, then refresh() reads the state back, stores it in the settings and
 * announces it.
 */
#include "app/settings/GeneralViewModel.h"

namespace ww {

GeneralViewModel::GeneralViewModel(std::shared_ptr<LaunchAtLoginControlling> launch, LaunchAtLoginSettings &settings,
                                   SettingsStrings strings, QObject *parent)
    : QObject(parent), strings_(std::move(strings)), launch_(std::move(launch)), settings_(settings)
{
    launchAtLogin_ = launch_->isEnabled();
}

void GeneralViewModel::setLaunchError(std::optional<QString> error)
{
    launchError_ = std::move(error);
    emit launchErrorChanged();
}

void GeneralViewModel::setStrings(SettingsStrings strings)
{
    strings_ = std::move(strings);
    emit stringsChanged();
}

void GeneralViewModel::setLaunchAtLogin(bool wanted)
{
    setLaunchError(std::nullopt);
    try {
        if (wanted)
            launch_->registerItem();
        else
            launch_->unregisterItem();
    } catch (...) {
        setLaunchError(strings_.launchAtLoginFailed);
    }
    // Runs after a failure too, so a refused request does not leave the toggle on the wanted
    // state.
    refresh();
}

void GeneralViewModel::refresh()
{
    assignLaunchAtLogin(launch_->isEnabled());
    settings_.setLaunchAtLogin(launchAtLogin_);
}

void GeneralViewModel::assignLaunchAtLogin(bool enabled)
{
    launchAtLogin_ = enabled;
    // Sent even for an unchanged value, so a flipped toggle can go back.
    emit launchAtLoginChanged(enabled);
}

} // namespace ww
