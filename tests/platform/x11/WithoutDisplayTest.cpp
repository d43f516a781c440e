// Without an X server (the offscreen platform) every X11 piece gives its failure value.
#include "app/hotkey/keyboard/KeyboardLayoutResolver.h"
#include "app/services/settings/JsonSettingsFormat.h"
#include "core/async/RunToCompletion.h"
#include "platform/linux/shortcut/X11GlobalShortcuts.h"
#include "platform/linux/x11/FrontmostWindow.h"
#include "platform/linux/x11/QtAndLogindSystemEvents.h"
#include "platform/linux/x11/X11ActivationTracker.h"
#include "platform/linux/x11/X11AppActivator.h"
#include "platform/linux/x11/X11Clipboard.h"
#include "platform/linux/x11/X11FrontmostProvider.h"
#include "platform/linux/x11/XTestKeyEventPoster.h"
#include "platform/linux/x11/XkbKeyboardLayout.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ww::test {
namespace {

TEST(WithoutDisplayTest, EveryPieceGivesItsFailureValue)
{
    // Stops here on any other platform, because the calls below would otherwise act on a real
    // desktop.
    ASSERT_EQ(qgetenv("QT_QPA_PLATFORM"), "offscreen");

    KeyboardLayoutResolver resolver(XkbKeyboardLayout::loader());
    EXPECT_EQ(resolver.keyCode(u'c'), std::nullopt);
    XTestKeyEventPoster poster(resolver);
    // The poster is given a key code here, and still reports failure.
    EXPECT_FALSE(runToCompletion(poster.postCommand(u'c', 54)));

    EXPECT_EQ(X11FrontmostProvider().frontmostApp(), std::nullopt);
    EXPECT_FALSE(x11::frontmostWindow().has_value());
    EXPECT_EQ(X11ActivationTracker(1).lastOtherApp(), std::nullopt);
    X11AppActivator activator;
    // This process certainly runs, so a false answer below cannot come from a process that has
    // ended.
    const auto ownPid = static_cast<qint32>(QCoreApplication::applicationPid());
    EXPECT_FALSE(activator.isRunning(ownPid));
    EXPECT_FALSE(activator.activate(ownPid));

    QTemporaryDir folder;
    QSettings settings(folder.filePath(QStringLiteral("settings.json")), jsonSettingsFormat());
    X11GlobalShortcuts shortcuts(settings);
    // A refused registration does not lose the shortcut: the settings file is new, so the default
    // is still given afterwards.
    shortcuts.registerShortcut(correctSelectionShortcut());
    EXPECT_FALSE(shortcuts.isRegistered(correctSelectionShortcut()));
    EXPECT_EQ(shortcuts.shortcut(correctSelectionShortcut()), (Shortcut{35, Qt::ControlModifier | Qt::ShiftModifier}));
}

TEST(WithoutDisplayTest, NoSystemBusMeansNoWakeButNoFailure)
{
    // Qt gives a disconnected connection for a name it does not know, which stands in for a
    // machine without a system bus; construction must still succeed.
    QtAndLogindSystemEvents events(QDBusConnection(QStringLiteral("not connected")));
    EXPECT_FALSE(events.followsWake());
}

// The offscreen platform's clipboard lives in this process: the snapshot and restore rules.
TEST(WithoutDisplayTest, ClipboardSnapshotRestoreAndTransientWrite)
{
    X11Clipboard clipboard;
    // Counts are compared only with earlier ones, since the starting number is not fixed.
    const int start = clipboard.changeCount();
    clipboard.writeTransient(QStringLiteral("borrowed"));
    EXPECT_GT(clipboard.changeCount(), start);
    EXPECT_EQ(clipboard.readString(), "borrowed");
    // A failed snapshot becomes an empty one, which the size check then catches before the first
    // item is read.
    const PasteboardSnapshot transient = runToCompletion(clipboard.snapshot()).value_or(PasteboardSnapshot{});
    ASSERT_EQ(transient.items.size(), 1);
    QStringList types;
    for (const PasteboardSnapshot::Entry &entry : transient.items[0])
        types.append(entry.type);
    EXPECT_TRUE(types.contains("text/plain"));
    // The hint goes along with the text so that KDE's clipboard manager leaves the borrowed text
    // out of its history.
    EXPECT_TRUE(types.contains("x-kde-passwordManagerHint"));

    // One item with two representations of the same words.
    const PasteboardSnapshot rich{{{{"text/plain", "words"}, {"text/html", "<i>words</i>"}}}};
    clipboard.restore(rich);
    EXPECT_EQ(runToCompletion(clipboard.snapshot()), rich) << "both representations, in order";

    const int beforeEmpty = clipboard.changeCount();
    // One item with no entries: the change count still rises, but the snapshot read back has no
    // items at all.
    clipboard.restore(PasteboardSnapshot{{{}}});
    EXPECT_GT(clipboard.changeCount(), beforeEmpty);
    EXPECT_EQ(clipboard.readString(), QString());
    EXPECT_EQ(runToCompletion(clipboard.snapshot()), PasteboardSnapshot{}) << "an item without data restores as an empty clipboard";
}

} // namespace
} // namespace ww::test
