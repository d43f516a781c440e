#pragma once

#include "app/flow/keys/SecretItemStore.h"

namespace ww {

// The item in the desktop's Secret Service, through libsecret's synchronous calls: attributes
// "service" and "account" only, label "Wordwarden API keys", stored in the default collection.
// A locked item or collection is offered to the user to unlock (the desktop's prompt); one that
// stays locked, a missing service and every refusal throw KeychainError. Never falls back to
// anything else. Main thread only.
class SystemKeychain final : public SecretItemStore {
public:
    static const QString itemLabel;

    std::optional<QString> read(const QString &service, const QString &account) override;
    void write(const QString &text, const QString &service, const QString &account) override;
    void remove(const QString &service, const QString &account) override;
};

} // namespace ww
