// Synthetic copy and paste keys on a real X server: into a GTK field, on a Russian-first keymap,
// with Shift still held, and on a keymap without Latin letters.
#include "X11TestSupport.h"

#include "app/hotkey/keyboard/KeyboardLayoutResolver.h"
#include "app/hotkey/pasteboard/PasteboardChange.h"
#include "core/async/RunToCompletion.h"
#include "platform/linux/x11/X11Clipboard.h"
#include "platform/linux/x11/XTestKeyEventPoster.h"
#include "platform/linux/x11/XkbKeyboardLayout.h"

#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace ww::test {
namespace {

constexpr quint16 keyCodeOfC = 54; // on a U.S. keyboard
constexpr quint16 keyCodeOfV = 55;

struct KeyPoster {
    KeyboardLayoutResolver resolver{XkbKeyboardLayout::loader()};
    XTestKeyEventPoster poster{resolver};

    bool post(QChar character, quint16 fallback) { return runToCompletion(poster.postCommand(character, fallback)); }
};

// The copy as the selection service makes it: post, wait for the clipboard to move, read it, put
// the user's clipboard back.
std::optional<QString> copyFromFrontmost(KeyPoster &keys, X11Clipboard &clipboard)
{
    TaskSleeper sleeper;
    const std::optional<PasteboardSnapshot> saved = runToCompletion(clipboard.snapshot());
    if (!saved)
        return std::nullopt;
    const int before = clipboard.changeCount();
    if (!keys.post(u'c', keyCodeOfC))
        return std::nullopt;
    const bool changed = runToCompletion(waitForPasteboardChange(clipboard, before, 600, 20, sleeper));
    std::optional<QString> text = changed ? clipboard.readString() : std::nullopt;
    if (clipboard.changeCount() != before)
        clipboard.restore(*saved);
    return text;
}

// A window of this process that records the key presses it receives.
class KeyRecorder final : public QWidget {
public:
    struct Press {
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode;
    };
    std::vector<Press> presses;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() != Qt::Key_Control && event->key() != Qt::Key_Shift)
            presses.push_back({event->key(), event->modifiers(), event->nativeScanCode()});
    }
};

class KeyPosterTest : public ::testing::Test {
protected:
    KeyPoster keys;
    X11Clipboard clipboard;

    void showRecorder(KeyRecorder &recorder)
    {
        recorder.resize(200, 100);
        recorder.show();
        ASSERT_TRUE(activateWindowOf(QCoreApplication::applicationPid()));
        ASSERT_TRUE(QTest::qWaitForWindowActive(&recorder, 5000));
    }
};

TEST_F(KeyPosterTest, CopiesAndPastesInAGtkField)
{
    GtkEntryTarget target(QStringLiteral("teh quick fox"));
    clipboard.writeTransient(QStringLiteral("the user's clipboard"));

    EXPECT_EQ(copyFromFrontmost(keys, clipboard), "teh quick fox");
    EXPECT_EQ(clipboard.readString(), "the user's clipboard");

    clipboard.writeTransient(QStringLiteral("the quick fox"));
    ASSERT_TRUE(keys.post(u'v', keyCodeOfV));
    EXPECT_TRUE(target.waitForText(QStringLiteral("the quick fox")));
}

TEST_F(KeyPosterTest, RussianFirstKeymapStillPostsTheKeyOfC)
{
    runTool(QStringLiteral("setxkbmap"), {QStringLiteral("ru,us")});
    const std::unique_ptr<KeyboardLayout> current = XkbKeyboardLayout::load(KeyboardLayoutKind::current);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->keyCode(u'c'), std::nullopt) << "Russian is the group in effect";
    EXPECT_EQ(keys.resolver.keyCode(u'c'), 54);
    EXPECT_EQ(keys.resolver.keyCode(u'v'), 55);

    GtkEntryTarget target(QStringLiteral("Привет, мир"));
    EXPECT_EQ(copyFromFrontmost(keys, clipboard), "Привет, мир");
}

TEST_F(KeyPosterTest, HeldShiftDoesNotReachTheShortcut)
{
    KeyRecorder recorder;
    showRecorder(recorder);
    runTool(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("shift")});

    ASSERT_TRUE(keys.post(u'c', keyCodeOfC));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.presses.empty(); }, 5000));
    ASSERT_EQ(recorder.presses.size(), 1u);
    EXPECT_EQ(recorder.presses[0].key, Qt::Key_C);
    EXPECT_EQ(recorder.presses[0].modifiers, Qt::ControlModifier);
}

TEST_F(KeyPosterTest, KeymapWithoutLatinLettersPostsTheFallbackKey)
{
    runTool(QStringLiteral("setxkbmap"), {QStringLiteral("ru")});
    EXPECT_EQ(XkbKeyboardLayout::load(KeyboardLayoutKind::asciiCapable), nullptr);
    EXPECT_EQ(keys.resolver.keyCode(u'v'), std::nullopt);

    KeyRecorder recorder;
    showRecorder(recorder);
    ASSERT_TRUE(keys.post(u'v', keyCodeOfV));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.presses.empty(); }, 5000));
    EXPECT_EQ(recorder.presses[0].scanCode, 55u) << "the key of V on an ANSI keyboard";
    EXPECT_EQ(recorder.presses[0].modifiers, Qt::ControlModifier);
}

TEST(KeyPosterWithoutXTestTest, PostFailsAndNothingHangs)
{
    QProcess server;
    server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-extension"),
                                          QStringLiteral("XTEST"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                          QStringLiteral("-noreset")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.canReadLine(); }, 10'000));
    const QString display = QStringLiteral(":") + QString::fromLatin1(server.readLine()).trimmed();

    QProcess poster;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    poster.setProcessEnvironment(environment);
    poster.start(QStringLiteral(WORDWARDEN_POST_WITHOUT_XTEST), {});
    EXPECT_TRUE(poster.waitForFinished(10'000));
    EXPECT_EQ(QString::fromLatin1(poster.readAllStandardOutput()).trimmed(), "keyCode=54 posted=false")
        << poster.readAllStandardError().toStdString();
    server.terminate();
    server.waitForFinished(5000);
}

} // namespace
} // namespace ww::test
