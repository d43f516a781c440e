/*
 * Drives the global shortcut portal's conversation by hand through a fake that records requests
 * and delivers answers when a test says so. A bind goes through version, session and bind answers
 * in that order, and the tests stop, refuse, close or delay it at different steps to check the
 * resulting state and the requests made. The first fixture tests a single portal session; the
 * second tests the Wayland package on top of it, which turns the session's state into registration
 * results, listener calls and binding values. Nothing is answered by itself, so a test that skips
 * an answer leaves the attempt waiting.
 */
#include "platform/linux/portal/PortalShortcutSession.h"
#include "platform/linux/shortcut/WaylandGlobalShortcuts.h"
#include "tests/support/fakes/FakeGlobalShortcutsPortal.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace ww;
using ww::test::FakeGlobalShortcutsPortal;
using testing::ElementsAre;
using State = PortalShortcutSession::State;

namespace {

// The handle the fake portal gives out. The session under test must use it in its bind and close
// requests and compare it with the handle of incoming activations.
const QString session = QStringLiteral("/org/freedesktop/portal/desktop/session/1_1/s");

// The portal is declared before the subject because it is passed to the subject's constructor, and
// members are built in order of declaration and destroyed in reverse.
class PortalShortcutSessionTest : public testing::Test {
protected:
    // Started, the portal found, the session created: the bind waits for its answer.
    void startToBind(std::optional<unsigned> version = 1)
    {
        subject.start(QStringLiteral("CTRL+SHIFT+bracketright"));
        portal.answerVersion(version);
        portal.answerSession(session);
    }
    // The trigger is the portal's own wording and need not equal the one asked for.
    void bindAs(const QString &trigger) { portal.answerBind(PortalResponse::success, {{QStringLiteral("correctSelection"), trigger}}); }

    FakeGlobalShortcutsPortal portal;
    PortalShortcutSession subject{portal, QStringLiteral("correctSelection"), QStringLiteral("Correct the selected text")};
    int presses = 0;

    void SetUp() override
    {
        // Counts what gets through the subject's filtering, not what the fake sends.
        QObject::connect(&subject, &PortalShortcutSession::activated, [this] { ++presses; });
    }
};

TEST_F(PortalShortcutSessionTest, BindsTheShortcutWithItsDescriptionAndPreferredTrigger)
{
    startToBind();
    EXPECT_EQ(subject.state(), State::asking);
    // ElementsAre wants exactly these calls in this order, so an additional request fails the test
    // too.
    EXPECT_THAT(portal.calls, ElementsAre("version", "createSession", "bind " + session));
    // Stops the test before lastBind[0] is read from an empty list.
    ASSERT_EQ(portal.lastBind.size(), 1);
    EXPECT_EQ(portal.lastBind[0].id, "correctSelection");
    EXPECT_EQ(portal.lastBind[0].description, "Correct the selected text");
    EXPECT_EQ(portal.lastBind[0].preferredTrigger, "CTRL+SHIFT+bracketright");

    // The answer differs from the preferred trigger on purpose: the preference is only a wish, and
    // the description must come from the portal.
    bindAs(QStringLiteral("Meta+K"));
    EXPECT_EQ(subject.state(), State::bound);
    EXPECT_EQ(subject.triggerDescription(), "Meta+K");
}

TEST_F(PortalShortcutSessionTest, AnActivationOfItsOwnShortcutInItsOwnSessionIsAPress)
{
    startToBind();
    portal.activate(session, QStringLiteral("correctSelection"));
    EXPECT_EQ(presses, 0) << "not before the bind was answered";
    bindAs(QStringLiteral("Ctrl+Shift+]"));

    // Of these three only the first matches both the session and the shortcut id, so the count
    // ends at 1; the second has a foreign id, the third a foreign session.
    portal.activate(session, QStringLiteral("correctSelection"));
    portal.activate(session, QStringLiteral("another"));
    portal.activate(QStringLiteral("/org/freedesktop/portal/desktop/session/1_1/other"), QStringLiteral("correctSelection"));
    EXPECT_EQ(presses, 1);
}

// Four answers that leave the shortcut without a trigger, and all of them must end as refused. A
// success response is not enough by itself: the answer must also contain the shortcut's own id.
TEST_F(PortalShortcutSessionTest, TheEndsOfABind)
{
    struct Case {
        const char *what;
        PortalResponse response;
        QList<BoundShortcut> bound;
        State expected;
    };
    const Case cases[] = {
        {"the user cancelled the dialog", PortalResponse::cancelled, {}, State::refused},
        {"the user bound nothing", PortalResponse::success, {}, State::refused},
        {"the portal bound another id only", PortalResponse::success, {{QStringLiteral("other"), QStringLiteral("F1")}}, State::refused},
        {"the portal failed it or never answered", PortalResponse::ended, {}, State::refused},
    };
    for (const Case &c : cases) {
        // A fresh fake and session for each row, since a refusal is remembered and would block the
        // next row's start.
        FakeGlobalShortcutsPortal fake;
        PortalShortcutSession bound(fake, QStringLiteral("correctSelection"), QStringLiteral("Correct"));
        bound.start(std::nullopt);
        fake.answerVersion(1);
        fake.answerSession(session);
        fake.answerBind(c.response, c.bound);
        EXPECT_EQ(bound.state(), c.expected) << c.what;
        EXPECT_EQ(fake.calls.last(), "close " + session) << c.what << ": the useless session is closed";
        EXPECT_TRUE(bound.triggerDescription().isEmpty()) << c.what;
        // Empties the record, so that whatever is in it afterwards comes from the second start.
        fake.calls.clear();
        bound.start(std::nullopt);
        EXPECT_TRUE(fake.calls.isEmpty()) << c.what << ": not asked again until the user asks";
    }
}

TEST_F(PortalShortcutSessionTest, WithoutThePortalItIsUnavailableAndAsksNothingMore)
{
    subject.start(std::nullopt);
    // An empty version is the answer when no portal is found. The single "version" call below
    // shows that neither this answer nor the second start led to another request.
    portal.answerVersion(std::nullopt);
    EXPECT_EQ(subject.state(), State::unavailable);
    subject.start(std::nullopt);
    EXPECT_THAT(portal.calls, ElementsAre("version"));
}

TEST_F(PortalShortcutSessionTest, ARefusalIsNotAskedAgainButARebindAsksInANewSession)
{
    startToBind();
    portal.answerBind(PortalResponse::cancelled, {});
    portal.calls.clear();
    subject.start(std::nullopt);
    EXPECT_TRUE(portal.calls.isEmpty()) << "a start after the user declined does not ask again";

    // The difference between the two calls: start respects an earlier refusal, while rebind stands
    // for a user's explicit wish and asks again.
    subject.rebind(QStringLiteral("CTRL+F9"));
    EXPECT_THAT(portal.calls, ElementsAre("createSession")) << "the version is known";
    // A handle unlike the first one, so the bind has to go out on the new session.
    portal.answerSession(session + "2");
    EXPECT_EQ(portal.lastBind[0].preferredTrigger, "CTRL+F9");
    bindAs(QStringLiteral("Ctrl+F9"));
    EXPECT_EQ(subject.state(), State::bound);
}

TEST_F(PortalShortcutSessionTest, AClosedSessionIsHeardNoMoreAndAStartBindsAgain)
{
    startToBind();
    bindAs(QStringLiteral("Ctrl+Shift+]"));
    // Here the portal ends the session, not the user. Unlike a refusal, this state lets a plain
    // start bind again, as the end of the test shows.
    portal.close(session);
    EXPECT_EQ(subject.state(), State::closed);
    portal.activate(session, QStringLiteral("correctSelection"));
    EXPECT_EQ(presses, 0);

    portal.calls.clear();
    subject.start(std::nullopt);
    // Neither a version request, since that is known, nor a close, since the portal has already
    // ended the old session.
    EXPECT_THAT(portal.calls, ElementsAre("createSession"));
}

TEST_F(PortalShortcutSessionTest, AnAnswerToAReplacedAttemptIsDropped)
{
    subject.start(std::nullopt);
    portal.answerVersion(1);
    // Takes the pending callback out of the fake, so the rebind's request can fill the slot and
    // the first attempt can still be answered later, out of order.
    auto firstSession = std::exchange(portal.sessionAnswer, nullptr);
    subject.rebind(std::nullopt);
    portal.answerSession(session);
    // Arrives after the second attempt has its session. As the close is the last call, no bind
    // followed for the stale handle, and the answer below still completes the second attempt.
    firstSession(QStringLiteral("/stale"));
    EXPECT_EQ(portal.calls.last(), "close /stale") << "the late session is closed, not used";
    bindAs(QStringLiteral("Ctrl+Shift+]"));
    EXPECT_EQ(subject.state(), State::bound);
}

TEST_F(PortalShortcutSessionTest, ChangingTheTriggerUsesThePortalsDialogWhereItHasOne)
{
    startToBind(2);
    bindAs(QStringLiteral("Ctrl+Shift+]"));
    EXPECT_TRUE(subject.offersConfiguration());
    portal.calls.clear();
    subject.configure(std::nullopt);
    // The live session is reused: it is neither closed nor replaced, because the dialog works on
    // the existing binding.
    EXPECT_THAT(portal.calls, ElementsAre("configure " + session));

    portal.change(session, {{QStringLiteral("correctSelection"), QStringLiteral("Alt+F8")}});
    EXPECT_EQ(subject.triggerDescription(), "Alt+F8") << "the portal's word on the new trigger";
}

TEST_F(PortalShortcutSessionTest, WithoutTheDialogChangingTheTriggerBindsInANewSession)
{
    startToBind(1);
    bindAs(QStringLiteral("Ctrl+Shift+]"));
    EXPECT_FALSE(subject.offersConfiguration());
    portal.calls.clear();
    subject.configure(QStringLiteral("CTRL+SHIFT+bracketright"));
    // The old session is closed before the new one is requested, and the state returns to asking
    // until the new bind is answered.
    EXPECT_THAT(portal.calls, ElementsAre("close " + session, "createSession"));
    EXPECT_EQ(subject.state(), State::asking);
}

// The package of a Wayland session over the portal; without an X server here, the grab never registers.
class WaylandGlobalShortcutsTest : public testing::Test {
protected:
    // Declared first, so the directory exists before the settings take a path in it and is removed
    // only after they are gone.
    QTemporaryDir folder;
    QSettings settings{folder.filePath("settings.ini"), QSettings::IniFormat};
    // Owned by the shortcuts below through the unique_ptr; this raw pointer is only for driving
    // the fake and must not be deleted or used once they are destroyed.
    FakeGlobalShortcutsPortal *portal = new FakeGlobalShortcutsPortal;
    WaylandGlobalShortcuts shortcuts{settings, std::unique_ptr<GlobalShortcutsPortal>(portal)};
};

TEST_F(WaylandGlobalShortcutsTest, ThePortalsActivationReachesTheListenersAsAKeyDown)
{
    int presses = 0;
    // Adding the listener is enough to start the portal's conversation: there is no
    // registerShortcut call here, yet the version request is ready to be answered.
    const auto listening = shortcuts.onKeyDown(correctSelectionShortcut(), [&presses] { ++presses; });
    portal->answerVersion(1);
    portal->answerSession(session);
    ASSERT_EQ(portal->lastBind.size(), 1);
    EXPECT_EQ(portal->lastBind[0].preferredTrigger, "CTRL+SHIFT+bracketright") << "the stored default as the portal writes it";
    EXPECT_TRUE(shortcuts.isRegistered(correctSelectionShortcut())) << "while the user chooses, it counts as registered";

    portal->answerBind(PortalResponse::success, {{QStringLiteral("correctSelection"), QStringLiteral("Ctrl+Shift+]")}});
    portal->activate(session, QStringLiteral("correctSelection"));
    EXPECT_EQ(presses, 1);
    // Does not pass through the portal, so a press from elsewhere and a portal activation meet in
    // the same listeners.
    shortcuts.press(correctSelectionShortcut());
    EXPECT_EQ(presses, 2) << "the command's press reaches the same listener";
}

// The undo key is held for moments only: the portal, which would ask the user each time, is never
// asked for it; the grab alone serves XWayland windows.
TEST_F(WaylandGlobalShortcutsTest, TheUndoKeyIsNeverBoundThroughThePortal)
{
    const auto listening = shortcuts.onKeyDown(undoCorrectionShortcut(), [] {});
    EXPECT_TRUE(portal->calls.isEmpty()) << portal->calls.join(' ').toStdString();
    // None means that the portal was not asked, which is different from unavailable, where it was
    // asked and not found.
    EXPECT_EQ(shortcuts.portalBinding(undoCorrectionShortcut()), PortalBinding::none);
    EXPECT_FALSE(shortcuts.isRegistered(undoCorrectionShortcut())) << "no X server here: nothing grabbed";
    shortcuts.unregisterShortcut(undoCorrectionShortcut());
    EXPECT_TRUE(portal->calls.isEmpty());
}

TEST_F(WaylandGlobalShortcutsTest, ADeclinedOrClosedBindingIsNotRegistered)
{
    shortcuts.registerShortcut(correctSelectionShortcut());
    portal->answerVersion(1);
    portal->answerSession(session);
    portal->answerBind(PortalResponse::cancelled, {});
    EXPECT_FALSE(shortcuts.isRegistered(correctSelectionShortcut()));
    // False without a new request, so a periodic retry cannot bring the dialog up again.
    EXPECT_FALSE(shortcuts.registerShortcut(correctSelectionShortcut())) << "the monitor's retry does not ask the user again";

    // The user's explicit way back after declining. It begins with a new session request, as the
    // version is already known.
    shortcuts.changeThroughPortal(correctSelectionShortcut());
    portal->answerSession(session);
    portal->answerBind(PortalResponse::success, {{QStringLiteral("correctSelection"), QStringLiteral("Ctrl+Shift+]")}});
    EXPECT_TRUE(shortcuts.isRegistered(correctSelectionShortcut()));
    portal->close(session);
    EXPECT_FALSE(shortcuts.isRegistered(correctSelectionShortcut()));
    // True although nothing is bound yet: the retry opens a new attempt, and an attempt in
    // progress counts as registered.
    EXPECT_TRUE(shortcuts.registerShortcut(correctSelectionShortcut())) << "after the portal closed it, a retry binds anew";
}

// What the settings' recorder asks of the package: the binding at each step, the portal's own words
// for the trigger, and a call on each change for as long as it listens.
TEST_F(WaylandGlobalShortcutsTest, TheBindingAndItsChangesAreToldThroughThePackage)
{
    int changes = 0;
    // Held in an optional so that reset() can end the listening in the middle of the test.
    auto listening = std::make_optional(shortcuts.onPortalChange([&changes] { ++changes; }));
    EXPECT_EQ(shortcuts.portalBinding(correctSelectionShortcut()), PortalBinding::none) << "not asked before it is registered";

    shortcuts.registerShortcut(correctSelectionShortcut());
    EXPECT_EQ(shortcuts.portalBinding(correctSelectionShortcut()), PortalBinding::asking);
    portal->answerVersion(1);
    portal->answerSession(session);
    portal->answerBind(PortalResponse::success, {{QStringLiteral("correctSelection"), QStringLiteral("Meta+K")}});
    EXPECT_EQ(shortcuts.portalBinding(correctSelectionShortcut()), PortalBinding::bound);
    EXPECT_EQ(shortcuts.portalTriggerDescription(correctSelectionShortcut()), "Meta+K");
    // Only that there were calls, not how many, so the number of steps on the way to a binding may
    // change.
    EXPECT_GT(changes, 0);

    portal->close(session);
    // The package reports a session closed by the portal as declined, although
    // PortalShortcutSession itself tells closed from refused.
    EXPECT_EQ(shortcuts.portalBinding(correctSelectionShortcut()), PortalBinding::declined);
    EXPECT_EQ(shortcuts.portalTriggerDescription(correctSelectionShortcut()), "");

    const int heard = changes;
    listening.reset();
    shortcuts.changeThroughPortal(correctSelectionShortcut());
    // Proves that the binding did change after the listener was dropped; without it, the unchanged
    // count below would mean little.
    EXPECT_EQ(shortcuts.portalBinding(correctSelectionShortcut()), PortalBinding::asking);
    EXPECT_EQ(changes, heard) << "a dropped listener hears no more";
}

TEST_F(WaylandGlobalShortcutsTest, WithoutAPortalTheBindingIsUnavailable)
{
    shortcuts.registerShortcut(correctSelectionShortcut());
    portal->answerVersion(std::nullopt);
    EXPECT_EQ(shortcuts.portalBinding(correctSelectionShortcut()), PortalBinding::unavailable);
}

} // namespace
