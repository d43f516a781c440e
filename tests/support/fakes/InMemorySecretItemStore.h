#pragma once

#include "app/ports/KeychainError.h"
#include "app/ports/SecretItemStore.h"
#include "core/async/FirstResult.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace ww::test {

// A key store in memory. A set `failure` makes every operation throw KeychainError with that status.
// While `held` is set, every operation waits (as behind an open unlock prompt) until release(); a
// waiting read that is cancelled ends at once. Without `held` nothing suspends.
class InMemorySecretItemStore : public SecretItemStore {
public:
    std::map<std::pair<QString, QString>, QString> items; // (service, account) -> text
    std::optional<std::int32_t> failure;
    bool held = false;
    int reads = 0;
    int writes = 0;

    // Lets every waiting operation go on, and the later ones through at once.
    void release()
    {
        held = false;
        for (FirstResult<bool> &gate : std::exchange(gates_, {}))
            gate.resume(true);
    }
    bool waiting() const
    {
        for (const FirstResult<bool> &gate : gates_) {
            if (!gate.isResolved())
                return true;
        }
        return false;
    }

    QCoro::Task<std::optional<QString>> read(QString service, QString account, CancellationToken cancel) override
    {
        ++reads;
        co_await pass(cancel);
        check();
        const auto item = items.find({service, account});
        co_return item == items.end() ? std::nullopt : std::optional(item->second);
    }

    QCoro::Task<> write(QString text, QString service, QString account) override
    {
        const CancellationToken never;
        co_await pass(never);
        check();
        ++writes;
        items[{service, account}] = text;
    }

    QCoro::Task<> remove(QString service, QString account) override
    {
        const CancellationToken never;
        co_await pass(never);
        check();
        items.erase({service, account});
    }

private:
    QCoro::Task<> pass(CancellationToken cancel)
    {
        if (!held)
            co_return;
        FirstResult<bool> gate;
        gates_.push_back(gate);
        const CancellationRegistration registration = cancel.onCancel([gate]() mutable { gate.resume(false); });
        const bool passed = co_await gate.wait();
        if (!passed)
            throw OperationCancelled();
    }

    void check() const
    {
        if (failure)
            throw KeychainError(*failure);
    }

    std::vector<FirstResult<bool>> gates_;
};

} // namespace ww::test
