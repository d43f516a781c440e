// Terminals known by what they are, whatever their window is called: a window whose class names a
// terminal emulator, a focused element whose accessible role is terminal wherever it sits (a panel
// inside an editor), and, where accessibility knows nothing of the focus, a window whose process
// holds the master side of a pseudo-terminal. No key may reach any of them.
#include "X11TestSupport.h"

#include "platform/linux/x11/TargetKeyReach.h"
#include "platform/linux/x11/X11Connection.h"
#include "tests/support/fakes/FakeAccessibleFocus.h"
#include "tests/support/fakes/FakeTextField.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <xcb/xcb.h>

namespace ww::test {
namespace {

void setWindowClass(const QWidget &window, const QByteArray &instanceAndClass)
{
    xcb_change_property(x11::connection(), XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                        XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(instanceAndClass.size()),
                        instanceAndClass.constData());
    xcb_flush(x11::connection());
}

// The master side of a pseudo-terminal held by this process while it lives.
struct PseudoTerminalMaster {
    int descriptor = posix_openpt(O_RDWR | O_NOCTTY);
    ~PseudoTerminalMaster()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
};

TEST(TerminalTest, KeysReachOnlyAWindowThatIsNoTerminal)
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(activateWindowOf(QCoreApplication::applicationPid()));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 5000));
    const TargetApp app{QStringLiteral("org.example.Window"), static_cast<std::int32_t>(QCoreApplication::applicationPid())};

    const struct {
        const char *label;
        QByteArray windowClass;
        std::optional<bool> roleIsTerminal; // nothing: accessibility knows no focused element
        bool holdsPseudoTerminal;
        bool xWindow;
        KeyReach expected;
    } cases[] = {
        {"an editor's window", QByteArray("editor\0Editor", 13), false, false, true, KeyReach::reaches},
        {"a window without accessibility", QByteArray("editor\0Editor", 13), std::nullopt, false, true, KeyReach::reaches},
        {"a terminal emulator named by its class", QByteArray("kitty\0kitty", 11), std::nullopt, false, true,
         KeyReach::terminal},
        {"GNOME's newer terminal", QByteArray("org.gnome.Ptyxis\0org.gnome.Ptyxis", 33), false, false, true,
         KeyReach::terminal},
        {"a terminal panel inside an editor's window", QByteArray("editor\0Editor", 13), true, false, true,
         KeyReach::terminal},
        {"an unnamed terminal without accessibility, by its pseudo-terminal", QByteArray("newterm\0Newterm", 15),
         std::nullopt, true, true, KeyReach::terminal},
        {"an editor whose focused field is no terminal, though it runs a shell", QByteArray("editor\0Editor", 13), false,
         true, true, KeyReach::reaches},
        {"a native Wayland window", QByteArray("editor\0Editor", 13), false, false, false, KeyReach::nativeWayland},
        {"a terminal in a native Wayland window", QByteArray(), true, false, false, KeyReach::terminal},
    };
    for (const auto &c : cases) {
        setWindowClass(window, c.windowClass);
        std::optional<PseudoTerminalMaster> pty;
        if (c.holdsPseudoTerminal) {
            pty.emplace();
            ASSERT_GE(pty->descriptor, 0);
        }
        auto windows = std::make_shared<FixedFrontmostApp>();
        windows->inXWindow = c.xWindow;
        FakeAccessibleFocus focus;
        focus.terminal = c.roleIsTerminal;
        const TargetKeyReach keyReach(windows, focus);
        EXPECT_EQ(keyReach.reach(app), c.expected) << c.label;
    }
}

TEST(TerminalTest, AnXtermIsATerminal)
{
    TemporarySettings folder;
    Xterm xterm(folder.folder.path());
    ASSERT_TRUE(xterm.started());
    ASSERT_TRUE(activateWindowOf(xterm.pid()));
    FakeAccessibleFocus focus;
    const TargetKeyReach keyReach(std::make_shared<FixedFrontmostApp>(), focus);
    EXPECT_EQ(keyReach.reach(TargetApp{QStringLiteral("XTerm"), static_cast<std::int32_t>(xterm.pid())}), KeyReach::terminal);
}

} // namespace
} // namespace ww::test
