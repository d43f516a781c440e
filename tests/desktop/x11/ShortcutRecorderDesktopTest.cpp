// The recorder on a real X server: it records the pressed key by its physical position, the old
// shortcut does not fire meanwhile, and the new one is registered at once.
#include "X11TestSupport.h"

#include "platform/linux/shortcut/ShortcutRecorder.h"
#include "platform/linux/shortcut/X11GlobalShortcuts.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace ww::test {
namespace {

TEST(ShortcutRecorderDesktopTest, RecordsAPressedShortcutWhileTheOldOneLetsItsKeysThrough)
{
    TemporarySettings settings;
    X11GlobalShortcuts shortcuts(*settings.settings);
    shortcuts.enable({correctSelection()});
    QSignalSpy presses(&shortcuts, &GlobalShortcuts::keyDown);

    ShortcutRecorder recorder(shortcuts, correctSelection(), ShortcutRecorderStrings::from(Localizer("en", {})));
    recorder.show();
    ASSERT_TRUE(activateWindowOf(QCoreApplication::applicationPid()));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&recorder, 5000));
    recorder.findChild<QPushButton *>()->click();
    ASSERT_TRUE(recorder.isRecording());

    runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+shift+bracketright")});
    handleServerEventsSoFar();
    EXPECT_EQ(presses.count(), 0) << "the old shortcut fired while recording";
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(shortcuts.shortcut(correctSelection()), (Shortcut{30, carbon::command | carbon::shift}));

    recorder.findChild<QPushButton *>()->click();
    runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+c")});
    handleServerEventsSoFar();
    EXPECT_EQ(shortcuts.shortcut(correctSelection()), (Shortcut{8, carbon::command | carbon::option}));
    EXPECT_EQ(recorder.findChild<QPushButton *>()->text(), "Ctrl+Alt+C");
    EXPECT_TRUE(shortcuts.isRegistered(correctSelection()));

    runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+c")});
    handleServerEventsSoFar();
    EXPECT_EQ(presses.count(), 1);
}

} // namespace
} // namespace ww::test
