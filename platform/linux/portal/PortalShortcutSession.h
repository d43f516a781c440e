#pragma once

#include "platform/linux/portal/GlobalShortcutsPortal.h"

#include <QObject>
#include <QString>

#include <optional>

namespace ww {

// One shortcut of the program bound through the GlobalShortcuts portal: a session of its own,
// created and bound on start(), heard while the portal keeps it. `portal` must outlive it. Main thread.
class PortalShortcutSession final : public QObject {
    Q_OBJECT

public:
    enum class State {
        idle,        // not started
        asking,      // finding the portal, creating the session or waiting for the user to bind it
        unavailable, // no portal offers global shortcuts here
        bound,       // the portal delivers its activations
        refused,     // the user declined, bound nothing, or the bind failed or went unanswered
        failed,      // the portal gave no session
        closed,      // the portal closed the session
    };

    PortalShortcutSession(GlobalShortcutsPortal &portal, QString id, QString description, QObject *parent = nullptr);
    ~PortalShortcutSession() override;

    // Binds the shortcut unless it is bound or being bound, or the user declined it: declining is
    // not asked again but through rebind().
    void start(std::optional<QString> preferredTrigger);
    // A new session and binding, so the portal asks the user again (a session binds only once).
    void rebind(std::optional<QString> preferredTrigger);
    // The portal's dialog for changing the trigger where the portal has one, else rebind().
    void configure(std::optional<QString> preferredTrigger);

    State state() const { return state_; }
    // How the portal says the shortcut is triggered; empty unless bound.
    const QString &triggerDescription() const { return triggerDescription_; }
    // Whether configure() opens the portal's own dialog rather than binding anew.
    bool offersConfiguration() const { return version_ && *version_ >= 2; }

signals:
    // The shortcut's key went down.
    void activated();
    // state() or triggerDescription() changed.
    void changed();

private:
    void createSession(std::optional<QString> preferredTrigger);
    void bind(std::optional<QString> preferredTrigger);
    void bound(PortalResponse response, const QList<BoundShortcut> &shortcuts);
    void setState(State state, QString triggerDescription = {});
    void closeSession();

    GlobalShortcutsPortal &portal_;
    QString id_;
    QString description_;
    State state_ = State::idle;
    std::optional<unsigned> version_;
    QString session_;
    QString triggerDescription_;
    // Counts the attempts, so an answer to an attempt that was replaced is dropped.
    unsigned attempt_ = 0;
};

} // namespace ww
