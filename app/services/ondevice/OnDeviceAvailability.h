#pragma once

#include "app/services/ondevice/OnDeviceStatus.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace ww {

// Tells of each answer an availability keeps, whichever road asked for it.
class OnDeviceAnswers final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void answered();
};

// The on-device model's availability. Asking takes a request here, so it is asked asynchronously
// (refresh) where a road is about to use the model; status() is the last answer, for what only shows it.
class OnDeviceAvailability {
public:
    virtual ~OnDeviceAvailability() = default;

    virtual OnDeviceStatus status() const = 0;
    // Asks anew; the answer becomes status().
    virtual QCoro::Task<OnDeviceStatus> refresh() { co_return status(); }
    // The name of the model a correction goes to, as its server calls it; empty when not known.
    virtual QString modelName() const { return {}; }
    // The models the last answer offered to choose from.
    virtual QStringList models() const { return {}; }
    // The local model server's address as the settings hold it; empty where there is none.
    virtual QString address() const { return {}; }
    // The last answer came from an address that is not on this computer: its name resolved to another.
    virtual bool leavesThisComputer() const { return false; }
    // Where the user was last told the text goes: a name that was on this computer and is found on
    // another one stays "on this computer" here until the user has been shown that (markShown()).
    virtual bool toldLeavesThisComputer() const { return leavesThisComputer(); }
    // The user has been shown the last answer, and with it where the text goes.
    virtual void markShown() {}
    // Null where the answers change only when asked through this interface's caller.
    virtual std::shared_ptr<OnDeviceAnswers> answers() const { return nullptr; }
};

} // namespace ww
