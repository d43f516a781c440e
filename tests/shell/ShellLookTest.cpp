// The tray menu, the tray image, the update dialog and the unreadable-settings message as drawn, in
// every language and in the dark: no title is cut. With WORDWARDEN_SCREENSHOTS set to a folder, the
// renders are saved there.
#include "app/shell/StatusItemController.h"
#include "app/shell/UnreadableSettingsMessage.h"
#include "app/updates/UpdateDialog.h"
#include "tests/support/fixtures/RenderedContrast.h"
#include "tests/support/fixtures/WidgetChecks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace ww;
using ww::test::cutTexts;
using ww::test::darkPalette;
using ww::test::tabChain;
using ww::test::ContrastLook;
using ww::test::applyLook;
using ww::test::everyLook;
using ww::test::restoreFusion;
using ww::test::unreadableParts;

namespace {

// Does nothing unless the environment variable is set, so an ordinary run writes no files. The
// folder is created on first use, and `name` comes without its ".png" ending.
void save(QWidget &widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("WORDWARDEN_SCREENSHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        widget.grab().save(QDir(folder).filePath(name + ".png"));
}

// The parameter is the language code each test hands to its Localizer; the codes are listed at
// INSTANTIATE_TEST_SUITE_P below.
class ShellLook : public testing::TestWithParam<const char *> {};

TEST_P(ShellLook, EveryMenuTitleFitsItsItem)
{
    const Localizer localizer(QString::fromLatin1(GetParam()), {});
    StatusItemController item(MenuStrings(localizer), QStringLiteral("Ctrl+Shift+]"));
    // Switched on before refreshTitles(), so that the warning's title is among those measured.
    item.showsOtherInstanceWarning = true;
    item.refreshTitles();
    QMenu &menu = item.menu();
    // The menu is never popped up here, so its style and font have to be applied by hand before
    // its size hint and font metrics are read.
    menu.ensurePolished();
    menu.resize(menu.sizeHint()); // as it pops up; adjustSize() would hold it to 2/3 of a small test screen
    for (QAction *action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        // The raw action text is measured, so an ampersand marking a shortcut letter would count
        // as a drawn character. The comparison is strict: a title exactly as wide as its item
        // fails, as it would leave no room for margins.
        const int needed = menu.fontMetrics().horizontalAdvance(action->text());
        EXPECT_LT(needed, menu.actionGeometry(action).width()) << action->text().toStdString();
        // An item may be wide enough and still lie partly outside the menu, where it would be cut
        // off.
        EXPECT_TRUE(menu.rect().contains(menu.actionGeometry(action))) << action->text().toStdString();
    }
    save(menu, QStringLiteral("tray-menu-%1").arg(GetParam()));
}

// Every state the update dialog goes through, as the updater shows them one after another.
struct DialogState {
    // Goes into failure messages and screenshot names; the dialog test also compares it with
    // "downloaded" to pick the state that shows a path.
    const char *name;
    // Changes the dialog it is given instead of making one, so a single dialog can be led through
    // all the states.
    std::function<void(UpdateDialog &, const Localizer &)> show;
};

// The order matters: the tests play the list on one dialog, so "downloading" comes after
// "available" has handed over a release, and anything an earlier state leaves behind shows up in
// the checks of the next.
std::vector<DialogState> dialogStates()
{
    // Version 0.2.0 is above the 0.1.0 that the tests give the dialog as its own.
    const UpdateRelease release{QVersionNumber(0, 2, 0), QUrl("https://w.example/n"), QUrl("https://w.example/d.deb"), {}};
    using Check = UpdateCheckOutcome::Kind;
    using Download = UpdateDownloadOutcome::Kind;
    // Builds the step for one check result. The inner lambda captures by value because it is
    // called after dialogStates() has returned. Only `newer` carries the release; the other kinds
    // get an empty optional.
    const auto outcome = [release](Check kind) {
        return [kind, release](UpdateDialog &d, const Localizer &l) {
            d.showOutcome(l, {kind, kind == Check::newer ? std::optional(release) : std::nullopt});
        };
    };
    // Same pattern for download results: only `saved` has a path, while `failed` and
    // `hashMismatch` pass an empty string.
    const auto download = [](Download kind) {
        return [kind](UpdateDialog &d, const Localizer &l) {
            d.showDownload(l, {kind, kind == Download::saved ? QStringLiteral("/home/ada/Downloads/wordwarden_0.2.0_amd64.deb") : QString()});
        };
    };
    return {
        {"checking", [](UpdateDialog &d, const Localizer &l) { d.showChecking(l); }},
        {"up-to-date", outcome(Check::upToDate)},
        {"unreachable", outcome(Check::unreachable)},
        {"invalid-feed", outcome(Check::invalidFeed)},
        {"available", outcome(Check::newer)},
        {"downloading", [](UpdateDialog &d, const Localizer &l) { d.showDownloading(l); }},
        {"download-failed", download(Download::failed)},
        {"hash-mismatch", download(Download::hashMismatch)},
        {"downloaded", download(Download::saved)},
    };
}

// The dialog's visible buttons from left to right, as the eye reads them.
std::vector<QWidget *> buttonsLeftToRight(UpdateDialog &dialog)
{
    // isVisibleTo() asks whether a button would show along with the dialog, whatever the dialog's
    // own state. Disabled buttons are left out because Tab passes over them, and this list is
    // compared with the tab chain.
    std::vector<QWidget *> buttons;
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        if (button->isVisibleTo(&dialog) && button->isEnabled())
            buttons.push_back(button);
    // Positions are mapped to the dialog because x() is relative to a button's parent: two buttons
    // in different containers could both report 0.
    std::sort(buttons.begin(), buttons.end(),
              [&](QWidget *a, QWidget *b) { return a->mapTo(&dialog, QPoint()).x() < b->mapTo(&dialog, QPoint()).x(); });
    return buttons;
}

// Whether `label` lays `path` out on one line, as the label's text engine breaks it.
bool pathIsOnOneLine(const QLabel *label, const QString &path)
{
    // A caller that found no label gets false, which fails its expectation instead of crashing the
    // test.
    if (!label)
        return false;
    // QLabel does not give access to its lines, so the text is laid out again in a document with
    // the same font and width. The margin is set to 0 because a document's default margin would
    // narrow the lines and move the breaks.
    QTextDocument document;
    document.setDefaultFont(label->font());
    document.setDocumentMargin(0);
    document.setPlainText(label->text());
    document.setTextWidth(label->contentsRect().width());
    document.documentLayout()->documentSize(); // lays the lines out
    // A null cursor means that the path is not in the text at all, so a true result also proves
    // that the label names it.
    const QTextCursor found = document.find(path);
    if (found.isNull())
        return false;
    // The cursor counts from the start of the document, the layout from the start of its block. In
    // a block starting at 40, a path found at 45 is at position 5 of the layout.
    const QTextBlock block = document.findBlock(found.selectionStart());
    const QTextLayout *layout = block.layout();
    const QTextLine first = layout->lineForTextPosition(found.selectionStart() - block.position());
    // selectionEnd() is one past the last character. For a path at 5 to 14 it is 15, which may
    // already belong to the next line, hence the 1 taken off.
    const QTextLine last = layout->lineForTextPosition(found.selectionEnd() - 1 - block.position());
    return first.isValid() && first.lineNumber() == last.lineNumber();
}

TEST_P(ShellLook, TheUpdateDialogReadsWellInEveryState)
{
    const Localizer localizer(QString::fromLatin1(GetParam()), {});
    // The palette belongs to the whole application, so it is kept here and put back at the end;
    // later tests would otherwise run in the dark one.
    const QPalette original = QApplication::palette();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/org.wordwarden.Wordwarden.svg")));
    for (const auto &[shade, palette] : {std::pair{"light", original}, std::pair{"dark", darkPalette()}}) {
        QApplication::setPalette(palette);
        // Made after the palette is set and once per shade, so that nothing is carried over from
        // light to dark.
        UpdateDialog dialog(QVersionNumber(0, 1, 0));
        // Qt treats the dialog as shown and lays it out, but no window appears on the screen.
        dialog.setAttribute(Qt::WA_DontShowOnScreen);
        for (const DialogState &state : dialogStates()) {
            const std::string what = std::string(GetParam()) + " " + shade + " " + state.name;
            state.show(dialog, localizer);
            // Each state brings other texts and buttons, so the dialog is fitted to them before
            // anything is measured.
            dialog.adjustSize();
            EXPECT_THAT(cutTexts(&dialog), testing::IsEmpty()) << what;
            EXPECT_EQ(tabChain(&dialog), buttonsLeftToRight(dialog)) << what << ": Tab goes through the buttons as they are shown";
            const auto buttons = buttonsLeftToRight(dialog);
            // The cast holds because buttonsLeftToRight() collects nothing but QPushButtons.
            const auto isDefault = [](QWidget *b) { return static_cast<QPushButton *>(b)->isDefault(); };
            // Only shown and enabled buttons are counted, so a default button that the state hides
            // or disables gives 0 and fails, as do two defaults.
            EXPECT_EQ(std::count_if(buttons.begin(), buttons.end(), isDefault), 1) << what << ": Return presses a shown button";
            if (std::string_view(state.name) == "downloaded") {
                // The message label is recognised by its accessible name, which equals the
                // dialog's message. If none matches, the pointer stays null and pathIsOnOneLine()
                // returns false.
                const QLabel *message = nullptr;
                for (const QLabel *candidate : dialog.findChildren<QLabel *>())
                    if (candidate->accessibleName() == dialog.message())
                        message = candidate;
                EXPECT_TRUE(pathIsOnOneLine(message, QStringLiteral("/home/ada/Downloads/wordwarden_0.2.0_amd64.deb"))) << what;
            }
            // In German and dark, the last state is saved as "update-downloaded-de-dark.png".
            save(dialog, QStringLiteral("update-%1-%2-%3").arg(QString::fromLatin1(state.name), GetParam(), QString::fromLatin1(shade)));
        }
        // Sent once per shade, after the loop, so the dialog is in its "downloaded" state when
        // Escape reaches it.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible()) << "Escape closes the dialog";
    }
    QApplication::setPalette(original);
}

// In every state of the update dialog, its texts are readable on its background and its buttons'
// titles on their fill (WCAG AA, measured on the rendered pixels), under Fusion and Adwaita, light
// and dark.
TEST(UpdateDialogContrast, EveryTextAndControlReachesAAInEveryLookAndState)
{
    const Localizer localizer(QStringLiteral("en"), {});
    for (const ContrastLook &look : everyLook()) {
        if (!applyLook(look, darkPalette))
            GTEST_SKIP() << look.style << " is not installed";
        // A new dialog for each look, made once the look is applied, so no style or palette of the
        // previous look clings to it.
        UpdateDialog dialog(QVersionNumber(0, 1, 0));
        dialog.show();
        for (const DialogState &state : dialogStates()) {
            state.show(dialog, localizer);
            dialog.adjustSize();
            EXPECT_THAT(unreadableParts(&dialog, std::string("update ") + state.name, look.name), testing::IsEmpty());
            // The look's name is lower-cased and its spaces become hyphens, so that it fits the
            // other parts of the file name.
            ww::test::saveScreenshot(&dialog, QStringLiteral("contrast-update-%1-%2")
                                                  .arg(QString::fromLatin1(state.name), QString::fromLatin1(look.name).toLower().replace(' ', '-')));
        }
        dialog.hide();
    }
    // The looks change the style of the whole application, which later tests would otherwise
    // inherit.
    restoreFusion();
}

TEST_P(ShellLook, TheUnreadableSettingsMessageReadsWell)
{
    const Localizer localizer(QString::fromLatin1(GetParam()), {});
    const QPalette original = QApplication::palette();
    const QString file = QStringLiteral("/home/ada/.config/Wordwarden/org.wordwarden.Wordwarden.json");
    for (const auto &[shade, palette] : {std::pair{"light", original}, std::pair{"dark", darkPalette()}}) {
        QApplication::setPalette(palette);
        // The two outcomes for a damaged file: moved aside under a name ending in ".damaged"
        // (true), or left where it was (false). The path given here is the one the message has to
        // name.
        for (const auto &[state, kept] : {std::pair{"moved", UnreadableSettingsFile{file + ".damaged", true}},
                                          std::pair{"left", UnreadableSettingsFile{file, false}}}) {
            const std::string what = std::string(GetParam()) + " " + shade + " " + state;
            UnreadableSettingsMessage message(kept, localizer);
            message.setAttribute(Qt::WA_DontShowOnScreen);
            message.show();
            EXPECT_THAT(cutTexts(&message), testing::IsEmpty()) << what;
            // "qt_msgbox_label" is the object name QMessageBox gives its text label. Should it not
            // be found, the null pointer makes the check fail.
            EXPECT_TRUE(pathIsOnOneLine(message.findChild<QLabel *>(QStringLiteral("qt_msgbox_label")), kept.keptAt)) << what;
            EXPECT_FALSE(message.windowTitle().isEmpty()) << what;
            save(message, QStringLiteral("settings-unreadable-%1-%2-%3").arg(state, GetParam(), shade));
            // Closing is tried on each message, so every round starts with a new one.
            QTest::keyClick(&message, Qt::Key_Return);
            EXPECT_FALSE(message.isVisible()) << what << ": Return closes it";
        }
    }
    QApplication::setPalette(original);
}

// Each TEST_P above runs once per code: three tests in four languages make twelve. A language
// added to the program is covered once its code is added here.
INSTANTIATE_TEST_SUITE_P(Languages, ShellLook, testing::Values("en", "de", "fr", "tr"));

// A settings folder deeper than the screen is wide: the message names the whole path, broken over
// lines, and keeps to the screen.
TEST(ShellLookLongPath, TheUnreadableSettingsMessageKeepsToTheScreen)
{
    // The folder name has 26 characters, so 60 of them make 1560; with the 10 before and the 30 of
    // the file name, the path is 1600 characters long.
    const QString file = QStringLiteral("/home/ada/") + QStringLiteral("settings-of-every-program/").repeated(60)
                         + QStringLiteral("org.wordwarden.Wordwarden.json");
    UnreadableSettingsMessage message(UnreadableSettingsFile{file, false}, Localizer(QStringLiteral("en"), {}));
    message.setAttribute(Qt::WA_DontShowOnScreen);
    message.show();
    EXPECT_LE(message.width(), QApplication::primaryScreen()->availableGeometry().width());
    // The minimum is checked as well, since a layout that needs more than the screen's width could
    // still force the window wider later.
    EXPECT_LE(message.minimumSizeHint().width(), QApplication::primaryScreen()->availableGeometry().width());
    // The text must hold the path unaltered: shortening it, or putting characters into it to allow
    // line breaks, would fail here.
    EXPECT_TRUE(message.text().contains(file));
}

TEST(ShellLookDark, TheMenuAndTheTrayImageFollowADarkDesktop)
{
    const QPalette original = QApplication::palette();
    // Set before the controller is made, so this covers starting on a dark desktop; the warning
    // triangle's test below covers the change while running.
    QApplication::setPalette(darkPalette());
    StatusItemController item(MenuStrings(Localizer(QStringLiteral("de"), {})), std::nullopt);
    item.showsOtherInstanceWarning = true;
    item.refreshTitles();
    item.menu().resize(item.menu().sizeHint());
    save(item.menu(), QStringLiteral("tray-menu-de-dark"));

    // The tray image in its shades, large enough to look at, on the panel colours it is meant for:
    // the one of unknown shade on a light and on a dark panel.
    using Shade = StatusItemController::PanelShade;
    // Four cells of 88 by 88 pixels, each with a 66 pixel image and a margin of 11 on every side
    // (11 + 66 + 11 = 88). A new QImage is uninitialised, but the four filled squares cover it
    // completely.
    QImage panels(4 * 88, 88, QImage::Format_ARGB32);
    QPainter painter(&panels);
    const QColor lightPanel(0xef, 0xf0, 0xf1);
    const QColor darkPanel(0x23, 0x26, 0x29);
    // The shade names the panel, not the ink: `Shade::light` asks for the image to put on a light
    // panel.
    const QPixmap onLight = StatusItemController::trayIcon(Shade::light).pixmap(66, 66);
    const QPixmap onDark = StatusItemController::trayIcon(Shade::dark).pixmap(66, 66);
    const QPixmap onEither = StatusItemController::trayIcon(Shade::unknown).pixmap(66, 66);
    const std::pair<QColor, QPixmap> cells[] = {{lightPanel, onLight}, {darkPanel, onDark}, {lightPanel, onEither}, {darkPanel, onEither}};
    for (int i = 0; i < 4; ++i) {
        painter.fillRect(88 * i, 0, 88, 88, cells[i].first);
        painter.drawPixmap(88 * i + 11, 11, cells[i].second);
    }
    // Ended by hand because `panels` is saved further down, while the painter is still in scope.
    painter.end();
    EXPECT_NE(onLight.toImage(), onDark.toImage()) << "a dark panel gets the light image";
    // Counts the nearly opaque pixels at both ends of the lightness scale; soft edges and middle
    // tones count for neither. The image for an unknown panel needs more than 300 of each, out of
    // 66 * 66 = 4356 pixels.
    int darkInk = 0;
    int lightInk = 0;
    const QImage either = onEither.toImage();
    for (int y = 0; y < either.height(); ++y)
        for (int x = 0; x < either.width(); ++x)
            if (const QColor c = either.pixelColor(x, y); c.alpha() > 200) {
                darkInk += c.lightness() < 80 ? 1 : 0;
                lightInk += c.lightness() > 180 ? 1 : 0;
            }
    EXPECT_GT(darkInk, 300) << "dark strokes for a light panel";
    EXPECT_GT(lightInk, 300) << "edged in light for a dark one";
    EXPECT_FALSE(item.statusItem().icon().isNull());
    // The save() call earlier in this test has already created the folder.
    if (const QString folder = qEnvironmentVariable("WORDWARDEN_SCREENSHOTS"); !folder.isEmpty())
        panels.save(QDir(folder).filePath("tray-icon.png"));
    QApplication::setPalette(original);
}

// The lightness of the darkest and of the lightest drawn pixel of an icon as a menu draws it.
std::pair<int, int> inkLightness(const QIcon &icon, QIcon::Mode mode)
{
    const QImage image = icon.pixmap(16, 16, mode).toImage();
    // Starting at the opposite ends lets the first counted pixel set both values. An icon with no
    // nearly opaque pixel gives {255, 0}.
    int darkest = 255;
    int lightest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); c.alpha() > 200) {
                darkest = std::min(darkest, c.lightness());
                lightest = std::max(lightest, c.lightness());
            }
    return {darkest, lightest};
}

TEST(ShellLookDark, TheWarningTriangleFollowsTheDesktopTurningDark)
{
    const QPalette original = QApplication::palette();
    StatusItemController item(MenuStrings(Localizer(QStringLiteral("en"), {})), std::nullopt);
    item.showsOtherInstanceWarning = true;
    item.refreshTitles();
    // With the warning switched on, it is the menu's first action. The same pointer is used
    // throughout, so it is this action's icon that has to change.
    QAction *warning = item.menu().actions().constFirst();
    // `second` is the lightest pixel, so one comparison bounds them all; on the dark menu `first`,
    // the darkest, does the same from below.
    EXPECT_LT(inkLightness(warning->icon(), QIcon::Normal).second, 128) << "dark ink on a light menu";

    // refreshTitles() is not called again: the icon has to follow the palette by itself, and the
    // next line expects it before any queued event has been processed.
    QApplication::setPalette(darkPalette());
    EXPECT_GT(inkLightness(warning->icon(), QIcon::Normal).first, 128) << "light ink on a dark menu";
    // Lets pending events from the palette change reach the menu before it is sized and drawn.
    QApplication::processEvents();
    item.menu().resize(item.menu().sizeHint());
    save(item.menu(), QStringLiteral("tray-menu-en-turned-dark"));
    QApplication::setPalette(original);
    EXPECT_LT(inkLightness(warning->icon(), QIcon::Normal).second, 128) << "and back";
}

TEST(TrayImage, TakesTheShadeOfThePanel)
{
    QPalette light;
    light.setColor(QPalette::WindowText, QColor(0x23, 0x26, 0x29));
    QPalette dark = darkPalette();
    using Shade = StatusItemController::PanelShade;
    struct Case {
        const char *desktop;
        // A reference, so the palettes must outlive the cases; `light` and `dark` are locals of
        // the test and do.
        const QPalette &palette;
        Shade shade;
    };
    // Under KDE the result changes with the palette. GNOME and Cinnamon give a dark panel even
    // with a light palette, and "ubuntu:GNOME" shows that the desktop may be one entry of a
    // colon-separated list. XFCE and an empty name give unknown.
    for (const Case &c : {Case{"KDE", light, Shade::light}, Case{"KDE", dark, Shade::dark}, Case{"LXQt", dark, Shade::dark},
                          Case{"ubuntu:GNOME", light, Shade::dark}, Case{"X-Cinnamon", light, Shade::dark},
                          // The panel's own shade, unknown here: a dark program palette says nothing of it.
                          Case{"XFCE", dark, Shade::unknown}, Case{"", dark, Shade::unknown}, Case{"", light, Shade::unknown}})
        EXPECT_EQ(StatusItemController::panelShade(QString::fromLatin1(c.desktop), c.palette), c.shade) << c.desktop;
}

// Installed, the tray item names the symbolic theme icon, which a StatusNotifierItem host recolours
// to its panel's text; the pixels it hands a tray that embeds them stay the bundled image's. Run
// from the build folder, with no such icon in the theme, it names nothing.
TEST(TrayImage, NamesTheSymbolicThemeIconOnceInstalled)
{
    // Search paths and theme name are global to the application; both are put back at the end of
    // the test.
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    QTemporaryDir icons;
    ASSERT_TRUE(icons.isValid());
    // Qt looks for a theme as a folder of that name holding an index.theme, so this small one
    // stands in for an installed theme.
    const QDir hicolor(icons.filePath(QStringLiteral("hicolor")));
    ASSERT_TRUE(QDir().mkpath(hicolor.filePath(QStringLiteral("symbolic/apps"))));
    QFile index(hicolor.filePath(QStringLiteral("index.theme")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    // Scalable from 8 to 512 covers the sizes of 22 and 66 pixels asked for below.
    index.write("[Icon Theme]\nName=Hicolor\nDirectories=symbolic/apps\n\n"
                "[symbolic/apps]\nMinSize=8\nSize=16\nMaxSize=512\nType=Scalable\n");
    index.close();
    QIcon::setThemeSearchPaths({icons.path()});
    QIcon::setThemeName(QStringLiteral("hicolor"));

    const QString name = QString(StatusItemController::symbolicIconName);
    // The theme exists by now but holds no icon yet, so this checks the case of a program that is
    // not installed.
    EXPECT_TRUE(StatusItemController::trayIcon(StatusItemController::PanelShade::dark).name().isEmpty());
    ASSERT_TRUE(QFile::copy(QStringLiteral(WORDWARDEN_SYMBOLIC_ICON), hicolor.filePath("symbolic/apps/" + name + ".svg")));
    QIcon::setThemeSearchPaths({icons.path()}); // drops the theme's cached look-ups

    using Shade = StatusItemController::PanelShade;
    for (const auto &[panel, bundled] : {std::pair{Shade::light, QStringLiteral(":/TrayIcon.svg")},
                                         std::pair{Shade::dark, QStringLiteral(":/TrayIcon-light.svg")},
                                         std::pair{Shade::unknown, QStringLiteral(":/TrayIcon-contrast.svg")}}) {
        const QIcon icon = StatusItemController::trayIcon(panel);
        EXPECT_EQ(icon.name(), name);
        EXPECT_EQ(icon.pixmap(22, 22).toImage(), QIcon(bundled).pixmap(22, 22).toImage()) << "embedded trays keep the shade";
    }

    // The symbolic icon as two panels recolour it to their text colours: it must read on both.
    const QImage symbolic = QIcon::fromTheme(name).pixmap(66, 66).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(symbolic.isNull());
    QImage panels(2 * 88, 88, QImage::Format_ARGB32);
    QPainter painter(&panels);
    // Each pair is a panel colour and its text colour; the second swaps the two.
    const std::pair<QColor, QColor> looks[] = {{QColor(0xef, 0xf0, 0xf1), QColor(0x23, 0x26, 0x29)},
                                               {QColor(0x23, 0x26, 0x29), QColor(0xef, 0xf0, 0xf1)}};
    int x = 0;
    int inked = 0;
    for (const auto &[panel, text] : looks) {
        painter.fillRect(x, 0, 88, 88, panel);
        // A copy for each panel: writing to it detaches it, so `symbolic` keeps the alpha values
        // that the second round reads again.
        QImage tinted = symbolic;
        for (int py = 0; py < tinted.height(); ++py)
            for (int px = 0; px < tinted.width(); ++px) {
                QColor c = text;
                // Only the icon's opacity is kept and its own colours are dropped, as when a panel
                // recolours it.
                c.setAlpha(qAlpha(symbolic.pixel(px, py)));
                inked += c.alpha() > 200 ? 1 : 0;
                tinted.setPixelColor(px, py, c);
            }
        painter.drawImage(x + 11, 11, tinted);
        x += 88;
    }
    painter.end();
    // Both rounds add the same number, since the alpha does not depend on the text colour; the
    // icon itself thus needs more than 400 solid pixels.
    EXPECT_GT(inked, 2 * 400) << "a shield and a check mark, not a speck";
    if (const QString folder = qEnvironmentVariable("WORDWARDEN_SCREENSHOTS"); !folder.isEmpty())
        panels.save(QDir(folder).filePath("tray-icon-symbolic.png"));

    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(themeName);
}

// A panel recolours a symbolic icon by setting the colour of what it fills (and, where it follows the
// colour scheme's stylesheet, the text colour): an outline drawn with strokes would stay unrecoloured.
TEST(TrayImage, TheSymbolicIconIsFilledInTheSchemeTextColour)
{
    QFile svg(QStringLiteral(WORDWARDEN_SYMBOLIC_ICON));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(svg.readAll());
    // The word may not occur anywhere in the file, not even in an attribute such as stroke="none"
    // or in a comment.
    EXPECT_FALSE(text.contains(QStringLiteral("stroke")));
    EXPECT_TRUE(text.contains(QStringLiteral("id=\"current-color-scheme\"")));
    // Equal counts stand for every path carrying the class and the fill. The match is literal:
    // with the two attributes swapped or spaced differently, a path would not be counted and the
    // test would fail.
    EXPECT_EQ(text.count(QStringLiteral("<path")), text.count(QStringLiteral("class=\"ColorScheme-Text\" fill=\"currentColor\"")));
}

} // namespace
