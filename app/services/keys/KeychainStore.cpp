/*
 * Keeps all provider keys as one JSON object in a single item of the secret store, so a look-up of
 * one key loads and checks the whole item, and a save replaces it. The public methods copy the
 * members into static coroutines that do the work. Loading reports a bad item by throwing, and the
 * single-key look-up turns that into a result value.
 */
#include "app/services/keys/KeychainStore.h"

#include "app/ports/KeysDecodingError.h"
#include "core/json/Json.h"

namespace ww {

const QString KeychainStore::standardService = QStringLiteral("org.wordwarden.Wordwarden");
const QString KeychainStore::standardAccount = QStringLiteral("exmxcryigb_rdp-ymvm-p8");

KeychainStore::KeychainStore(std::shared_ptr<SecretItemStore> backend, QString service, QString account)
    : backend_(std::move(backend)), service_(std::move(service)), account_(std::move(account))
{
}

// The static coroutine has no `this`: it owns its copies of the backend pointer and the names, so
// nothing of the store is read after a suspension.
QCoro::Task<APIKeys> KeychainStore::loadKeys()
{
    return load(backend_, service_, account_, {});
}

QCoro::Task<APIKeys> KeychainStore::load(std::shared_ptr<SecretItemStore> backend, QString service, QString account,
                                         CancellationToken cancel)
{
    // Filled with empty keys first, so that an absent item or an absent member needs no handling
    // of its own.
    APIKeys keys;
    for (const Provider provider : apiKeyProviders())
        keys[provider] = QString();

    const std::optional<QString> text = co_await backend->read(std::move(service), std::move(account), std::move(cancel));
    if (!text)
        co_return keys;

    // No parser messages: they could quote the text, which holds keys.
    const std::optional<Json> parsed = json::parseObject(text->toUtf8());
    if (!parsed)
        throw KeysDecodingError();
    const Json &object = *parsed;
    // A value that is not a string fails the whole item, even under a name that is otherwise
    // ignored: {"openai":"a","x":1} throws.
    for (const auto &[name, value] : object.items()) {
        if (!value.is_string())
            throw KeysDecodingError();
    }
    for (const auto &[name, value] : object.items()) {
        // Two kinds of name are skipped here: one that is no provider, and one of a provider that
        // uses no key.
        const std::optional<Provider> provider = fromRaw<Provider>(QString::fromStdString(name));
        if (provider && isKeyBased(*provider))
            keys[*provider] = json::text(value);
    }
    co_return keys;
}

QString KeychainStore::encode(const APIKeys &keys)
{
    Json object = Json::object();
    for (const Provider provider : apiKeyProviders()) {
        const auto key = keys.find(provider);
        // Looked up with find because `keys` is const and may lack a provider.
        object[rawValue(provider).toStdString()] = key == keys.end() ? std::string() : key->second.toStdString();
    }
    return QString::fromUtf8(json::serialize(object));
}

QCoro::Task<> KeychainStore::saveKeys(APIKeys keys)
{
    return write(backend_, encode(keys), service_, account_);
}

QCoro::Task<> KeychainStore::write(std::shared_ptr<SecretItemStore> backend, QString text, QString service,
                                   QString account)
{
    co_await backend->write(std::move(text), std::move(service), std::move(account));
}

QCoro::Task<> KeychainStore::deleteKeys()
{
    return remove(backend_, service_, account_);
}

QCoro::Task<> KeychainStore::remove(std::shared_ptr<SecretItemStore> backend, QString service, QString account)
{
    co_await backend->remove(std::move(service), std::move(account));
}

QCoro::Task<APIKeyLookup> KeychainStore::apiKey(Provider provider, CancellationToken cancel)
{
    return lookUp(backend_, service_, account_, provider, std::move(cancel));
}

QCoro::Task<APIKeyLookup> KeychainStore::lookUp(std::shared_ptr<SecretItemStore> backend, QString service,
                                                QString account, Provider provider, CancellationToken cancel)
{
    // Stays empty when the load throws, which tells a failed load from one that found no keys. The
    // catch takes in a cancellation too.
    std::optional<APIKeys> keys;
    try {
        keys = co_await load(std::move(backend), std::move(service), std::move(account), std::move(cancel));
    } catch (...) {
    }
    if (!keys)
        co_return APIKeyLookup::unreadable();
    const auto key = keys->find(provider);
    // Since load enters "" for providers without a key, the empty check covers those; the end
    // check covers a provider load made no entry for.
    if (key == keys->end() || key->second.isEmpty())
        co_return APIKeyLookup::missing();
    co_return APIKeyLookup::found(key->second);
}

} // namespace ww
