// A stock xterm binds neither Ctrl+Shift+C nor Ctrl+Shift+V: its selection is read from PRIMARY, no
// Ctrl+C ever reaches the program running in it, and it is never sent a paste, which it would type
// at its prompt.
#include "X11TestSupport.h"

#include "app/flow/keyboard/KeyboardLayoutResolver.h"
#include "app/flow/pasteboard/PasteboardChange.h"
#include "core/async/RunToCompletion.h"
#include "platform/linux/x11/FrontmostWindow.h"
#include "platform/linux/x11/XTestKeyEventPoster.h"
#include "platform/linux/x11/XkbKeyboardLayout.h"

#include <QTest>

#include <gtest/gtest.h>

namespace ww::test {
namespace {

TEST(TerminalTest, XtermSelectionIsReadWithoutCtrlCAndNoPasteIsSent)
{
    TemporarySettings folder;
    Xterm xterm(folder.folder.path());
    ASSERT_TRUE(xterm.started());
    ASSERT_TRUE(activateWindowOf(xterm.pid()));
    const std::optional<x11::WindowOwner> window = x11::frontmostWindow();
    ASSERT_TRUE(window.has_value());
    ASSERT_EQ(window->wmClass, "XTerm");
    ASSERT_TRUE(xterm.selectFirstLine());

    KeyboardLayoutResolver resolver(XkbKeyboardLayout::loader());
    XTestKeyEventPoster poster(resolver);
    X11Clipboard clipboard;
    TaskSleeper sleeper;

    const int before = clipboard.changeCount();
    ASSERT_TRUE(runToCompletion(poster.postCommand(u'c', 8)));
    ASSERT_TRUE(runToCompletion(waitForPasteboardChange(clipboard, before, 600, 20, sleeper)));
    EXPECT_EQ(clipboard.readString().value_or(QString()).trimmed(), "teh text");

    clipboard.writeTransient(QStringLiteral("the text\n"));
    EXPECT_FALSE(runToCompletion(poster.postCommand(u'v', 9)));
    // A copy and a refused paste: the program in the terminal has received nothing, not even a Ctrl+C.
    EXPECT_FALSE(QTest::qWaitFor([&] { return !xterm.received().isEmpty(); }, 1000)) << xterm.received().toStdString();
}

} // namespace
} // namespace ww::test
