#pragma once

#include "app/settings/UpdateControlling.h"
#include "app/shell/UpdaterController.h"

#include <QProcessEnvironment>

#include <memory>

namespace ww {

// The update controller of the program: the updater, created unstarted, started at launch except
// under the test harness; the tray's Check for Updates and the settings window's update section
// both ask it.
class AppUpdates final : public UpdateControlling {
    Q_OBJECT
public:
    explicit AppUpdates(std::unique_ptr<UpdaterController> controller, QObject *parent = nullptr);

    // Starts the updater, unless `environment` names the test harness's variable (any value).
    void start(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

    bool canCheck() const override { return canCheck_; }
    bool automaticallyChecks() const override { return controller_->automaticallyChecksForUpdates(); }
    void setAutomaticallyChecks(bool enabled) override { controller_->setAutomaticallyChecksForUpdates(enabled); }
    bool automaticallyDownloads() const override { return controller_->automaticallyDownloadsUpdates(); }
    void setAutomaticallyDownloads(bool enabled) override { controller_->setAutomaticallyDownloadsUpdates(enabled); }
    std::optional<QDateTime> lastCheckDate() const override { return controller_->lastUpdateCheckDate(); }
    void checkForUpdates() override { controller_->checkForUpdates(); }

private:
    void publish(bool canCheck);

    std::unique_ptr<UpdaterController> controller_;
    bool canCheck_ = false;
};

} // namespace ww
