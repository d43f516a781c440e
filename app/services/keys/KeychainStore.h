#pragma once

#include "app/services/keys/APIKeyReading.h"
#include "app/services/keys/KeyStoring.h"
#include "app/ports/SecretItemStore.h"

#include <memory>

namespace ww {

// The API keys of the four key-based providers, kept as one JSON object in one item of the user's
// key store. Caches nothing: several stores over the same item may exist at once. Main thread only;
// every operation holds what it uses, so the store may go away while one is suspended.
class KeychainStore final : public APIKeyReading, public KeyStoring {
public:
    static const QString standardService; // the application's identifier
    static const QString standardAccount;

    explicit KeychainStore(std::shared_ptr<SecretItemStore> backend, QString service = standardService,
                           QString account = standardAccount);

    // Every key-based provider, with an empty key unless the item holds one for it. Members for other
    // names are ignored. Throws KeychainError, or KeysDecodingError for an item that does not decode.
    QCoro::Task<APIKeys> loadKeys() override;
    // Writes all four key-based providers in order, "" for one the map lacks; other entries are not written.
    QCoro::Task<> saveKeys(APIKeys keys) override;
    QCoro::Task<> deleteKeys() override;

    // found with the key as stored (not trimmed), missing for none or an empty one, unreadable when
    // the load fails or is cancelled.
    QCoro::Task<APIKeyLookup> apiKey(Provider provider, CancellationToken cancel = {}) override;

    // The stored text for `keys`: {"openai":"…","anthropic":"…","mistral":"…","openrouter":"…"},
    // compact, "/" written as "\/".
    static QString encode(const APIKeys &keys);

private:
    static QCoro::Task<APIKeys> load(std::shared_ptr<SecretItemStore> backend, QString service, QString account,
                                     CancellationToken cancel);
    static QCoro::Task<> write(std::shared_ptr<SecretItemStore> backend, QString text, QString service, QString account);
    static QCoro::Task<> remove(std::shared_ptr<SecretItemStore> backend, QString service, QString account);
    static QCoro::Task<APIKeyLookup> lookUp(std::shared_ptr<SecretItemStore> backend, QString service, QString account,
                                            Provider provider, CancellationToken cancel);

    std::shared_ptr<SecretItemStore> backend_;
    QString service_;
    QString account_;
};

} // namespace ww
