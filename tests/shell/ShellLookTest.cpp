// The tray menu, the tray image and the update dialog as drawn, in every language and in the dark:
// no title is cut. With WORDWARDEN_SCREENSHOTS set to a folder, the renders are saved there.
#include "app/shell/StatusItemController.h"
#include "platform/linux/updates/UpdateDialog.h"
#include "tests/support/fixtures/WidgetChecks.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QStyle>

#include <gtest/gtest.h>

using namespace ww;
using ww::test::darkPalette;

namespace {

void save(QWidget &widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("WORDWARDEN_SCREENSHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        widget.grab().save(QDir(folder).filePath(name + ".png"));
}

class ShellLook : public testing::TestWithParam<const char *> {};

TEST_P(ShellLook, EveryMenuTitleFitsItsItem)
{
    const Localizer localizer(QString::fromLatin1(GetParam()), {});
    StatusItemController item(MenuStrings(localizer), QStringLiteral("Ctrl+Shift+]"));
    item.showsOtherInstanceWarning = true;
    item.refreshTitles();
    QMenu &menu = item.menu();
    menu.ensurePolished();
    menu.adjustSize();
    for (QAction *action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const int needed = menu.fontMetrics().horizontalAdvance(action->text());
        EXPECT_LT(needed, menu.actionGeometry(action).width()) << action->text().toStdString();
    }
    save(menu, QStringLiteral("tray-menu-%1").arg(GetParam()));
}

TEST_P(ShellLook, TheUpdateDialogShowsItsWholeMessage)
{
    const Localizer localizer(QString::fromLatin1(GetParam()), {});
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/org.wordwarden.Wordwarden.svg")));
    UpdateDialog dialog(QVersionNumber(0, 1, 0));
    const UpdateRelease release{QVersionNumber(0, 2, 0), QUrl("https://w.example/n"), QUrl("https://w.example/d.deb"), {}};
    dialog.showOutcome(localizer, {UpdateCheckOutcome::Kind::newer, release});
    dialog.adjustSize();
    EXPECT_GE(dialog.width(), dialog.sizeHint().width());
    save(dialog, QStringLiteral("update-available-%1").arg(GetParam()));

    dialog.showOutcome(localizer, {UpdateCheckOutcome::Kind::unreachable, std::nullopt});
    dialog.adjustSize();
    EXPECT_GE(dialog.height(), dialog.sizeHint().height());
    save(dialog, QStringLiteral("update-unreachable-%1").arg(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Languages, ShellLook, testing::Values("en", "de", "fr", "tr"));

TEST(ShellLookDark, TheMenuAndTheTrayImageFollowADarkDesktop)
{
    const QPalette original = QApplication::palette();
    QApplication::setPalette(darkPalette());
    StatusItemController item(MenuStrings(Localizer(QStringLiteral("de"), {})), std::nullopt);
    item.showsOtherInstanceWarning = true;
    item.refreshTitles();
    item.menu().adjustSize();
    save(item.menu(), QStringLiteral("tray-menu-de-dark"));

    // The tray image in both shades, large enough to look at, on the panel colour it is meant for.
    QImage panels(2 * 88, 88, QImage::Format_ARGB32);
    QPainter painter(&panels);
    painter.fillRect(0, 0, 88, 88, QColor(0xef, 0xf0, 0xf1));
    painter.fillRect(88, 0, 88, 88, QColor(0x23, 0x26, 0x29));
    const QPixmap onLight = StatusItemController::trayIcon(false).pixmap(66, 66);
    const QPixmap onDark = StatusItemController::trayIcon(true).pixmap(66, 66);
    painter.drawPixmap(11, 11, onLight);
    painter.drawPixmap(99, 11, onDark);
    painter.end();
    EXPECT_NE(onLight.toImage(), onDark.toImage()) << "a dark panel gets the light image";
    EXPECT_FALSE(item.statusItem().icon().isNull());
    if (const QString folder = qEnvironmentVariable("WORDWARDEN_SCREENSHOTS"); !folder.isEmpty())
        panels.save(QDir(folder).filePath("tray-icon.png"));
    QApplication::setPalette(original);
}

TEST(TrayImage, TakesTheShadeOfThePanel)
{
    QPalette light;
    light.setColor(QPalette::WindowText, QColor(0x23, 0x26, 0x29));
    QPalette dark = darkPalette();
    EXPECT_FALSE(StatusItemController::panelIsDark(QString(), light));
    EXPECT_TRUE(StatusItemController::panelIsDark(QString(), dark));
    EXPECT_FALSE(StatusItemController::panelIsDark(QStringLiteral("KDE"), light)) << "Plasma's panel follows the palette";
    EXPECT_TRUE(StatusItemController::panelIsDark(QStringLiteral("ubuntu:GNOME"), light)) << "GNOME's top bar is always dark";
    EXPECT_TRUE(StatusItemController::panelIsDark(QStringLiteral("X-Cinnamon"), light));
    EXPECT_FALSE(StatusItemController::panelIsDark(QStringLiteral("XFCE"), light));
}

} // namespace
