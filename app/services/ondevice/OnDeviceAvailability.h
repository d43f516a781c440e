#pragma once

#include "app/services/ondevice/OnDeviceStatus.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

namespace ww {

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
};

} // namespace ww
