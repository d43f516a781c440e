#include "platform/linux/shortcut/X11GlobalShortcuts.h"

#include "platform/linux/shortcut/ShortcutDisplayText.h"
#include "platform/linux/shortcut/ShortcutStorage.h"
#include "platform/linux/x11/VirtualKeyCodes.h"
#include "platform/linux/x11/X11Connection.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaObject>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace ww {

namespace {

Q_LOGGING_CATEGORY(shortcutLog, "wordwarden.shortcut")

// XKB's event kinds (its header does not compile as C++).
constexpr std::uint8_t xkbNewKeyboardNotify = 0;
constexpr std::uint8_t xkbMapNotify = 1;

// Modifiers that choose the shortcut; CapsLock and NumLock are grabbed in every state instead.
std::uint16_t choosingModifiers(const KeyGrab &grab)
{
    std::uint16_t locks = 0;
    for (const std::uint16_t variant : grab.lockVariants)
        locks |= variant;
    return static_cast<std::uint16_t>(0xff & ~locks);
}

} // namespace

X11GlobalShortcuts::X11GlobalShortcuts(QSettings &settings, QObject *parent) : GlobalShortcuts(parent), settings_(settings)
{
    xcb_connection_t *connection = x11::connection();
    if (!connection)
        return;
    const char xkb[] = "XKEYBOARD";
    const std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> extension(
        xcb_query_extension_reply(connection, xcb_query_extension(connection, sizeof xkb - 1, xkb), nullptr), &std::free);
    if (extension && extension->present)
        xkbFirstEvent_ = extension->first_event;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11GlobalShortcuts::~X11GlobalShortcuts()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
    for (Registration &registration : enabled_)
        unregisterShortcut(registration);
}

std::optional<Shortcut> X11GlobalShortcuts::shortcut(const ShortcutName &name) const
{
    return readShortcut(settings_, name);
}

void X11GlobalShortcuts::setShortcut(const ShortcutName &name, std::optional<Shortcut> shortcut)
{
    writeShortcut(settings_, name, shortcut);
    if (auto registration = enabled_.find(name.name); registration != enabled_.end()) {
        unregisterShortcut(*registration);
        registerShortcut(*registration);
    }
}

QString X11GlobalShortcuts::displayText(const Shortcut &shortcut) const
{
    return shortcutDisplayText(shortcut);
}

bool X11GlobalShortcuts::isRegistered(const ShortcutName &name) const
{
    const auto registration = enabled_.constFind(name.name);
    return registration != enabled_.cend() && registration->grab && registration->shortcut == shortcut(name);
}

void X11GlobalShortcuts::enable(const QList<ShortcutName> &names)
{
    for (const ShortcutName &name : names) {
        auto registration = enabled_.find(name.name);
        if (registration == enabled_.end())
            registration = enabled_.insert(name.name, Registration{name, {}, {}, false, 0});
        if (!isRegistered(name)) {
            unregisterShortcut(*registration);
            registerShortcut(*registration);
        }
    }
}

void X11GlobalShortcuts::setPaused(bool paused)
{
    if (paused == paused_)
        return;
    paused_ = paused;
    for (Registration &registration : enabled_) {
        unregisterShortcut(registration);
        if (!paused_)
            registerShortcut(registration);
    }
}

void X11GlobalShortcuts::registerShortcut(Registration &registration)
{
    registration.shortcut = shortcut(registration.name);
    registration.held = false;
    if (paused_ || !registration.shortcut || !x11::connection())
        return;
    const std::optional<unsigned> keyCode = x11::xKeyCodeForVirtualKey(registration.shortcut->carbonKeyCode);
    if (!keyCode || *keyCode > 255)
        return;
    registration.grab = grabKey(static_cast<std::uint8_t>(*keyCode), xModifiersForCarbon(registration.shortcut->carbonModifiers));
    if (!registration.grab)
        qCWarning(shortcutLog) << "the shortcut" << registration.name.name << "is held by another program";
}

void X11GlobalShortcuts::unregisterShortcut(Registration &registration)
{
    if (registration.grab)
        ungrabKey(*registration.grab);
    registration.grab.reset();
    registration.held = false;
}

void X11GlobalShortcuts::registerAllAgain()
{
    regrabQueued_ = false;
    // Every key from another device announces a new keyboard: keep grabs (and a held key) that
    // the change does not touch.
    const std::vector<std::uint16_t> variants = lockVariants();
    for (Registration &registration : enabled_) {
        if (registration.grab && registration.grab->lockVariants == variants && registration.shortcut == shortcut(registration.name))
            continue;
        unregisterShortcut(registration);
        registerShortcut(registration);
    }
}

bool X11GlobalShortcuts::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const std::uint8_t type = event->response_type & ~0x80;
    if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
        const auto *key = static_cast<const xcb_key_press_event_t *>(message);
        if (key->event != x11::rootWindow())
            return false;
        return handleKey(type == XCB_KEY_PRESS, key->detail, key->state, key->time);
    }
    const bool keymapChanged =
        type == XCB_MAPPING_NOTIFY
        || (xkbFirstEvent_ != 0 && type == xkbFirstEvent_
            && (event->pad0 == xkbNewKeyboardNotify || event->pad0 == xkbMapNotify));
    if (keymapChanged && !regrabQueued_) {
        // After Qt has read the new keymap too; several notifications come at once.
        regrabQueued_ = true;
        QMetaObject::invokeMethod(this, &X11GlobalShortcuts::registerAllAgain, Qt::QueuedConnection);
    }
    return false;
}

bool X11GlobalShortcuts::handleKey(bool press, std::uint8_t keyCode, std::uint16_t state, std::uint32_t time)
{
    for (Registration &registration : enabled_) {
        if (!registration.grab || registration.grab->keyCode != keyCode)
            continue;
        if (!press) {
            if (!registration.held)
                continue;
            registration.held = false;
            registration.lastReleaseTime = time;
            return true;
        }
        if ((state & choosingModifiers(*registration.grab)) != registration.grab->modifiers)
            continue;
        // Auto-repeat: either presses without releases, or a release and a press with one timestamp.
        const bool repeat = registration.held || (registration.lastReleaseTime != 0 && time == registration.lastReleaseTime);
        registration.held = true;
        if (!repeat) {
            const QString name = registration.name.name;
            QMetaObject::invokeMethod(this, [this, name] { emit keyDown(name); }, Qt::QueuedConnection);
        }
        return true;
    }
    return false;
}

} // namespace ww
