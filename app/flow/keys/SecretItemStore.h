#pragma once

#include <QString>

#include <optional>

namespace ww {

// One secret text stored under a service and an account. Every operation may throw KeychainError.
class SecretItemStore {
public:
    virtual ~SecretItemStore() = default;

    // Nothing when no item is stored, or its data is not UTF-8 text.
    virtual std::optional<QString> read(const QString &service, const QString &account) = 0;
    // Creates the item or replaces its text.
    virtual void write(const QString &text, const QString &service, const QString &account) = 0;
    // Removes the item; none stored is no error.
    virtual void remove(const QString &service, const QString &account) = 0;
};

} // namespace ww
