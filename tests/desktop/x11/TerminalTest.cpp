// A stock xterm binds neither Ctrl+Shift+C nor Ctrl+Shift+V: its selection is read from PRIMARY and
// the correction pasted with Shift+Insert, and no Ctrl+C ever reaches the program running in it.
#include "X11TestSupport.h"

#include "app/flow/pasteboard/PasteboardChange.h"
#include "core/async/RunToCompletion.h"
#include "platform/linux/x11/CGKeyEventPoster.h"
#include "platform/linux/x11/FrontmostWindow.h"
#include "platform/linux/x11/UnicodeKeyboardLayout.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace ww::test {
namespace {

TEST(TerminalTest, XtermSelectionIsReadAndTheCorrectionPastedWithoutCtrlC)
{
    TemporarySettings folder;
    const QString received = folder.folder.filePath(QStringLiteral("received"));
    // The program in the terminal writes every byte it gets; with -isig a Ctrl+C would arrive as 0x03.
    const QString script = QStringLiteral("printf 'teh text\\n'; stty -icanon -echo -isig; exec cat > '%1'").arg(received);
    TargetProcess xterm(QStringLiteral("xterm"), {QStringLiteral("-geometry"), QStringLiteral("40x5+0+0"), QStringLiteral("-e"),
                                                  QStringLiteral("sh"), QStringLiteral("-c"), script});
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(received); }, 10'000));
    ASSERT_TRUE(activateWindowOf(xterm.pid()));
    const std::optional<x11::WindowOwner> window = x11::frontmostWindow();
    ASSERT_TRUE(window.has_value());
    ASSERT_EQ(window->wmClass, "XTerm");

    // The user selects the first line by a triple click.
    runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window->window),
                                        QStringLiteral("10"), QStringLiteral("8"), QStringLiteral("click"),
                                        QStringLiteral("--repeat"), QStringLiteral("3"), QStringLiteral("1")});
    X11Clipboard primary(QClipboard::Selection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return primary.readString().value_or(QString()).startsWith("teh text"); }, 5000));

    KeyboardLayoutResolver resolver(UnicodeKeyboardLayout::loader());
    CGKeyEventPoster poster(resolver);
    X11Clipboard clipboard;
    TaskSleeper sleeper;

    const int before = clipboard.changeCount();
    ASSERT_TRUE(runToCompletion(poster.postCommand(u'c', 8)));
    ASSERT_TRUE(runToCompletion(waitForPasteboardChange(clipboard, before, 600, 20, sleeper)));
    EXPECT_EQ(clipboard.readString().value_or(QString()).trimmed(), "teh text");

    clipboard.writeTransient(QStringLiteral("the text"));
    ASSERT_TRUE(runToCompletion(poster.postCommand(u'v', 9)));
    QFile file(received);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            file.open(QIODevice::ReadOnly);
            const bool arrived = file.readAll().contains("the text");
            file.close();
            return arrived;
        },
        5000));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes, "the text");
    EXPECT_FALSE(bytes.contains('\x03')) << "a Ctrl+C reached the terminal";
}

} // namespace
} // namespace ww::test
