/*
 * Talks to the desktop portal's global shortcuts interface over D-Bus without blocking for an
 * answer. Creating a session and binding shortcuts go through request(), which makes a Request
 * that subscribes to the Response signal, and only then sends the call. The Response, an error
 * reply or the timer ends the Request, and its callback runs at most once. The version query ends
 * with the method's own reply, while configuring and closing are sent with no reply awaited.
 * Signals that belong to no request, such as Activated, go to the handlers last given to listen().
 */
#include "platform/linux/portal/DBusGlobalShortcutsPortal.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QRandomGenerator>
#include <QTimer>

namespace ww {

// One element of a(sa{sv}): a shortcut's id and its properties.
struct ShortcutEntry {
    QString id;
    QVariantMap properties;
};

// Writes the id before the properties, as (sa{sv}) has them; the reading operator must keep the
// same order.
QDBusArgument &operator<<(QDBusArgument &argument, const ShortcutEntry &entry)
{
    argument.beginStructure();
    argument << entry.id << entry.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, ShortcutEntry &entry)
{
    argument.beginStructure();
    argument >> entry.id >> entry.properties;
    argument.endStructure();
    return argument;
}

} // namespace ww

// Has to stand at global scope, which is why the namespace is closed before it and opened again
// after.
Q_DECLARE_METATYPE(ww::ShortcutEntry)

namespace ww {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString sessionInterface = QStringLiteral("org.freedesktop.portal.Session");

QList<ShortcutEntry> shortcutEntries(const QList<PortalShortcut> &shortcuts)
{
    QList<ShortcutEntry> entries;
    for (const PortalShortcut &shortcut : shortcuts) {
        QVariantMap properties{{QStringLiteral("description"), shortcut.description}};
        // Without a preferred trigger the key is left out altogether, not sent with an empty
        // value.
        if (shortcut.preferredTrigger)
            properties.insert(QStringLiteral("preferred_trigger"), *shortcut.preferredTrigger);
        entries.append({shortcut.id, properties});
    }
    return entries;
}

QList<BoundShortcut> readShortcuts(const QVariant &value)
{
    QList<BoundShortcut> shortcuts;
    // The signature is checked before anything is read, because extracting from an argument of
    // another shape would not give these entries. A missing value or one of another type yields an
    // empty list.
    if (value.userType() != qMetaTypeId<QDBusArgument>()
        || value.value<QDBusArgument>().currentSignature() != QLatin1String("a(sa{sv})"))
        return shortcuts;
    QList<ShortcutEntry> entries;
    value.value<QDBusArgument>() >> entries;
    // An entry without a trigger description is kept, with an empty text.
    for (const ShortcutEntry &entry : entries)
        shortcuts.append({entry.id, entry.properties.value(QStringLiteral("trigger_description")).toString()});
    return shortcuts;
}

// The portal's handle of a request: its path under the caller's unique name.
QString requestPath(const QDBusConnection &bus, const QString &token)
{
    // A unique name such as ":1.42" loses its colon and has its dots replaced, giving "1_42", so
    // the path ends in "/request/1_42/" and the token. The result must match the portal's own rule
    // exactly, or the subscription made ahead of the call listens at the wrong path.
    QString sender = bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

} // namespace

// One request waiting for its Response.
class DBusGlobalShortcutsPortal::Request final : public QObject {
    Q_OBJECT
public:
    Request(QDBusConnection bus, QString path, std::chrono::milliseconds wait,
            std::function<void(PortalResponse, QVariantMap)> done, QObject *parent)
        : QObject(parent), bus_(std::move(bus)), done_(std::move(done))
    {
        // Subscribing here, before request() sends the call, means a Response that arrives ahead
        // of the method's reply is still caught.
        follow(std::move(path));
        // A portal whose backend never answers would leave the shortcut waiting for good.
        QTimer::singleShot(wait, this, [this] {
            // The request may have finished already and only be waiting for its deletion.
            if (!done_)
                return;
            bus_.send(QDBusMessage::createMethodCall(portalService, path_, requestInterface, QStringLiteral("Close")));
            fail();
        });
    }
    // Only the subscription is dropped: a request destroyed before it finished does not run its
    // callback.
    ~Request() override { unfollow(); }

    // The portal answered the call with this handle.
    void handleIs(const QString &path)
    {
        // Usually the predicted path is right and the subscription stays as it is.
        if (path != path_)
            follow(path);
    }
    void fail() { finish(PortalResponse::ended, {}); }

public slots:
    void onResponse(uint response, const QVariantMap &results)
    {
        // 0 is success and 1 is the user cancelling; any other number becomes ended.
        finish(response == 0 ? PortalResponse::success : response == 1 ? PortalResponse::cancelled : PortalResponse::ended, results);
    }

private:
    void follow(QString path)
    {
        // Drops the old path first, so that one path at most is followed. On the first call the
        // path is still empty and there is nothing to drop.
        unfollow();
        path_ = std::move(path);
        bus_.connect(portalService, path_, requestInterface, QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
    }
    void unfollow()
    {
        if (!path_.isEmpty())
            bus_.disconnect(portalService, path_, requestInterface, QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
    }
    void finish(PortalResponse response, const QVariantMap &results)
    {
        if (!done_)
            return;
        // Emptying done_ first makes a later Response, error reply or timeout a no-op. The
        // callback runs last and from a local copy, so it may start another request or destroy the
        // portal object without this method touching a member afterwards.
        const auto done = std::exchange(done_, nullptr);
        deleteLater();
        done(response, results);
    }

    QDBusConnection bus_;
    QString path_;
    std::function<void(PortalResponse, QVariantMap)> done_;
};

DBusGlobalShortcutsPortal::DBusGlobalShortcutsPortal(QDBusConnection bus, std::chrono::milliseconds responseWait, QObject *parent)
    : QObject(parent), bus_(std::move(bus)), responseWait_(responseWait)
{
    // Both the entry and its list must be registered before a list of shortcuts can be sent as
    // a(sa{sv}).
    qDBusRegisterMetaType<ShortcutEntry>();
    qDBusRegisterMetaType<QList<ShortcutEntry>>();
    // The slots take the whole message, so they can check the number of arguments themselves and,
    // for Closed, read the path it came from.
    bus_.connect(portalService, portalPath, shortcutsInterface, QStringLiteral("Activated"), this,
                 SLOT(onActivated(QDBusMessage)));
    bus_.connect(portalService, portalPath, shortcutsInterface, QStringLiteral("ShortcutsChanged"), this,
                 SLOT(onShortcutsChanged(QDBusMessage)));
    // Every session's Closed: the path is the session's handle.
    bus_.connect(portalService, QString(), sessionInterface, QStringLiteral("Closed"), this, SLOT(onSessionClosed(QDBusMessage)));
}

// Pending requests are children of this object and go with it, so their callbacks are not run.
DBusGlobalShortcutsPortal::~DBusGlobalShortcutsPortal() = default;

void DBusGlobalShortcutsPortal::listen(Events events)
{
    // Replaces all three handlers at once; one left empty switches its signal off, as the slots
    // test each before calling it.
    events_ = std::move(events);
}

// The counter is shared by both kinds of token. On a fresh object createSession() takes
// "wordwarden_session_1_" and a random number for the session, then request() takes
// "wordwarden_request_2_" and another. Only letters, digits and underscores are used, as the token
// becomes part of an object path.
QString DBusGlobalShortcutsPortal::token(const QString &kind)
{
    // Unique in this process and not guessable by others, as the portal asks.
    return QStringLiteral("wordwarden_%1_%2_%3").arg(kind).arg(++tokens_).arg(QRandomGenerator::global()->generate());
}

void DBusGlobalShortcutsPortal::queryVersion(std::function<void(std::optional<unsigned>)> done)
{
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << shortcutsInterface << QStringLiteral("version");
    auto *watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [done = std::move(done)](QDBusPendingCallWatcher *watcher) {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        if (reply.isError()) {
            done(std::nullopt);
            return;
        }
        bool ok = false;
        const unsigned version = reply.value().variant().toUInt(&ok);
        // An error reply, a value that is no number and version 0 all count as no portal.
        done(ok && version > 0 ? std::optional(version) : std::nullopt);
    });
}

void DBusGlobalShortcutsPortal::request(const QString &method, QVariantList arguments,
                                        std::function<void(PortalResponse, QVariantMap)> done)
{
    const QString handleToken = token(QStringLiteral("request"));
    // The last argument must be the options map: it is taken out, given the token and put back, so
    // callers have to pass at least that one.
    QVariantMap options = arguments.takeLast().toMap();
    options.insert(QStringLiteral("handle_token"), handleToken);
    arguments.append(options);
    auto *pending = new Request(bus_, requestPath(bus_, handleToken), responseWait_, std::move(done), this);
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface, method);
    call.setArguments(arguments);
    // The watcher belongs to the request, so once a Response has finished and deleted it, a late
    // method reply finds nothing to act on. If the reply comes before the deletion, the emptied
    // callback makes an error harmless.
    auto *watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), pending);
    connect(watcher, &QDBusPendingCallWatcher::finished, pending, [pending](QDBusPendingCallWatcher *watcher) {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isError())
            pending->fail();
        else
            pending->handleIs(reply.value().path());
    });
}

void DBusGlobalShortcutsPortal::createSession(std::function<void(std::optional<QString>)> done)
{
    const QVariantMap options{{QStringLiteral("session_handle_token"), token(QStringLiteral("session"))}};
    request(QStringLiteral("CreateSession"), {options}, [done = std::move(done)](PortalResponse response, const QVariantMap &results) {
        // The handle is a text in the portal's answer, though the portal documents an object path.
        const QVariant handle = results.value(QStringLiteral("session_handle"));
        const QString session = handle.userType() == qMetaTypeId<QDBusObjectPath>()
                                    ? handle.value<QDBusObjectPath>().path()
                                    : handle.toString();
        // A success that carries no handle is reported as no session.
        done(response == PortalResponse::success && !session.isEmpty() ? std::optional(session) : std::nullopt);
    });
}

void DBusGlobalShortcutsPortal::bindShortcuts(const QString &session, const QList<PortalShortcut> &shortcuts,
                                              std::function<void(PortalResponse, QList<BoundShortcut>)> done)
{
    // The options go last because request() adds the handle token there. The callback runs however
    // the request ends, with an empty list when the results hold no shortcuts.
    request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(session)), QVariant::fromValue(shortcutEntries(shortcuts)), QString(), QVariantMap{}},
            [done = std::move(done)](PortalResponse response, const QVariantMap &results) {
                done(response, readShortcuts(results.value(QStringLiteral("shortcuts"))));
            });
}

void DBusGlobalShortcutsPortal::configureShortcuts(const QString &session)
{
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface, QStringLiteral("ConfigureShortcuts"));
    call << QVariant::fromValue(QDBusObjectPath(session)) << QString() << QVariantMap{};
    // Sent without waiting, so a refusal goes unnoticed here; changed triggers come back through
    // ShortcutsChanged.
    bus_.send(call);
}

void DBusGlobalShortcutsPortal::closeSession(const QString &session)
{
    // The session's handle is itself the object path that Close is called on.
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, session, sessionInterface, QStringLiteral("Close"));
    bus_.send(call);
}

void DBusGlobalShortcutsPortal::onActivated(const QDBusMessage &message)
{
    const QVariantList arguments = message.arguments();
    // A signal with too few arguments is dropped; those after the first two are ignored.
    if (arguments.size() < 2 || !events_.activated)
        return;
    events_.activated(arguments.at(0).value<QDBusObjectPath>().path(), arguments.at(1).toString());
}

void DBusGlobalShortcutsPortal::onShortcutsChanged(const QDBusMessage &message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 2 || !events_.changed)
        return;
    events_.changed(arguments.at(0).value<QDBusObjectPath>().path(), readShortcuts(arguments.at(1)));
}

void DBusGlobalShortcutsPortal::onSessionClosed(const QDBusMessage &message)
{
    if (events_.closed)
        events_.closed(message.path());
}

} // namespace ww

#include "DBusGlobalShortcutsPortal.moc"
