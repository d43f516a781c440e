#include "app/settings/shortcut/ShortcutRecorder.h"
#include "tests/support/fakes/FakeGlobalShortcuts.h"
#include "tests/support/fixtures/RenderedContrast.h"
#include "tests/support/fixtures/WidgetChecks.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ww::test {
namespace {

class ShortcutRecorderTest : public ::testing::Test {
protected:
    FakeGlobalShortcuts shortcuts;
    ShortcutRecorder recorder{shortcuts, correctSelectionShortcut(), ShortcutRecorderStrings::from(Localizer("en", {}))};
    QPushButton *button = recorder.findChild<QPushButton *>();

    void SetUp() override
    {
        shortcuts.registerShortcut(correctSelectionShortcut());
        recorder.show();
    }

    // A key as the X server reports it: its X key code travels as the native scan code.
    void type(int key, Qt::KeyboardModifiers modifiers, quint32 xKeyCode)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, xKeyCode, 0, 0);
        QApplication::sendEvent(button, &press);
    }
};

TEST_F(ShortcutRecorderTest, RecordsTheKeyByItsPhysicalPositionAndPausesMeanwhile)
{
    // The shortcut as the desktop's shortcut package writes it.
    EXPECT_EQ(button->text(), shortcuts.displayText(*correctSelectionShortcut().defaultShortcut));
    button->click();
    EXPECT_TRUE(recorder.isRecording());
    EXPECT_TRUE(shortcuts.paused) << "the old shortcut must not fire while the user presses the new one";
    EXPECT_EQ(button->text(), "Press a shortcut…");

    type(Qt::Key_Control, Qt::NoModifier, 37); // X reports the state before the press
    EXPECT_EQ(button->text(), "Ctrl+…");
    type(Qt::Key_C, Qt::ShiftModifier, 54);
    EXPECT_TRUE(recorder.isRecording()) << "Shift alone is no shortcut";
    shortcuts.unstorableKeys = {172};
    type(Qt::Key_MediaPlay, Qt::ControlModifier, 172);
    EXPECT_TRUE(recorder.isRecording()) << "a key the settings cannot keep is not taken";
    EXPECT_EQ(shortcuts.shortcut(correctSelectionShortcut()), correctSelectionShortcut().defaultShortcut);
    type(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier, 54);
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_FALSE(shortcuts.paused);
    const Shortcut recorded{54, Qt::ControlModifier | Qt::AltModifier};
    EXPECT_EQ(shortcuts.shortcut(correctSelectionShortcut()), recorded);
    EXPECT_EQ(button->text(), shortcuts.displayText(recorded)) << "the button shows the new shortcut";
}

// A screen reader hears a button named by what it is for, the shortcut as its description, and
// whether it records as its pressed look; never a check box named by the keys.
TEST_F(ShortcutRecorderTest, ScreenReadersHearAButtonNamedForWhatItDoes)
{
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->role(), QAccessible::Button);
    EXPECT_EQ(reader->text(QAccessible::Name), "Correction shortcut");
    EXPECT_EQ(reader->text(QAccessible::Description), "key 35 modifiers 6000000");
    EXPECT_FALSE(reader->state().checkable);
    button->click();
    EXPECT_TRUE(button->isDown()) << "held down while it records";
    EXPECT_EQ(reader->text(QAccessible::Description), "Press a shortcut…");
    type(Qt::Key_Escape, Qt::NoModifier, 9);
    EXPECT_FALSE(button->isDown());
    button->click();
    button->click(); // a second click ends the recording too
    EXPECT_FALSE(recorder.isRecording());
}

// The shortcut's text and the clear button's glyph stand out on their backgrounds (WCAG AA, measured
// on the rendered pixels) and the glyph is at least 16 px, under Fusion and Adwaita, light and dark.
TEST_F(ShortcutRecorderTest, TheShortcutAndTheClearGlyphReachAAInEveryLook)
{
    QToolButton *clear = recorder.findChild<QToolButton *>();
    ASSERT_TRUE(clear->isEnabled()) << "a shortcut to clear";
    for (const ContrastLook &look : everyLook()) {
        if (!applyLook(look, darkPalette))
            GTEST_SKIP() << look.style << " is not installed";
        recorder.resize(360, recorder.sizeHint().height());
        EXPECT_THAT(unreadableParts(&recorder, "shortcut recorder", look.name), ::testing::IsEmpty());
        const QImage whole = recorder.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const qreal ratio = whole.devicePixelRatio();
        const QSizeF glyph = inkExtent(whole, QRect(clear->mapTo(&recorder, QPoint()) * ratio, clear->size() * ratio));
        EXPECT_GE(std::min(glyph.width(), glyph.height()), 16.0) << look.name << ": the clear button's glyph";
        saveScreenshot(&recorder, QStringLiteral("contrast-shortcut-recorder-%1").arg(QString::fromLatin1(look.name).toLower().replace(' ', '-')));
    }
    restoreFusion();
}

// The clear button keeps the record button's height and a glyph of the style's small icon size, on a
// light desktop and a dark one (where the theme's icon may be missing).
TEST_F(ShortcutRecorderTest, TheClearButtonKeepsItsSizeInLightAndDark)
{
    const QPalette light = QApplication::palette();
    QToolButton *clear = recorder.findChild<QToolButton *>();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QApplication::setPalette(dark ? darkPalette() : light);
        recorder.resize(360, recorder.sizeHint().height());
        QApplication::processEvents();
        EXPECT_EQ(clear->height(), button->height());
        EXPECT_GE(clear->iconSize().height(), recorder.style()->pixelMetric(QStyle::PM_SmallIconSize));
        const QImage glyph = clear->icon().pixmap(clear->iconSize()).toImage();
        int inked = 0;
        for (int y = 0; y < glyph.height(); ++y)
            for (int x = 0; x < glyph.width(); ++x)
                inked += qAlpha(glyph.pixel(x, y)) > 128 ? 1 : 0;
        EXPECT_GT(inked, glyph.width() * glyph.height() / 8) << "a glyph, not a speck";
        saveScreenshot(&recorder, dark ? "shortcut-recorder-dark" : "shortcut-recorder-light");
    }
    QApplication::setPalette(light);
}

TEST_F(ShortcutRecorderTest, EscapeCancelsBackspaceAndTheClearButtonRemove)
{
    button->click();
    type(Qt::Key_Escape, Qt::NoModifier, 9);
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(shortcuts.shortcut(correctSelectionShortcut()), correctSelectionShortcut().defaultShortcut);

    button->click();
    type(Qt::Key_Backspace, Qt::NoModifier, 22);
    EXPECT_EQ(shortcuts.shortcut(correctSelectionShortcut()), std::nullopt);
    EXPECT_EQ(button->text(), "Record Shortcut");

    shortcuts.setShortcut(correctSelectionShortcut(), Shortcut{35, Qt::ControlModifier | Qt::ShiftModifier});
    recorder.setStrings(ShortcutRecorderStrings::from(Localizer("en", {})));
    QToolButton *clear = recorder.findChild<QToolButton *>();
    ASSERT_TRUE(clear->isEnabled());
    EXPECT_EQ(clear->accessibleName(), "Clear shortcut");
    clear->click();
    EXPECT_EQ(shortcuts.shortcut(correctSelectionShortcut()), std::nullopt);
    EXPECT_FALSE(clear->isEnabled());
}

TEST_F(ShortcutRecorderTest, TellsWhenAnotherProgramHoldsTheShortcut)
{
    QLabel *warning = recorder.findChild<QLabel *>();
    EXPECT_FALSE(warning->isVisible());
    shortcuts.registered.clear(); // another program took the combination
    shortcuts.refuseRegistration = true;
    recorder.setStrings(ShortcutRecorderStrings::from(Localizer("de", {})));
    EXPECT_TRUE(warning->isVisible());
    EXPECT_EQ(warning->text(), "Ein anderes Programm verwendet dieses Tastenkürzel. Wähle bitte ein anderes.");
}

} // namespace
} // namespace ww::test
