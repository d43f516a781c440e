/*
 * Keeps one shortcut bound through a portal session and reports each change of state or trigger.
 * An attempt runs from rebind() through the version query, createSession() and bind() to bound(),
 * each step started by the answer to the one before. Every attempt has a number that its callbacks
 * carry along, so an answer to an attempt since replaced is recognised and not applied. The portal
 * is held by reference and used in the destructor, so it must outlive this object.
 */
#include "platform/linux/portal/PortalShortcutSession.h"

#include <QPointer>

namespace ww {

PortalShortcutSession::PortalShortcutSession(GlobalShortcutsPortal &portal, QString id, QString description, QObject *parent)
    : QObject(parent), portal_(portal), id_(std::move(id)), description_(std::move(description))
{
    // The handlers live in the portal, so they hold a guarded pointer that turns null when this
    // object is gone.
    QPointer<PortalShortcutSession> self(this);
    portal_.listen({
        .activated =
            [self](const QString &session, const QString &id) {
                if (self && self->state_ == State::bound && session == self->session_ && id == self->id_)
                    emit self->activated();
            },
        .closed =
            [self](const QString &session) {
                if (self && !self->session_.isEmpty() && session == self->session_) {
                    // The portal has closed the session already, so the handle is just forgotten.
                    // Raising the attempt number drops a bind answer still on its way.
                    self->session_.clear();
                    ++self->attempt_;
                    self->setState(State::closed);
                }
            },
        .changed =
            [self](const QString &session, const QList<BoundShortcut> &shortcuts) {
                if (!self || self->state_ != State::bound || session != self->session_)
                    return;
                // A list without our id leaves the state and the trigger as they were.
                for (const BoundShortcut &shortcut : shortcuts) {
                    if (shortcut.id == self->id_)
                        self->setState(State::bound, shortcut.triggerDescription);
                }
            },
    });
}

PortalShortcutSession::~PortalShortcutSession()
{
    closeSession();
    portal_.listen({});
}

void PortalShortcutSession::start(std::optional<QString> preferredTrigger)
{
    // Refused and unavailable are left alone, so repeated calls do not ask the user again;
    // rebind() or configure() gets out of them.
    switch (state_) {
    case State::asking:
    case State::bound:
    case State::refused:
    case State::unavailable:
        return;
    case State::idle:
    case State::failed:
    case State::closed:
        break;
    }
    rebind(std::move(preferredTrigger));
}

void PortalShortcutSession::rebind(std::optional<QString> preferredTrigger)
{
    closeSession();
    // If rebind() runs twice before the portal answers, the answers carry 1 and 2 while attempt_
    // is 2: the session of the first is closed on arrival and the second goes on.
    const unsigned attempt = ++attempt_;
    setState(State::asking);
    // The version is asked for until it is known once; later attempts go straight to the session.
    if (version_) {
        createSession(std::move(preferredTrigger));
        return;
    }
    QPointer<PortalShortcutSession> self(this);
    portal_.queryVersion([self, attempt, preferredTrigger](std::optional<unsigned> version) {
        if (!self || attempt != self->attempt_)
            return;
        if (!version) {
            self->setState(State::unavailable);
            return;
        }
        self->version_ = version;
        self->createSession(preferredTrigger);
    });
}

void PortalShortcutSession::configure(std::optional<QString> preferredTrigger)
{
    // The preferred trigger is not used here, as the user chooses in the portal's dialog.
    if (state_ == State::bound && offersConfiguration()) {
        portal_.configureShortcuts(session_);
        return;
    }
    rebind(std::move(preferredTrigger));
}

void PortalShortcutSession::createSession(std::optional<QString> preferredTrigger)
{
    QPointer<PortalShortcutSession> self(this);
    const unsigned attempt = attempt_;
    portal_.createSession([self, attempt, preferredTrigger](std::optional<QString> session) {
        if (!self)
            return;
        if (attempt != self->attempt_) {
            // Replaced meanwhile: the session is of no use.
            if (session)
                self->portal_.closeSession(*session);
            return;
        }
        if (!session) {
            self->setState(State::failed);
            return;
        }
        // Stored before binding, since bind() passes it on and the closed handler compares against
        // it.
        self->session_ = *session;
        self->bind(preferredTrigger);
    });
}

void PortalShortcutSession::bind(std::optional<QString> preferredTrigger)
{
    QPointer<PortalShortcutSession> self(this);
    const unsigned attempt = attempt_;
    portal_.bindShortcuts(session_, {PortalShortcut{id_, description_, std::move(preferredTrigger)}},
                          [self, attempt](PortalResponse response, QList<BoundShortcut> shortcuts) {
                              if (self && attempt == self->attempt_)
                                  self->bound(response, shortcuts);
                          });
}

void PortalShortcutSession::bound(PortalResponse response, const QList<BoundShortcut> &shortcuts)
{
    // Success alone is not enough: the list must hold our id too.
    if (response == PortalResponse::success) {
        for (const BoundShortcut &shortcut : shortcuts) {
            if (shortcut.id == id_) {
                setState(State::bound, shortcut.triggerDescription);
                return;
            }
        }
    }
    // A session without our shortcut is of no use; a new one is needed to ask again. A bind the
    // portal failed or never answered counts as declined too: asked again on every wake, a desktop
    // whose shortcut provider fails would fail again, and the command is the way left.
    closeSession();
    setState(State::refused);
}

void PortalShortcutSession::setState(State state, QString triggerDescription)
{
    // A new trigger in the same state still counts as a change.
    if (state == state_ && triggerDescription == triggerDescription_)
        return;
    state_ = state;
    triggerDescription_ = std::move(triggerDescription);
    emit changed();
}

void PortalShortcutSession::closeSession()
{
    // Touches neither state_ nor attempt_, which are left to the caller. Does nothing without a
    // session, so it can be called at any stage.
    if (session_.isEmpty())
        return;
    portal_.closeSession(session_);
    session_.clear();
}

} // namespace ww
