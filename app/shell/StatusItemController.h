#pragma once

#include "app/shell/MenuStrings.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include <functional>
#include <optional>

namespace ww {

// The tray item and its menu. A left (or middle) click opens the editor window; the menu opens on a
// right click, after the owner refreshed what it shows. Each entry calls one of the owner's callbacks.
class StatusItemController final : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void()>;

    StatusItemController(MenuStrings strings, std::optional<QString> shortcut, QObject *parent = nullptr);
    ~StatusItemController() override;

    Callback onOpenWindow = [] {};
    Callback onOpenSettings = [] {};
    Callback onOpenHelp = [] {};
    Callback onQuit = [] {};
    Callback onCheckForUpdates = [] {};
    Callback onMenuAboutToShow = [] {};
    std::optional<QString> shortcut;
    MenuStrings strings;
    bool showsOtherInstanceWarning = false;

    // Applies strings, shortcut and showsOtherInstanceWarning to the menu.
    void refreshTitles();

    QSystemTrayIcon &statusItem() { return statusItem_; }
    QMenu &menu() { return menu_; }

    // The symbolic icon the install puts into the hicolor theme, for panels that recolour icons.
    static constexpr QLatin1StringView symbolicIconName{"org.wordwarden.Wordwarden-symbolic"};
    // How the panel the tray item sits on is shaded, as far as the program can know.
    enum class PanelShade { light, dark, unknown };
    // The tray image: dark strokes on a light panel, light ones on a dark panel, dark strokes edged in
    // light on a panel of unknown shade; named after the symbolic theme icon when the theme has it,
    // which hosts that recolour icons use instead.
    static QIcon trayIcon(PanelShade panel);
    // GNOME's top bar, and those of the desktops built like it, is dark whatever the application
    // theme; Plasma's and LXQt's panels follow the colour scheme the desktop hands the application.
    // Elsewhere the panel's shade is its own, whatever the program's palette.
    static PanelShade panelShade(const QString &currentDesktop, const QPalette &palette);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buttonClicked(QSystemTrayIcon::ActivationReason reason);
    void buildMenu();
    // The tray image and the warning triangle in the shade of the current palette.
    void followPalette();

    QSystemTrayIcon statusItem_;
    QMenu menu_;
    QAction *warningItem_;
    QAction *shortcutItem_;
    QAction *openItem_;
    QAction *settingsItem_;
    QAction *helpItem_;
    QAction *updateItem_;
    QAction *quitItem_;
};

} // namespace ww
