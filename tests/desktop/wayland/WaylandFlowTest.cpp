// The program in a Wayland session (a headless compositor with XWayland: with-desktop --wayland),
// itself an X11 client, correcting the text selected in a native Wayland GTK window when a
// correction is asked for on the bus, as the desktop's own keyboard shortcut asks for it.
#include "core/async/RunToCompletion.h"
#include "platform/linux/dbus/ServicesBus.h"
#include "platform/linux/session/DisplaySession.h"
#include "platform/linux/x11/FrontmostWindow.h"
#include "platform/linux/x11/X11Clipboard.h"
#include "tests/desktop/flow/FlowGraph.h"
#include "tests/support/fixtures/NetworkFixture.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace ww::test {
namespace {

using testing::ElementsAre;

const QString correctionAsked = QStringLiteral("hotkey received");

// The program with an OpenAI key stored, launched while a native Wayland GTK window shows `shown`
// with "teh" selected in its entry. `environment` is the GTK window's own; `selected` tells when the
// selection is seen as it will be read.
class WaylandFlow : public NetworkFixture {
protected:
    void start(const QStringList &environment, const std::function<bool()> &selected)
    {
        ASSERT_EQ(currentDisplaySession(), DisplaySession::wayland) << "run in with-desktop --wayland";
        runToCompletion(KeychainStore(std::make_shared<SecretServiceKeychain>()).saveKeys({{Provider::openai, QStringLiteral("sk-wayland")}}));
        server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatReply(QStringLiteral("the"))));
        target = std::make_unique<TextTarget>(TextTarget::Toolkit::gtk,
                                              QStringList{QStringLiteral("GDK_BACKEND=wayland")} + environment);
        ASSERT_TRUE(target->start());
        // The compositor activates the window some time after it is mapped, and the entry selects all
        // of its text when it gains the focus: the selection is made again until it holds.
        const QDeadlineTimer deadline(deadlineMs);
        bool held = false;
        while (!held && !deadline.hasExpired()) {
            ASSERT_TRUE(target->show(QStringLiteral("entry"), shown, QStringLiteral("teh")));
            held = QTest::qWaitFor(selected, 1000);
        }
        ASSERT_TRUE(held) << "the window never showed its selection as it is read";
        ASSERT_FALSE(x11::frontmostWindow()) << "a native window is active, which the X server does not know";
        program = std::make_unique<TargetProcess>(QStringLiteral(WORDWARDEN_FLOW_PROBE),
                                                  QStringList{server.url().toString()});
        ASSERT_TRUE(program->waitForLine(QStringLiteral("launched"), deadlineMs)) << "the program did not launch";
    }

    // Org.freedesktop.Application.ActivateAction("correct-selection") on the program's object.
    static QDBusMessage askForACorrection()
    {
        QDBusMessage call = QDBusMessage::createMethodCall(ServicesBus::serviceName, ServicesBus::objectPath,
                                                           QStringLiteral("org.freedesktop.Application"),
                                                           QStringLiteral("ActivateAction"));
        call << QStringLiteral("correct-selection") << QVariantList() << QVariantMap();
        return QDBusConnection::sessionBus().call(call, QDBus::Block, deadlineMs);
    }

    bool indicatorShows(const QString &state)
    {
        return program->waitForLine(QStringLiteral("indicator ") + state, deadlineMs).has_value();
    }
    QStringList logged() { return program->linesStartingWith(QStringLiteral("log hotkey ")); }

    LocalHttpServer server;
    FocusTracker tracker;
    std::unique_ptr<TextTarget> target;
    std::unique_ptr<TargetProcess> program;
};

TEST_F(WaylandFlow, ANativeWindowsFieldIsCorrectedInPlace)
{
    start({}, [this] {
        const std::shared_ptr<AXTextField> focused = tracker.focusedTextField(target->pid());
        return focused && focused->selectedText() == QStringLiteral("teh");
    });

    EXPECT_EQ(askForACorrection().type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(target->waitForText(QStringLiteral("entry"), QStringLiteral("fix the text"), deadlineMs))
        << target->state(QStringLiteral("entry")).text.toStdString();
    ASSERT_TRUE(indicatorShows(QStringLiteral("done")));
    EXPECT_THAT(logged(), ElementsAre(correctionAsked, "selection read source=accessibility length=3",
                                      "paste outcome=applied"));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].header("authorization"), "Bearer sk-wayland");
}

// GTK without its accessibility bridge: the program neither reads nor writes the field through
// accessibility and no key reaches the window. The desktop shares the window's selection as the
// primary selection; the correction is left on the clipboard and the field is not touched.
TEST_F(WaylandFlow, ANativeWindowWithoutAccessibilityEndsWithTheCorrectionOnTheClipboard)
{
    X11Clipboard primary(QClipboard::Selection);
    start({QStringLiteral("NO_AT_BRIDGE=1")}, [&] { return primary.readString() == QStringLiteral("teh"); });

    EXPECT_EQ(askForACorrection().type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(indicatorShows(QStringLiteral("done copied")));
    EXPECT_THAT(logged(), ElementsAre(correctionAsked, "selection read source=clipboardFallback length=3",
                                      "paste outcome=copied"));
    EXPECT_EQ(X11Clipboard().readString(), QStringLiteral("the"));
    EXPECT_EQ(target->state(QStringLiteral("entry")).text, shown) << "nothing was typed or pasted into the window";
}

} // namespace
} // namespace ww::test
