/*
 * Runs two routes to the same shortcut side by side: the X11 grab in grab_ and, for names that
 * allow it, a portal session. A session's activation is fed into grab_.press, so key-down
 * listeners are kept in grab_ alone whichever route fired. The stored shortcut is also read and
 * written through grab_; a session receives it just as a trigger text when started or configured.
 * Session changes leave through portalChanged, which onPortalChange subscribes to.
 */
#include "platform/linux/shortcut/WaylandGlobalShortcuts.h"

#include "platform/linux/shortcut/ShortcutTriggers.h"

namespace ww {

WaylandGlobalShortcuts::WaylandGlobalShortcuts(QSettings &settings, std::unique_ptr<GlobalShortcutsPortal> portal, QObject *parent)
    : QObject(parent), grab_(settings), portal_(std::move(portal))
{
}

// Left to the QObject base, the child sessions would be deleted after portal_, which they were
// constructed with. Emptying the hash first means a lookup during the deletion finds no
// half-destroyed session.
WaylandGlobalShortcuts::~WaylandGlobalShortcuts()
{
    // The sessions close themselves through the portal, so they go first.
    qDeleteAll(std::exchange(sessions_, {}));
}

QString WaylandGlobalShortcuts::description(const ShortcutName &name)
{
    // The portal shows it beside the trigger; the desktop's language is not the program's to pick.
    return name == correctSelectionShortcut() ? QStringLiteral("Correct the selected text") : name.name;
}

bool WaylandGlobalShortcuts::registerShortcut(const ShortcutName &name)
{
    grab_.registerShortcut(name);
    // Such a name never gets a session, so its portalBinding stays none and the grab alone
    // decides.
    if (!name.throughPortal)
        return isRegistered(name);
    PortalShortcutSession *&session = sessions_[name.name];
    // One session per name: connecting again on a repeated registration would turn one activation
    // into two presses. The reference writes the new pointer straight into the hash.
    if (!session) {
        session = new PortalShortcutSession(*portal_, name.name, description(name), this);
        connect(session, &PortalShortcutSession::activated, this, [this, name] { grab_.press(name); });
        connect(session, &PortalShortcutSession::changed, this, &WaylandGlobalShortcuts::portalChanged);
    }
    // With no shortcut stored the session exists but is not started; changeThroughPortal can still
    // configure it.
    if (const std::optional<Shortcut> stored = shortcut(name))
        session->start(portalTrigger(*stored));
    return isRegistered(name);
}

void WaylandGlobalShortcuts::unregisterShortcut(const ShortcutName &name)
{
    grab_.unregisterShortcut(name);
    // An unknown name gives a null pointer, which delete ignores. The entry leaves the hash before
    // its session is destroyed.
    delete sessions_.take(name.name);
}

bool WaylandGlobalShortcuts::isRegistered(const ShortcutName &name) const
{
    const PortalBinding binding = portalBinding(name);
    return binding == PortalBinding::asking || binding == PortalBinding::bound || grab_.isRegistered(name);
}

PortalBinding WaylandGlobalShortcuts::portalBinding(const ShortcutName &name) const
{
    const PortalShortcutSession *session = portalSession(name);
    // A name without a session is treated as idle and so reports none.
    switch (session ? session->state() : PortalShortcutSession::State::idle) {
    case PortalShortcutSession::State::idle:
        return PortalBinding::none;
    case PortalShortcutSession::State::unavailable:
        return PortalBinding::unavailable;
    case PortalShortcutSession::State::asking:
        return PortalBinding::asking;
    case PortalShortcutSession::State::bound:
        return PortalBinding::bound;
    case PortalShortcutSession::State::refused:
    case PortalShortcutSession::State::failed:
    case PortalShortcutSession::State::closed:
        return PortalBinding::declined;
    }
    // The switch has no default case, so compilers can warn when a new state lacks one.
    return PortalBinding::none;
}

QString WaylandGlobalShortcuts::portalTriggerDescription(const ShortcutName &name) const
{
    const PortalShortcutSession *session = portalSession(name);
    return session ? session->triggerDescription() : QString();
}

namespace {

class PortalChangeSubscription final : public GlobalShortcuts::Subscription {
public:
    explicit PortalChangeSubscription(QMetaObject::Connection connection) : connection_(connection) {}
    // The subscription's lifetime is the connection's: destroying it stops the callbacks. If the
    // sender is already gone, disconnecting does nothing.
    ~PortalChangeSubscription() override { QObject::disconnect(connection_); }

private:
    QMetaObject::Connection connection_;
};

} // namespace

std::unique_ptr<GlobalShortcuts::Subscription> WaylandGlobalShortcuts::onPortalChange(std::function<void()> onChange)
{
    return std::make_unique<PortalChangeSubscription>(connect(this, &WaylandGlobalShortcuts::portalChanged, this, std::move(onChange)));
}

std::unique_ptr<GlobalShortcuts::Subscription> WaylandGlobalShortcuts::onKeyDown(const ShortcutName &name, std::function<void()> onPress)
{
    // Subscribing is enough to register the name. Dropping the subscription later does not
    // unregister it.
    registerShortcut(name);
    return grab_.onKeyDown(name, std::move(onPress));
}

void WaylandGlobalShortcuts::setShortcut(const ShortcutName &name, std::optional<Shortcut> shortcut)
{
    // Changes the stored shortcut and the grab; the session learns of it through
    // changeThroughPortal.
    grab_.setShortcut(name, shortcut);
}

PortalShortcutSession *WaylandGlobalShortcuts::portalSession(const ShortcutName &name) const
{
    // Unlike operator[], value() inserts nothing and gives null for an unknown name.
    return sessions_.value(name.name);
}

void WaylandGlobalShortcuts::changeThroughPortal(const ShortcutName &name)
{
    PortalShortcutSession *session = portalSession(name);
    const std::optional<Shortcut> stored = shortcut(name);
    // A missing shortcut and a key without a trigger name both reach the session as nullopt.
    if (session)
        session->configure(stored ? portalTrigger(*stored) : std::nullopt);
}

} // namespace ww
