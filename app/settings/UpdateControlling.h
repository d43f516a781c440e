#pragma once

#include <QDateTime>
#include <QObject>

#include <optional>

namespace ww {

// What the update section needs of the application's update controller: whether a check can start
// now (announced on every change), the two automatic options, the last check, and a check the user
// starts. The shell's controller implements it.
class UpdateControlling : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool canCheck() const = 0;
    virtual bool automaticallyChecks() const = 0;
    virtual void setAutomaticallyChecks(bool enabled) = 0;
    virtual bool automaticallyDownloads() const = 0;
    virtual void setAutomaticallyDownloads(bool enabled) = 0;
    // None before the first check.
    virtual std::optional<QDateTime> lastCheckDate() const = 0;
    // The same request as the status menu's; the controller reports the outcome itself.
    virtual void checkForUpdates() = 0;

signals:
    void canCheckChanged(bool canCheck);
};

} // namespace ww
