#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace ww {

// A shortcut as the program asks the portal to bind it: its id, what it does, and the trigger the
// program would like (in the form the portal takes, e.g. "CTRL+SHIFT+bracketright").
struct PortalShortcut {
    QString id;
    QString description;
    std::optional<QString> preferredTrigger;
};

// A shortcut the portal bound, with how the user triggers it in the desktop's own words.
struct BoundShortcut {
    QString id;
    QString triggerDescription;

    friend bool operator==(const BoundShortcut &, const BoundShortcut &) = default;
};

// How a portal request ended (org.freedesktop.portal.Request's Response); a call the portal
// refused outright ends as `ended` too.
enum class PortalResponse { success, cancelled, ended };

// The calls of org.freedesktop.portal.GlobalShortcuts as the program makes them, each answered
// later through its callback on the main thread. Implemented over the session bus and by the
// tests' stand-in.
class GlobalShortcutsPortal {
public:
    struct Events {
        std::function<void(const QString &session, const QString &id)> activated;
        std::function<void(const QString &session)> closed;
        std::function<void(const QString &session, const QList<BoundShortcut> &shortcuts)> changed;
    };

    virtual ~GlobalShortcutsPortal() = default;

    // The interface's version, or nothing when no portal on the bus offers it.
    virtual void queryVersion(std::function<void(std::optional<unsigned> version)> done) = 0;
    // The new session's handle, or nothing when the portal refused one.
    virtual void createSession(std::function<void(std::optional<QString> session)> done) = 0;
    // Once per session: the portal usually asks the user to confirm or choose the triggers.
    virtual void bindShortcuts(const QString &session, const QList<PortalShortcut> &shortcuts,
                               std::function<void(PortalResponse response, QList<BoundShortcut> bound)> done) = 0;
    // Shows the portal's own dialog for the session's shortcuts (version 2 and later).
    virtual void configureShortcuts(const QString &session) = 0;
    virtual void closeSession(const QString &session) = 0;
    // Where the portal's signals go from now on.
    virtual void listen(Events events) = 0;
};

} // namespace ww
