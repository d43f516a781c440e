// The program in a Wayland session (a headless compositor with XWayland: with-desktop --wayland),
// itself an X11 client, correcting the text selected in a native Wayland GTK window when a
// correction is asked for on the bus, as the desktop's own keyboard shortcut asks for it: the GTK
// target's entry, and GNOME's own GTK 3 and GTK 4 editors, whose text lies deep in their trees.
#include "app/services/settings/SettingsStore.h"
#include "core/async/RunToCompletion.h"
#include "platform/linux/dbus/ServicesBus.h"
#include "platform/linux/session/DisplaySession.h"
#include "platform/linux/x11/FrontmostWindow.h"
#include "platform/linux/x11/X11Clipboard.h"
#include "tests/desktop/hotkey/FlowGraph.h"
#include "tests/support/fixtures/NetworkFixture.h"
#include "tests/support/fixtures/SetupWait.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>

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
        ASSERT_TRUE(program->waitForLine(QStringLiteral("launched"), setupWaitMs(deadlineMs))) << "the program did not launch";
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

// Keys typed on the compositor's seat through a remote-desktop session of the test's own.
class SeatKeys {
public:
    SeatKeys()
    {
        const QDBusMessage created = call(QStringLiteral("/org/gnome/Mutter/RemoteDesktop"), QStringLiteral("org.gnome.Mutter.RemoteDesktop"),
                                          QStringLiteral("CreateSession"), {});
        session_ = created.arguments().value(0).value<QDBusObjectPath>().path();
        if (!session_.isEmpty())
            call(session_, sessionInterface, QStringLiteral("Start"), {});
    }
    ~SeatKeys()
    {
        if (!session_.isEmpty())
            call(session_, sessionInterface, QStringLiteral("Stop"), {});
    }
    bool ready() const { return !session_.isEmpty(); }
    // Shift+Right `count` times: selects that many characters after the caret.
    void selectRight(int count)
    {
        key(shiftL, true);
        for (int i = 0; i < count; ++i) {
            key(right, true);
            key(right, false);
        }
        key(shiftL, false);
    }

private:
    static constexpr uint shiftL = 0xFFE1;
    static constexpr uint right = 0xFF53;
    static inline const QString sessionInterface = QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session");

    static QDBusMessage call(const QString &path, const QString &interface, const QString &method, const QVariantList &arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Mutter.RemoteDesktop"), path, interface, method);
        message.setArguments(arguments);
        return QDBusConnection::sessionBus().call(message, QDBus::Block, deadlineMs);
    }
    void key(uint keysym, bool pressed)
    {
        call(session_, sessionInterface, QStringLiteral("NotifyKeyboardKeysym"), {keysym, pressed});
    }

    QString session_;
};

// GNOME's own editors, native on Wayland, their text view 13 (GTK 3) and 15 (GTK 4) elements below
// the application: corrected in place, and the user's clipboard is not borrowed.
TEST_F(WaylandFlow, GnomesOwnEditorsAreCorrectedInPlace)
{
    ASSERT_EQ(currentDisplaySession(), DisplaySession::wayland) << "run in with-desktop --wayland";
    runToCompletion(KeychainStore(std::make_shared<SecretServiceKeychain>()).saveKeys({{Provider::openai, QStringLiteral("sk-wayland")}}));
    // Without the copy the settings keep by default, the clipboard shows whether a paste borrowed it.
    SettingsStore(SettingsStore::standardFilePath()).setKeepCorrectionOnClipboard(false);
    SeatKeys keys;
    ASSERT_TRUE(keys.ready());
    for (const char *editor : {"gedit", "gnome-text-editor"}) {
        SCOPED_TRACE(editor);
        server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatReply(QStringLiteral("the"))));
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("note.txt"));
        {
            QFile note(file);
            ASSERT_TRUE(note.open(QIODevice::WriteOnly));
            note.write(shown.toUtf8());
        }
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("GDK_BACKEND"), QStringLiteral("wayland"));
        process.setProcessEnvironment(environment);
        process.start(QString::fromLatin1(editor), {QStringLiteral("--standalone"), file});
        ASSERT_TRUE(process.waitForStarted());
        const auto pid = static_cast<std::int32_t>(process.processId());
        const auto field = [&] { return tracker.focusedTextField(pid); };
        const auto reads = [&](const QString &text) {
            const std::shared_ptr<AXTextField> focused = field();
            return focused && focused->value() == text;
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return reads(shown); }, deadlineMs)) << "the editor never showed the file";
        // GTK 4 takes no selection through accessibility: the caret goes there, the keys select.
        const QDeadlineTimer deadline(deadlineMs);
        bool selected = false;
        while (!selected && !deadline.hasExpired()) {
            if (const std::shared_ptr<AXTextField> focused = field())
                focused->setSelectedTextRange({4, 0});
            keys.selectRight(3);
            selected = QTest::qWaitFor([&] {
                const std::shared_ptr<AXTextField> focused = field();
                return focused && focused->selectedText() == QStringLiteral("teh");
            }, 1000);
        }
        ASSERT_TRUE(selected) << "the selection never held";
        X11Clipboard clipboard;
        clipboard.write(QStringLiteral("the user's own words"));
        program = std::make_unique<TargetProcess>(QStringLiteral(WORDWARDEN_FLOW_PROBE), QStringList{server.url().toString()});
        ASSERT_TRUE(program->waitForLine(QStringLiteral("launched"), setupWaitMs(deadlineMs))) << "the program did not launch";

        EXPECT_EQ(askForACorrection().type(), QDBusMessage::ReplyMessage);
        ASSERT_TRUE(indicatorShows(QStringLiteral("done")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return reads(QStringLiteral("fix the text")); }, deadlineMs));
        EXPECT_THAT(logged(), ElementsAre(correctionAsked, "selection read source=accessibility length=3", "paste outcome=applied"));
        EXPECT_EQ(X11Clipboard().readString(), QStringLiteral("the user's own words"));
        program.reset();
        process.terminate();
        process.waitForFinished(5000);
    }
}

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
                                      "in place write refused reason=noField", "paste outcome=copied"));
    EXPECT_EQ(X11Clipboard().readString(), QStringLiteral("the"));
    EXPECT_EQ(target->state(QStringLiteral("entry")).text, shown) << "nothing was typed or pasted into the window";
}

} // namespace
} // namespace ww::test
