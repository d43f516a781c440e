#pragma once

#include "app/ports/SecretItemStore.h"

namespace ww {

// The item in the desktop's Secret Service, through libsecret's asynchronous calls on the main
// thread's GLib context (Qt's event loop runs it): attributes "service" and "account" only, label
// "Wordwarden API keys", stored in the default collection. Nothing blocks the event loop, also
// while the desktop's unlock prompt is open or the service does not answer. A locked item or
// collection is offered to the user to unlock; one that stays locked, a missing service and every
// refusal throw KeychainError. Never falls back to anything else.
class SecretServiceKeychain final : public SecretItemStore {
public:
    static const QString itemLabel;

    QCoro::Task<std::optional<QString>> read(QString service, QString account, CancellationToken cancel) override;
    QCoro::Task<> write(QString text, QString service, QString account) override;
    QCoro::Task<> remove(QString service, QString account) override;
};

} // namespace ww
