#pragma once

#include "app/shell/UpdaterController.h"

#include <QObject>
#include <QProcessEnvironment>

#include <memory>

namespace ww {

// The update controller of the program: the updater, created unstarted, started at launch except
// under the test harness, and whether a check can start now, for the settings window.
class AppUpdates final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canCheck READ canCheck NOTIFY canCheckChanged)
public:
    explicit AppUpdates(std::unique_ptr<UpdaterController> controller, QObject *parent = nullptr);

    bool canCheck() const { return canCheck_; }
    UpdaterController &controller() const { return *controller_; }

    // Starts the updater, unless `environment` names the test harness's variable (any value).
    void start(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    // The check the status menu and the settings window ask for.
    void checkForUpdates() { controller_->checkForUpdates(); }

signals:
    void canCheckChanged(bool canCheck);

private:
    void publish(bool canCheck);

    std::unique_ptr<UpdaterController> controller_;
    bool canCheck_ = false;
};

} // namespace ww
