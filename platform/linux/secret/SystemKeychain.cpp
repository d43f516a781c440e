/*
 * Reads, stores and clears one text in the desktop's Secret Service, blocking the calling thread
 * until libsecret answers. Each operation gets its own reference to the service, builds the
 * attribute table that identifies the item, makes one libsecret call and turns a reported error
 * into KeychainError through fail(). No state is kept between operations. Smart pointers own what
 * GLib hands out, so the paths that throw release it too.
 */
#include "platform/linux/secret/SystemKeychain.h"

#include "app/flow/keys/KeychainError.h"

#include <QStringDecoder>

#include <libsecret/secret.h>

#include <memory>

namespace ww {

const QString SystemKeychain::itemLabel = QStringLiteral("Wordwarden API keys");

namespace {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using ServiceRef = std::unique_ptr<SecretService, GObjectUnref>;

struct HashTableUnref {
    void operator()(GHashTable *table) const { g_hash_table_unref(table); }
};
using Attributes = std::unique_ptr<GHashTable, HashTableUnref>;

struct ItemListFree {
    void operator()(GList *list) const { g_list_free_full(list, g_object_unref); }
};
using ItemList = std::unique_ptr<GList, ItemListFree>;

struct ValueUnref {
    void operator()(SecretValue *value) const { secret_value_unref(value); }
};
using ValueRef = std::unique_ptr<SecretValue, ValueUnref>;

// Throws the error's code only: its message is the service's own text.
[[noreturn]] void fail(GError *error)
{
    const std::int32_t status = error ? error->code : KeychainError::noSecretStatus;
    g_clear_error(&error);
    throw KeychainError(status);
}

ServiceRef connect()
{
    GError *error = nullptr;
    SecretService *service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (!service)
        fail(error);
    return ServiceRef(service);
}

// No schema: the item carries exactly these two attributes.
Attributes attributesOf(const QString &service, const QString &account)
{
    // The table frees its keys and values with g_free, so even the literal names go in as g_strdup
    // copies. The UTF-8 temporaries live only until the end of their statement.
    Attributes attributes(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free));
    g_hash_table_insert(attributes.get(), g_strdup("service"), g_strdup(service.toUtf8().constData()));
    g_hash_table_insert(attributes.get(), g_strdup("account"), g_strdup(account.toUtf8().constData()));
    return attributes;
}

} // namespace

std::optional<QString> SystemKeychain::read(const QString &service, const QString &account)
{
    const ServiceRef secrets = connect();
    const Attributes attributes = attributesOf(service, account);
    GError *error = nullptr;
    // One item, the unlocked one first; a locked one is offered for unlocking.
    const ItemList items(secret_service_search_sync(secrets.get(), nullptr, attributes.get(),
                                                    static_cast<SecretSearchFlags>(SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS),
                                                    nullptr, &error));
    // A null list alone is ambiguous: the error tells a failed search from one that matched
    // nothing, so it is tested first.
    if (error)
        fail(error);
    if (!items)
        return std::nullopt;

    // Borrowed from the list, so it is valid only while `items` lives. Without SECRET_SEARCH_ALL
    // the search returns at most one item, and the first is all there is.
    auto *item = static_cast<SecretItem *>(items->data);
    // A lookup that leaves the item locked would otherwise read as "no key stored".
    if (secret_item_get_locked(item))
        throw KeychainError(KeychainError::lockedStatus);
    const ValueRef value(secret_item_get_secret(item));
    if (!value)
        throw KeychainError(KeychainError::noSecretStatus);

    gsize length = 0;
    const gchar *data = secret_value_get(value.get(), &length);
    // Stateless makes a sequence cut short at the end count as an error, e.g. "é" (C3 A9) ending
    // after C3.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(data, static_cast<qsizetype>(length)));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

void SystemKeychain::write(const QString &text, const QString &service, const QString &account)
{
    const ServiceRef secrets = connect();
    const Attributes attributes = attributesOf(service, account);
    const QByteArray bytes = text.toUtf8();
    // secret_value_new() copies the bytes. The length is in UTF-8 bytes, not characters: "é"
    // counts 2.
    const ValueRef value(secret_value_new(bytes.constData(), bytes.size(), "text/plain"));
    GError *error = nullptr;
    // Replaces an item with the same attributes in the collection, or creates it.
    if (!secret_service_store_sync(secrets.get(), nullptr, attributes.get(), SECRET_COLLECTION_DEFAULT,
                                   itemLabel.toUtf8().constData(), value.get(), nullptr, &error))
        fail(error);
}

void SystemKeychain::remove(const QString &service, const QString &account)
{
    const ServiceRef secrets = connect();
    const Attributes attributes = attributesOf(service, account);
    GError *error = nullptr;
    // False without an error when nothing matched.
    if (!secret_service_clear_sync(secrets.get(), nullptr, attributes.get(), nullptr, &error) && error)
        fail(error);
}

} // namespace ww
