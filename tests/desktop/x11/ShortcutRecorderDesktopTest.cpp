// The recorder on a real X server: it records the pressed key by its physical position, the old
// shortcut does not fire meanwhile, and the new one is registered at once.
#include "X11TestSupport.h"

#include "app/settings/shortcut/ShortcutRecorder.h"
#include "platform/linux/shortcut/X11GlobalShortcuts.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace ww::test {
namespace {

TEST(ShortcutRecorderDesktopTest, RecordsAPressedShortcutWhileTheOldOneLetsItsKeysThrough)
{
    TemporarySettings settings;
    X11GlobalShortcuts shortcuts(*settings.settings);
    shortcuts.registerShortcut(correctSelectionShortcut());
    int presses = 0;
    const std::unique_ptr<GlobalShortcuts::Subscription> listening =
        shortcuts.onKeyDown(correctSelectionShortcut(), [&presses] { ++presses; });

    ShortcutRecorder recorder(shortcuts, correctSelectionShortcut(), ShortcutRecorderStrings::from(Localizer("en", {})));
    recorder.show();
    ASSERT_TRUE(activateWindowOf(QCoreApplication::applicationPid()));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&recorder, 5000));
    recorder.findChild<QPushButton *>()->click();
    ASSERT_TRUE(recorder.isRecording());

    runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+shift+bracketright")});
    handleServerEventsSoFar();
    EXPECT_EQ(presses, 0) << "the old shortcut fired while recording";
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(shortcuts.shortcut(correctSelectionShortcut()), (Shortcut{35, Qt::ControlModifier | Qt::ShiftModifier}));

    recorder.findChild<QPushButton *>()->click();
    runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+c")});
    handleServerEventsSoFar();
    EXPECT_EQ(shortcuts.shortcut(correctSelectionShortcut()), (Shortcut{54, Qt::ControlModifier | Qt::AltModifier}));
    EXPECT_EQ(recorder.findChild<QPushButton *>()->text(), "Ctrl+Alt+C");
    EXPECT_TRUE(shortcuts.isRegistered(correctSelectionShortcut()));

    runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+c")});
    handleServerEventsSoFar();
    EXPECT_EQ(presses, 1);
}

} // namespace
} // namespace ww::test
