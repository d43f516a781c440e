/*
 * Parks the callback of each version, session or bind request until the test supplies the answer,
 * which then runs the callback on the spot. Signals go to the handlers last passed to listen().
 * Session names are passed along as given and not compared with one another.
 */
#pragma once

#include "platform/linux/portal/GlobalShortcutsPortal.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace ww::test {

// The GlobalShortcuts portal in memory. Each call is noted in `calls` and waits until the test
// answers it (answerVersion, answerSession, answerBind); the portal's signals are sent with
// activate(), close() and change().
class FakeGlobalShortcutsPortal final : public GlobalShortcutsPortal {
public:
    void queryVersion(std::function<void(std::optional<unsigned>)> done) override
    {
        calls << QStringLiteral("version");
        versionAnswer = std::move(done);
    }
    void createSession(std::function<void(std::optional<QString>)> done) override
    {
        calls << QStringLiteral("createSession");
        sessionAnswer = std::move(done);
    }
    void bindShortcuts(const QString &session, const QList<PortalShortcut> &shortcuts,
                       std::function<void(PortalResponse, QList<BoundShortcut>)> done) override
    {
        // The session becomes part of the note, so binding for session "s1" adds "bind s1" to
        // `calls`.
        calls << QStringLiteral("bind %1").arg(session);
        lastBind = shortcuts;
        bindAnswer = std::move(done);
    }
    void configureShortcuts(const QString &session) override { calls << QStringLiteral("configure %1").arg(session); }
    // Only noted: the closed signal is sent when the test calls close().
    void closeSession(const QString &session) override { calls << QStringLiteral("close %1").arg(session); }
    void listen(Events listening) override { events = std::move(listening); }

    // In all three answer functions the slot is emptied before the callback runs, so a callback
    // that asks again at once does not lose its new request. A request must be waiting: calling an
    // empty std::function throws std::bad_function_call.
    void answerVersion(std::optional<unsigned> version) { std::exchange(versionAnswer, nullptr)(version); }
    void answerSession(std::optional<QString> session) { std::exchange(sessionAnswer, nullptr)(std::move(session)); }
    void answerBind(PortalResponse response, QList<BoundShortcut> bound) { std::exchange(bindAnswer, nullptr)(response, std::move(bound)); }
    void activate(const QString &session, const QString &id) { events.activated(session, id); }
    void close(const QString &session) { events.closed(session); }
    void change(const QString &session, QList<BoundShortcut> shortcuts) { events.changed(session, shortcuts); }

    QStringList calls;
    QList<PortalShortcut> lastBind;
    // There is one slot for each kind of request, so asking twice before an answer replaces the
    // first callback, which then never runs.
    std::function<void(std::optional<unsigned>)> versionAnswer;
    std::function<void(std::optional<QString>)> sessionAnswer;
    std::function<void(PortalResponse, QList<BoundShortcut>)> bindAnswer;
    Events events;
};

} // namespace ww::test
