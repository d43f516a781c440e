#include "app/flow/keys/KeychainStore.h"

#include "app/flow/keys/KeysDecodingError.h"
#include "core/json/Json.h"

namespace ww {

const QString KeychainStore::standardService = QStringLiteral("org.wordwarden.Wordwarden");
const QString KeychainStore::standardAccount = QStringLiteral("exmxcryigb_rdp-ymvm-p8");

KeychainStore::KeychainStore(std::shared_ptr<SecretItemStore> backend, QString service, QString account)
    : backend_(std::move(backend)), service_(std::move(service)), account_(std::move(account))
{
}

APIKeys KeychainStore::loadKeys()
{
    APIKeys keys;
    for (const Provider provider : apiKeyProviders())
        keys[provider] = QString();

    const std::optional<QString> text = backend_->read(service_, account_);
    if (!text)
        return keys;

    // No parser messages: they could quote the text, which holds keys.
    const std::optional<Json> parsed = json::parseObject(text->toUtf8());
    if (!parsed)
        throw KeysDecodingError();
    const Json &object = *parsed;
    for (const auto &[name, value] : object.items()) {
        if (!value.is_string())
            throw KeysDecodingError();
    }
    for (const auto &[name, value] : object.items()) {
        const std::optional<Provider> provider = fromRaw<Provider>(QString::fromStdString(name));
        if (provider && isKeyBased(*provider))
            keys[*provider] = json::text(value);
    }
    return keys;
}

QString KeychainStore::encode(const APIKeys &keys)
{
    Json object = Json::object();
    for (const Provider provider : apiKeyProviders()) {
        const auto key = keys.find(provider);
        object[rawValue(provider).toStdString()] = key == keys.end() ? std::string() : key->second.toStdString();
    }
    return QString::fromUtf8(json::serialize(object));
}

void KeychainStore::saveKeys(const APIKeys &keys)
{
    backend_->write(encode(keys), service_, account_);
}

void KeychainStore::deleteKeys()
{
    backend_->remove(service_, account_);
}

APIKeyLookup KeychainStore::apiKey(Provider provider)
{
    APIKeys keys;
    try {
        keys = loadKeys();
    } catch (...) {
        return APIKeyLookup::unreadable();
    }
    const auto key = keys.find(provider);
    if (key == keys.end() || key->second.isEmpty())
        return APIKeyLookup::missing();
    return APIKeyLookup::found(key->second);
}

} // namespace ww
