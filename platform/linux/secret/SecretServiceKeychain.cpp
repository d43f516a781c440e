#include "platform/linux/secret/SecretServiceKeychain.h"

#include "app/ports/KeychainError.h"
#include "app/ports/KeysDecodingError.h"
#include "core/async/FirstResult.h"

#include <QStringDecoder>

// The calls by item path spare the item objects and their round trips.
#define SECRET_API_SUBJECT_TO_CHANGE
#include <libsecret/secret.h>

#include <memory>

namespace ww {

const QString SecretServiceKeychain::itemLabel = QStringLiteral("Wordwarden API keys");

namespace {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using ServiceRef = std::unique_ptr<SecretService, GObjectUnref>;
using ResultRef = std::shared_ptr<GAsyncResult>;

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

struct VariantUnref {
    void operator()(GVariant *variant) const { g_variant_unref(variant); }
};
using VariantRef = std::unique_ptr<GVariant, VariantUnref>;

struct StrvFree {
    void operator()(gchar **paths) const { g_strfreev(paths); }
};
using Paths = std::unique_ptr<gchar *, StrvFree>;

// Throws the error's code only: its message is the service's own text.
[[noreturn]] void fail(GError *error)
{
    const std::int32_t status = error ? error->code : KeychainError::noSecretStatus;
    g_clear_error(&error);
    throw KeychainError(status);
}

// One asynchronous libsecret call: `start` is given the callback and its data; the call's result
// arrives on the main thread's GLib context, which Qt's event loop runs. Cancelling `cancel` stops
// the wait at once with OperationCancelled and leaves the call to end on its own: libsecret does not
// end a call whose prompt was cancelled, and the desktop's prompt may stay.
class AsyncCall {
public:
    explicit AsyncCall(const CancellationToken &cancel)
        : registration_(cancel.onCancel([slot = slot_]() mutable { slot.resume(nullptr); }))
    {
    }

    GAsyncReadyCallback callback() const { return &AsyncCall::arrived; }
    // Owned by the call until its callback has run; GLib always runs it.
    gpointer data() const { return new FirstResult<ResultRef>(slot_); }

    // The call's result, once it has arrived.
    QCoro::Task<ResultRef> result() const
    {
        ResultRef result = co_await slot_.wait();
        if (!result)
            throw OperationCancelled();
        co_return result;
    }

private:
    static void arrived(GObject *, GAsyncResult *result, gpointer data)
    {
        std::unique_ptr<FirstResult<ResultRef>> slot(static_cast<FirstResult<ResultRef> *>(data));
        slot->resume(ResultRef(G_ASYNC_RESULT(g_object_ref(result)), GObjectUnref()));
    }

    FirstResult<ResultRef> slot_;
    CancellationRegistration registration_;
};

QCoro::Task<ServiceRef> connect(CancellationToken cancel)
{
    const AsyncCall call(cancel);
    secret_service_get(SECRET_SERVICE_OPEN_SESSION, nullptr, call.callback(), call.data());
    const ResultRef result = co_await call.result();
    GError *error = nullptr;
    SecretService *service = secret_service_get_finish(result.get(), &error);
    if (!service)
        fail(error);
    co_return ServiceRef(service);
}

// The secret of the item at `path`, null when the service gives none (a locked item). GetSecrets is
// called here: libsecret's own call for it keeps the service's whole answer, about 0.7 kB a read.
QCoro::Task<ValueRef> secretAt(SecretService *secrets, QByteArray path, CancellationToken cancel)
{
    GError *error = nullptr;
    {
        const AsyncCall call(cancel);
        secret_service_ensure_session(secrets, nullptr, call.callback(), call.data());
        const ResultRef result = co_await call.result();
        if (!secret_service_ensure_session_finish(secrets, result.get(), &error))
            fail(error);
    }
    const gchar *session = secret_service_get_session_dbus_path(secrets);
    if (!session)
        throw KeychainError(KeychainError::noSecretStatus);
    const gchar *const paths[] = {path.constData(), nullptr};
    const AsyncCall call(cancel);
    g_dbus_proxy_call(G_DBUS_PROXY(secrets), "GetSecrets", g_variant_new("(^aoo)", paths, session),
                      G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, call.callback(), call.data());
    const ResultRef result = co_await call.result();
    const VariantRef reply(g_dbus_proxy_call_finish(G_DBUS_PROXY(secrets), result.get(), &error));
    if (!reply)
        fail(error);
    // a{o(oayays)}: one entry for each item it could read.
    const VariantRef entries(g_variant_get_child_value(reply.get(), 0));
    if (g_variant_n_children(entries.get()) == 0)
        co_return ValueRef();
    const VariantRef entry(g_variant_get_child_value(entries.get(), 0));
    const VariantRef secret(g_variant_get_child_value(entry.get(), 1));
    co_return ValueRef(secret_service_decode_dbus_secret(secrets, secret.get()));
}

// No schema: the item carries exactly these two attributes.
Attributes attributesOf(const QString &service, const QString &account)
{
    Attributes attributes(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free));
    g_hash_table_insert(attributes.get(), g_strdup("service"), g_strdup(service.toUtf8().constData()));
    g_hash_table_insert(attributes.get(), g_strdup("account"), g_strdup(account.toUtf8().constData()));
    return attributes;
}

// The item's text; damaged, not absent, when it is no UTF-8: reading it as "no item" would let
// the next save overwrite it.
QString textOf(SecretValue &value)
{
    gsize length = 0;
    const gchar *data = secret_value_get(&value, &length);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(data, static_cast<qsizetype>(length)));
    if (decoder.hasError())
        throw KeysDecodingError();
    return text;
}

} // namespace

QCoro::Task<std::optional<QString>> SecretServiceKeychain::read(QString service, QString account, CancellationToken cancel)
{
    const ServiceRef secrets = co_await connect(cancel);
    if (cancel.isCancelled())
        throw OperationCancelled(); // before the search could open a prompt
    const Attributes attributes = attributesOf(service, account);

    // The usual case, an unlocked item: two round trips, its path and its secret.
    const AsyncCall search(cancel);
    secret_service_search_for_dbus_paths(secrets.get(), nullptr, attributes.get(), nullptr, search.callback(),
                                         search.data());
    const ResultRef found = co_await search.result();
    GError *error = nullptr;
    gchar **unlockedPaths = nullptr;
    gchar **lockedPaths = nullptr;
    const bool searched
        = secret_service_search_for_dbus_paths_finish(secrets.get(), found.get(), &unlockedPaths, &lockedPaths, &error);
    const Paths unlocked(unlockedPaths);
    const Paths locked(lockedPaths);
    if (!searched)
        fail(error);
    if (unlocked && unlocked.get()[0]) {
        SecretService *service = secrets.get();
        const QByteArray path(unlocked.get()[0]);
        const ValueRef value = co_await secretAt(service, path, cancel);
        if (!value)
            throw KeychainError(KeychainError::noSecretStatus);
        co_return textOf(*value);
    }
    if (!locked || !locked.get()[0])
        co_return std::nullopt;

    // Locked: the search that offers it for unlocking. A read cancelled while the first search's
    // answer was on its way must not open the prompt nobody waits for any more.
    if (cancel.isCancelled())
        throw OperationCancelled();
    const AsyncCall call(cancel);
    secret_service_search(secrets.get(), nullptr, attributes.get(),
                          static_cast<SecretSearchFlags>(SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS),
                          nullptr, call.callback(), call.data());
    const ResultRef result = co_await call.result();
    const ItemList items(secret_service_search_finish(secrets.get(), result.get(), &error));
    if (error)
        fail(error);
    if (!items)
        co_return std::nullopt;

    auto *item = static_cast<SecretItem *>(items->data);
    // A lookup that leaves the item locked would otherwise read as "no key stored".
    if (secret_item_get_locked(item))
        throw KeychainError(KeychainError::lockedStatus);
    const ValueRef value(secret_item_get_secret(item));
    if (!value)
        throw KeychainError(KeychainError::noSecretStatus);
    co_return textOf(*value);
}

QCoro::Task<> SecretServiceKeychain::write(QString text, QString service, QString account)
{
    const CancellationToken never;
    const ServiceRef secrets = co_await connect(never);
    const Attributes attributes = attributesOf(service, account);
    const QByteArray bytes = text.toUtf8();
    const ValueRef value(secret_value_new(bytes.constData(), bytes.size(), "text/plain"));
    const AsyncCall call({});
    // Replaces an item with the same attributes in the collection, or creates it.
    secret_service_store(secrets.get(), nullptr, attributes.get(), SECRET_COLLECTION_DEFAULT,
                         itemLabel.toUtf8().constData(), value.get(), nullptr, call.callback(), call.data());
    const ResultRef result = co_await call.result();
    GError *error = nullptr;
    if (!secret_service_store_finish(secrets.get(), result.get(), &error))
        fail(error);
}

QCoro::Task<> SecretServiceKeychain::remove(QString service, QString account)
{
    const CancellationToken never;
    const ServiceRef secrets = co_await connect(never);
    const Attributes attributes = attributesOf(service, account);
    const AsyncCall call({});
    secret_service_clear(secrets.get(), nullptr, attributes.get(), nullptr, call.callback(), call.data());
    const ResultRef result = co_await call.result();
    GError *error = nullptr;
    // False without an error when nothing matched.
    if (!secret_service_clear_finish(secrets.get(), result.get(), &error) && error)
        fail(error);
}

} // namespace ww
