#include "platform/linux/x11/XTestKeyEventPoster.h"

#include "core/async/Sleep.h"
#include "platform/linux/session/DisplaySession.h"
#include "platform/linux/x11/FrontmostWindow.h"
#include "platform/linux/x11/X11Connection.h"

#include <QDeadlineTimer>
#include <QLoggingCategory>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <array>
#include <chrono>
#include <vector>

namespace ww {

namespace {

Q_LOGGING_CATEGORY(keysLog, "wordwarden.keys")

constexpr std::chrono::milliseconds releaseWait{1000};
constexpr std::chrono::milliseconds releasePoll{10};

// Return and keypad Enter: a layout that claims to type the character there is never believed.
bool isReserved(unsigned keyCode)
{
    constexpr unsigned returnKey = 36;
    constexpr unsigned keypadEnter = 104;
    return keyCode == returnKey || keyCode == keypadEnter;
}

std::vector<unsigned> heldKeys(Display *display)
{
    std::array<char, 32> keys{};
    XQueryKeymap(display, keys.data());
    std::vector<unsigned> held;
    for (unsigned code = 0; code < 256; ++code) {
        if (keys[code / 8] & (1 << (code % 8)))
            held.push_back(code);
    }
    return held;
}

bool hasXTest(Display *display)
{
    int event = 0, error = 0, major = 0, minor = 0;
    return XTestQueryExtension(display, &event, &error, &major, &minor);
}

} // namespace

XTestKeyEventPoster::XTestKeyEventPoster(const KeyCodeResolver &resolver) : resolver_(resolver) {}

unsigned XTestKeyEventPoster::keyCodeFor(QChar character, quint16 fallbackKeyCode) const
{
    const std::optional<quint16> resolved = resolver_.keyCode(character);
    return resolved && !isReserved(*resolved) ? *resolved : fallbackKeyCode;
}

QCoro::Task<bool> XTestKeyEventPoster::postCommand(QChar character, quint16 fallbackKeyCode)
{
    Display *display = x11::display();
    if (!display || !hasXTest(display)) {
        qCWarning(keysLog) << "no X server with the XTest extension: no key events can be posted";
        co_return false;
    }

    const std::optional<x11::WindowOwner> target = x11::frontmostWindow();
    // With no X window active in a Wayland session a native Wayland window is: keys are never posted to it.
    if (!target && currentDisplaySession() == DisplaySession::wayland) {
        qCWarning(keysLog) << "no XWayland window is active: no key events are posted";
        co_return false;
    }
    const unsigned key = keyCodeFor(character, fallbackKeyCode);
    const unsigned control = XKeysymToKeycode(display, XK_Control_L);
    if (key == 0 || control == 0) {
        qCWarning(keysLog) << "the keymap has no key for the shortcut's keys";
        co_return false;
    }

    for (const QDeadlineTimer deadline(releaseWait); !heldKeys(display).empty() && !deadline.hasExpired();)
        co_await sleepFor(releasePoll);
    display = x11::display();
    if (!display)
        co_return false;
    // The keys go to whichever window is active now: never to one that took the focus meanwhile.
    const std::optional<x11::WindowOwner> active = x11::frontmostWindow();
    if ((active ? active->window : 0) != (target ? target->window : 0)) {
        qCWarning(keysLog) << "another window became active while keys were held: nothing posted";
        co_return false;
    }
    for (const unsigned held : heldKeys(display))
        XTestFakeKeyEvent(display, held, False, CurrentTime);

    XTestFakeKeyEvent(display, control, True, CurrentTime);
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XTestFakeKeyEvent(display, control, False, CurrentTime);
    XFlush(display);
    co_return true;
}

} // namespace ww
