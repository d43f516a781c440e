/*
 * Grabs the stored shortcuts from the X server and turns matching key events into listener calls.
 * registrations_ holds one entry per name; a new shortcut, the end of a pause or a keymap change
 * releases the old grab with ungrab before grab takes the next. Key events enter at
 * nativeEventFilter, are matched in handleKey and queue a call of pressed on the event loop.
 * Listeners are held weakly and live as long as the Handle their subscriber keeps.
 */
#include "platform/linux/shortcut/X11GlobalShortcuts.h"

#include "platform/linux/shortcut/ShortcutDisplayText.h"
#include "platform/linux/shortcut/ShortcutStorage.h"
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
    // With lock variants 0, 0x02, 0x10 and 0x12, locks is 0x12 and the result 0xed. The 0xff also
    // removes the pointer button and keyboard group bits that an event's state carries above the
    // modifiers.
    std::uint16_t locks = 0;
    for (const std::uint16_t variant : grab.lockVariants)
        locks |= variant;
    return static_cast<std::uint16_t>(0xff & ~locks);
}

} // namespace

X11GlobalShortcuts::X11GlobalShortcuts(QSettings &settings, QObject *parent) : QObject(parent), settings_(settings)
{
    xcb_connection_t *connection = x11::connection();
    // Without a connection no event filter is installed, and grab returns early for the same
    // reason.
    if (!connection)
        return;
    const char xkb[] = "XKEYBOARD";
    // xcb hands over replies allocated with malloc, hence free as the deleter. The name's length
    // excludes the terminating null.
    const std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> extension(
        xcb_query_extension_reply(connection, xcb_query_extension(connection, sizeof xkb - 1, xkb), nullptr), &std::free);
    // Otherwise xkbFirstEvent_ stays 0, which nativeEventFilter takes as no XKB events.
    if (extension && extension->present)
        xkbFirstEvent_ = extension->first_event;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11GlobalShortcuts::~X11GlobalShortcuts()
{
    // The application object may already be gone, in which case there is no filter to remove.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
    for (Registration &registration : registrations_)
        ungrab(registration);
}

// Holds the strong reference to a listener, while listeners_ has weak ones; destroying the handle
// is what unsubscribes. It keeps no pointer to the X11GlobalShortcuts, so it may outlive it.
class X11GlobalShortcuts::Handle final : public Subscription {
public:
    explicit Handle(std::shared_ptr<Listener> listener) : listener_(std::move(listener)) {}

private:
    std::shared_ptr<Listener> listener_;
};

bool X11GlobalShortcuts::registerShortcut(const ShortcutName &name)
{
    auto registration = registrations_.find(name.name);
    if (registration == registrations_.end())
        registration = registrations_.insert(name.name, Registration{name, {}, {}, false, false, 0});
    // A name whose grab still matches the stored shortcut is left alone; a failed or outdated grab
    // is tried again. During a pause grab takes nothing, so a name first registered then gives
    // false until setPaused(false) grabs it.
    if (!isRegistered(name)) {
        ungrab(*registration);
        grab(*registration);
    }
    return isRegistered(name);
}

void X11GlobalShortcuts::unregisterShortcut(const ShortcutName &name)
{
    if (auto registration = registrations_.find(name.name); registration != registrations_.end()) {
        ungrab(*registration);
        registrations_.erase(registration);
    }
}

bool X11GlobalShortcuts::isRegistered(const ShortcutName &name) const
{
    const auto registration = registrations_.constFind(name.name);
    // The shortcut is read from the settings anew, so a grab of an older shortcut does not count.
    return registration != registrations_.cend() && (registration->grab || registration->grabbedWhenPaused) &&
           registration->shortcut == shortcut(name);
}

std::unique_ptr<GlobalShortcuts::Subscription> X11GlobalShortcuts::onKeyDown(const ShortcutName &name, std::function<void()> onPress)
{
    registerShortcut(name);
    auto listener = std::make_shared<Listener>(Listener{name.name, std::move(onPress)});
    listeners_.push_back(listener);
    return std::make_unique<Handle>(std::move(listener));
}

void X11GlobalShortcuts::pressed(const QString &name)
{
    // Dropped listeners are swept here, on the next press, not when their handle goes.
    std::erase_if(listeners_, [](const std::weak_ptr<Listener> &listener) { return listener.expired(); });
    const auto current = listeners_; // a listener may subscribe or drop others while it runs
    for (const std::weak_ptr<Listener> &weak : current) {
        // Locking keeps the listener alive through its own callback, even if that drops its
        // handle. One dropped by an earlier callback fails to lock and is skipped.
        if (const std::shared_ptr<Listener> listener = weak.lock(); listener && listener->name == name)
            listener->onPress();
    }
}

std::optional<Shortcut> X11GlobalShortcuts::shortcut(const ShortcutName &name) const
{
    return readShortcut(settings_, name);
}

void X11GlobalShortcuts::setShortcut(const ShortcutName &name, std::optional<Shortcut> shortcut)
{
    // Written first, because grab reads the shortcut back from the settings. If the key has no
    // stored form, the old shortcut is grabbed again.
    writeShortcut(settings_, name, shortcut);
    if (auto registration = registrations_.find(name.name); registration != registrations_.end()) {
        ungrab(*registration);
        grab(*registration);
    }
}

QString X11GlobalShortcuts::displayText(const Shortcut &shortcut) const
{
    return shortcutDisplayText(shortcut);
}

bool X11GlobalShortcuts::canStore(const Shortcut &shortcut) const
{
    return hasStoredForm(shortcut);
}

void X11GlobalShortcuts::setPaused(bool paused)
{
    // A second setPaused(true) must not run the loop: the grabs are already released, and
    // grabbedWhenPaused would be overwritten with false.
    if (paused == paused_)
        return;
    paused_ = paused;
    for (Registration &registration : registrations_) {
        // Recorded before ungrab clears the grab. When the pause ends this becomes false, and the
        // new grab decides.
        registration.grabbedWhenPaused = paused_ && registration.grab;
        ungrab(registration);
        if (!paused_)
            grab(registration);
    }
}

void X11GlobalShortcuts::grab(Registration &registration)
{
    // Remembered even if no grab follows, for comparison with the settings later.
    registration.shortcut = shortcut(registration.name);
    registration.held = false;
    if (paused_ || !registration.shortcut || !x11::connection())
        return;
    const std::uint32_t keyCode = registration.shortcut->keyCode;
    // Core X key codes have 8 bits; without this test the cast would turn 264 into 8 and grab
    // another key.
    if (keyCode > 255)
        return;
    registration.grab = grabKey(static_cast<std::uint8_t>(keyCode), xModifiers(registration.shortcut->modifiers));
    if (!registration.grab)
        qCWarning(shortcutLog) << "the shortcut" << registration.name.name << "is held by another program";
}

void X11GlobalShortcuts::ungrab(Registration &registration)
{
    if (registration.grab)
        ungrabKey(*registration.grab);
    registration.grab.reset();
    // Once ungrabbed, the key's release may never arrive, and a leftover held would make the next
    // press look like auto-repeat. The recorded shortcut stays, since isRegistered needs it during
    // a pause.
    registration.held = false;
}

void X11GlobalShortcuts::grabAllAgain()
{
    // Cleared first, so that a keymap change from here on queues another run.
    regrabQueued_ = false;
    // Every key from another device announces a new keyboard: keep grabs (and a held key) that
    // the change does not touch.
    const std::vector<std::uint16_t> variants = lockVariants();
    for (Registration &registration : registrations_) {
        // An entry without a grab fails the first condition, so a combination another client held
        // earlier is tried again.
        if (registration.grab && registration.grab->lockVariants == variants && registration.shortcut == shortcut(registration.name))
            continue;
        ungrab(registration);
        grab(registration);
    }
}

bool X11GlobalShortcuts::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks events sent with SendEvent; clearing it leaves the plain event type.
    const std::uint8_t type = event->response_type & ~0x80;
    if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
        const auto *key = static_cast<const xcb_key_press_event_t *>(message);
        // The grabs are on the root window, so key events for other windows go on to Qt.
        if (key->event != x11::rootWindow())
            return false;
        return handleKey(type == XCB_KEY_PRESS, key->detail, key->state, key->time);
    }
    // XKB's events share one type number and carry their kind in the second byte, which the
    // generic event names pad0.
    const bool keymapChanged =
        type == XCB_MAPPING_NOTIFY
        || (xkbFirstEvent_ != 0 && type == xkbFirstEvent_
            && (event->pad0 == xkbNewKeyboardNotify || event->pad0 == xkbMapNotify));
    if (keymapChanged && !regrabQueued_) {
        // After Qt has read the new keymap too; several notifications come at once.
        regrabQueued_ = true;
        QMetaObject::invokeMethod(this, &X11GlobalShortcuts::grabAllAgain, Qt::QueuedConnection);
    }
    // Keymap events are only observed; Qt still has to process them.
    return false;
}

bool X11GlobalShortcuts::handleKey(bool press, std::uint8_t keyCode, std::uint16_t state, std::uint32_t time)
{
    for (Registration &registration : registrations_) {
        if (!registration.grab || registration.grab->keyCode != keyCode)
            continue;
        if (!press) {
            // A release is matched by key code alone, because the modifiers may be let go first.
            // If this entry is not held, another one on the same key may be.
            if (!registration.held)
                continue;
            registration.held = false;
            registration.lastReleaseTime = time;
            return true;
        }
        // With Ctrl and Shift (0x05) grabbed and CapsLock on, a state of 0x07 masked with 0xed
        // gives 0x05 and matches.
        if ((state & choosingModifiers(*registration.grab)) != registration.grab->modifiers)
            continue;
        // Auto-repeat: either presses without releases, or a release and a press with one timestamp.
        const bool repeat = registration.held || (registration.lastReleaseTime != 0 && time == registration.lastReleaseTime);
        // Set for repeats too, as the release just before one has cleared it. After a release at
        // 5000, a press at 5000 is a repeat and one at 5031 a new press.
        registration.held = true;
        if (!repeat) {
            // Copied, because the registration may be erased before the queued call runs.
            const QString name = registration.name.name;
            // Outside the X event's handling: a listener may do anything, even ungrab.
            QMetaObject::invokeMethod(this, [this, name] { pressed(name); }, Qt::QueuedConnection);
        }
        // Repeats are consumed as well, so Qt does not see them.
        return true;
    }
    return false;
}

} // namespace ww
