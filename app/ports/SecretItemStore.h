#pragma once

#include "core/async/Cancellation.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace ww {

// One secret text stored under a service and an account. Every operation suspends while the store
// answers (an unlock prompt may be open meanwhile) and may throw KeychainError.
class SecretItemStore {
public:
    virtual ~SecretItemStore() = default;

    // Nothing when no item is stored. An item whose data is not UTF-8 text throws KeysDecodingError:
    // it is damaged, not absent. A cancelled read ends at once with OperationCancelled.
    virtual QCoro::Task<std::optional<QString>> read(QString service, QString account, CancellationToken cancel) = 0;
    // Creates the item or replaces its text.
    virtual QCoro::Task<> write(QString text, QString service, QString account) = 0;
    // Removes the item; none stored is no error.
    virtual QCoro::Task<> remove(QString service, QString account) = 0;
};

} // namespace ww
