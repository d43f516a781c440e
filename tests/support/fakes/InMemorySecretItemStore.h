#pragma once

#include "app/flow/keys/KeychainError.h"
#include "app/flow/keys/SecretItemStore.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace ww::test {

// A key store in memory. A set `failure` makes every operation throw KeychainError with that status.
class InMemorySecretItemStore : public SecretItemStore {
public:
    std::map<std::pair<QString, QString>, QString> items; // (service, account) -> text
    std::optional<std::int32_t> failure;
    int writes = 0;

    std::optional<QString> read(const QString &service, const QString &account) override
    {
        check();
        const auto item = items.find({service, account});
        return item == items.end() ? std::nullopt : std::optional(item->second);
    }

    void write(const QString &text, const QString &service, const QString &account) override
    {
        check();
        ++writes;
        items[{service, account}] = text;
    }

    void remove(const QString &service, const QString &account) override
    {
        check();
        items.erase({service, account});
    }

private:
    void check() const
    {
        if (failure)
            throw KeychainError(*failure);
    }
};

} // namespace ww::test
