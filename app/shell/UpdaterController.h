#pragma once

#include <QDateTime>
#include <QObject>

#include <optional>

namespace ww {

// The update framework's standard controller: the updater with its own user interface. Created
// without starting; once started it checks on its own schedule. Main thread.
class UpdaterController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~UpdaterController() override;

    virtual void startUpdater() = 0;
    // A check the user asked for; the controller shows its progress and outcome itself.
    virtual void checkForUpdates() = 0;
    // Whether a check can start now (started, and no check running).
    virtual bool canCheckForUpdates() const = 0;

    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool enabled) = 0;
    virtual bool automaticallyDownloadsUpdates() const = 0;
    virtual void setAutomaticallyDownloadsUpdates(bool enabled) = 0;
    virtual std::optional<QDateTime> lastUpdateCheckDate() const = 0;

signals:
    void canCheckForUpdatesChanged(bool canCheck);
};

} // namespace ww
