#pragma once

#include <QDateTime>
#include <QObject>

#include <optional>

namespace ww {

// The program's update controller: created without starting, started once launching has finished;
// from then on it checks on its own schedule. The tray's Check for Updates and the settings
// window's update section both ask it. Main thread.
class AppUpdates : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~AppUpdates() override;

    virtual void start() = 0;
    // Whether a check can start now (started, and no check running); announced on every change.
    virtual bool canCheck() const = 0;
    virtual bool automaticallyChecks() const = 0;
    virtual void setAutomaticallyChecks(bool enabled) = 0;
    virtual bool automaticallyDownloads() const = 0;
    virtual void setAutomaticallyDownloads(bool enabled) = 0;
    // None before the first check.
    virtual std::optional<QDateTime> lastCheckDate() const = 0;
    // A check the user asked for; the controller shows its progress and outcome itself.
    virtual void checkForUpdates() = 0;

signals:
    void canCheckChanged(bool canCheck);
};

} // namespace ww
