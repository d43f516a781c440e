/*
 * Keeps a copy of the updater controller's readiness to check, passes its changes on as a signal,
 * and starts the controller on request.
 */
#include "app/shell/AppUpdates.h"

namespace ww {

AppUpdates::AppUpdates(std::unique_ptr<UpdaterController> controller, QObject *parent)
    : UpdateControlling(parent), controller_(std::move(controller))
{
    connect(controller_.get(), &UpdaterController::canCheckForUpdatesChanged, this, &AppUpdates::publish);
    // The connection brings later values only, so the present one is read here, without a signal.
    canCheck_ = controller_->canCheckForUpdates();
}

void AppUpdates::start(const QProcessEnvironment &environment)
{
    // The variable's presence alone decides, even when its value is empty.
    if (environment.contains(QStringLiteral("XCTestConfigurationFilePath")))
        return;
    controller_->startUpdater();
}

void AppUpdates::publish(bool canCheck)
{
    // Stored first, so directly connected slots run with the new value in place.
    canCheck_ = canCheck;
    emit canCheckChanged(canCheck);
}

} // namespace ww
