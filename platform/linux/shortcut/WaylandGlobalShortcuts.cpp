#include "platform/linux/shortcut/WaylandGlobalShortcuts.h"

#include "platform/linux/shortcut/ShortcutTriggers.h"

namespace ww {

WaylandGlobalShortcuts::WaylandGlobalShortcuts(QSettings &settings, std::unique_ptr<GlobalShortcutsPortal> portal, QObject *parent)
    : QObject(parent), grab_(settings), portal_(std::move(portal))
{
}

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
    PortalShortcutSession *&session = sessions_[name.name];
    if (!session) {
        session = new PortalShortcutSession(*portal_, name.name, description(name), this);
        connect(session, &PortalShortcutSession::activated, this, [this, name] { grab_.press(name); });
        connect(session, &PortalShortcutSession::changed, this, &WaylandGlobalShortcuts::portalChanged);
    }
    if (const std::optional<Shortcut> stored = shortcut(name))
        session->start(portalTrigger(*stored));
    return isRegistered(name);
}

void WaylandGlobalShortcuts::unregisterShortcut(const ShortcutName &name)
{
    grab_.unregisterShortcut(name);
    delete sessions_.take(name.name);
}

bool WaylandGlobalShortcuts::isRegistered(const ShortcutName &name) const
{
    if (const PortalShortcutSession *session = portalSession(name)) {
        switch (session->state()) {
        case PortalShortcutSession::State::asking:
        case PortalShortcutSession::State::bound:
            return true;
        case PortalShortcutSession::State::idle:
        case PortalShortcutSession::State::unavailable:
        case PortalShortcutSession::State::refused:
        case PortalShortcutSession::State::failed:
        case PortalShortcutSession::State::closed:
            break;
        }
    }
    return grab_.isRegistered(name);
}

std::unique_ptr<GlobalShortcuts::Subscription> WaylandGlobalShortcuts::onKeyDown(const ShortcutName &name, std::function<void()> onPress)
{
    registerShortcut(name);
    return grab_.onKeyDown(name, std::move(onPress));
}

void WaylandGlobalShortcuts::setShortcut(const ShortcutName &name, std::optional<Shortcut> shortcut)
{
    grab_.setShortcut(name, shortcut);
}

PortalShortcutSession *WaylandGlobalShortcuts::portalSession(const ShortcutName &name) const
{
    return sessions_.value(name.name);
}

void WaylandGlobalShortcuts::changeThroughPortal(const ShortcutName &name)
{
    PortalShortcutSession *session = portalSession(name);
    const std::optional<Shortcut> stored = shortcut(name);
    if (session)
        session->configure(stored ? portalTrigger(*stored) : std::nullopt);
}

} // namespace ww
