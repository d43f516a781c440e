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
    Callback onMenuWillOpen = [] {};
    std::optional<QString> shortcut;
    MenuStrings strings;
    bool showsOtherInstanceWarning = false;

    // Applies strings, shortcut and showsOtherInstanceWarning to the menu.
    void refreshTitles();

    QSystemTrayIcon &statusItem() { return statusItem_; }
    QMenu &menu() { return menu_; }

    // The tray image for a panel of this text colour: dark strokes on light panels, light on dark.
    static QIcon trayIcon(const QColor &panelText);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buttonClicked(QSystemTrayIcon::ActivationReason reason);
    void buildMenu();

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
