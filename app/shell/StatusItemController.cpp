#include "app/shell/StatusItemController.h"

#include "app/symbols/Symbols.h"

#include <QApplication>
#include <QEvent>
#include <QIconEngine>
#include <QKeyEvent>
#include <QPalette>

namespace ww {

namespace {

// Draws the bundled image but names the symbolic icon of the icon theme. A StatusNotifierItem host
// loads that name and recolours it to its panel's text; a tray that embeds the pixels draws the
// bundled image, in the shade chosen for the panel.
class ThemeNamedIconEngine final : public QIconEngine {
public:
    ThemeNamedIconEngine(QString name, QIcon image) : name_(std::move(name)), image_(std::move(image)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        image_.paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return image_.pixmap(size, mode, state);
    }
    // `size` is in device pixels already; the caller sets the pixmap's ratio.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal) override
    {
        return image_.pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return image_.actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return image_.availableSizes(mode, state);
    }
    QString iconName() override { return name_; }
    QIconEngine *clone() const override { return new ThemeNamedIconEngine(name_, image_); }

private:
    QString name_;
    QIcon image_;
};

QIcon trayIconForThisDesktop()
{
    return StatusItemController::trayIcon(
        StatusItemController::panelShade(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), QApplication::palette()));
}

} // namespace

StatusItemController::StatusItemController(MenuStrings strings, std::optional<QString> shortcut, QObject *parent)
    : QObject(parent), shortcut(std::move(shortcut)), strings(std::move(strings)), warningItem_(new QAction(&menu_)),
      shortcutItem_(new QAction(&menu_)), openItem_(new QAction(&menu_)), settingsItem_(new QAction(&menu_)),
      helpItem_(new QAction(&menu_)), updateItem_(new QAction(&menu_)), quitItem_(new QAction(&menu_))
{
    followPalette();
    statusItem_.setToolTip(QStringLiteral("Wordwarden"));
    connect(&statusItem_, &QSystemTrayIcon::activated, this, &StatusItemController::buttonClicked);
    buildMenu();
    // The menu belongs to the item for good: the desktop opens it on a right click, never on a left one.
    statusItem_.setContextMenu(&menu_);
    connect(&menu_, &QMenu::aboutToShow, this, [this] { onMenuAboutToShow(); });
    // The palette of the application, and the keys pressed in the open menu.
    qApp->installEventFilter(this);
    statusItem_.show();
}

StatusItemController::~StatusItemController()
{
    statusItem_.setContextMenu(nullptr);
}

QIcon StatusItemController::trayIcon(PanelShade panel)
{
    const QIcon bundled(panel == PanelShade::dark    ? QStringLiteral(":/TrayIcon-light.svg")
                        : panel == PanelShade::light ? QStringLiteral(":/TrayIcon.svg")
                                                     : QStringLiteral(":/TrayIcon-contrast.svg"));
    // Installed with the program; a copy run from its build folder has only the bundled image.
    if (QIcon::fromTheme(symbolicIconName).isNull())
        return bundled;
    return QIcon(new ThemeNamedIconEngine(symbolicIconName, bundled));
}

StatusItemController::PanelShade StatusItemController::panelShade(const QString &currentDesktop, const QPalette &palette)
{
    static const QStringList darkBars{"GNOME", "Unity", "Pantheon", "X-Cinnamon", "Budgie"};
    static const QStringList schemedPanels{"KDE", "LXQt"};
    const QStringList desktops = currentDesktop.split(':');
    for (const QString &desktop : desktops) {
        if (darkBars.contains(desktop, Qt::CaseInsensitive))
            return PanelShade::dark;
    }
    for (const QString &desktop : desktops) {
        if (schemedPanels.contains(desktop, Qt::CaseInsensitive))
            return palette.color(QPalette::WindowText).lightness() > 128 ? PanelShade::dark : PanelShade::light;
    }
    return PanelShade::unknown;
}

bool StatusItemController::eventFilter(QObject *watched, QEvent *event)
{
    // A desktop switching between light and dark gives the application a new palette.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        followPalette();
    // The open menu takes Ctrl+, and Ctrl+Q as the windows do. The items show no key: shown, it
    // would read as a shortcut of the whole desktop, which it is not.
    if (watched == &menu_ && event->type() == QEvent::KeyPress) {
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        const std::pair<QKeySequence, QAction *> keys[] = {{QKeySequence(Qt::CTRL | Qt::Key_Comma), settingsItem_},
                                                           {QKeySequence(Qt::CTRL | Qt::Key_Q), quitItem_}};
        for (const auto &[sequence, item] : keys) {
            if (sequence.matches(pressed) == QKeySequence::ExactMatch) {
                menu_.hide();
                item->trigger();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void StatusItemController::followPalette()
{
    statusItem_.setIcon(trayIconForThisDesktop());
    warningItem_->setIcon(symbolIcon(QStringLiteral("exclamationmark.triangle"), QApplication::palette().color(QPalette::WindowText)));
}

void StatusItemController::buttonClicked(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::MiddleClick)
        onOpenWindow();
}

void StatusItemController::buildMenu()
{
    warningItem_->setEnabled(false);
    shortcutItem_->setEnabled(false);
    connect(openItem_, &QAction::triggered, this, [this] { onOpenWindow(); });
    connect(settingsItem_, &QAction::triggered, this, [this] { onOpenSettings(); });
    connect(helpItem_, &QAction::triggered, this, [this] { onOpenHelp(); });
    connect(updateItem_, &QAction::triggered, this, [this] { onCheckForUpdates(); });
    connect(quitItem_, &QAction::triggered, this, [this] { onQuit(); });

    menu_.addAction(warningItem_);
    menu_.addAction(shortcutItem_);
    menu_.addSeparator();
    menu_.addAction(openItem_);
    menu_.addAction(settingsItem_);
    menu_.addAction(helpItem_);
    menu_.addAction(updateItem_);
    menu_.addSeparator();
    menu_.addAction(quitItem_);
    refreshTitles();
}

void StatusItemController::refreshTitles()
{
    warningItem_->setText(strings.otherInstance);
    warningItem_->setVisible(showsOtherInstanceWarning);
    updateItem_->setText(strings.checkForUpdates);
    shortcutItem_->setText(strings.shortcut(shortcut.value_or(strings.shortcutNotSet)));
    openItem_->setText(strings.open);
    settingsItem_->setText(strings.settings);
    helpItem_->setText(strings.help);
    quitItem_->setText(strings.quit);
}

} // namespace ww
