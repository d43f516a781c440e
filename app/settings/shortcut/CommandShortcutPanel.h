#pragma once

#include "app/services/localization/Localizer.h"
#include "app/ports/GlobalShortcuts.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace ww {

// Where no shortcut portal keeps the shortcut in a Wayland session (none offers it, or it declined,
// failed or closed it): how to bind the program's command to a key in the desktop's own keyboard
// settings and, on GNOME, a button that adds it as a custom shortcut on the stored shortcut's key.
// Hidden where the program hears its shortcut itself. `package` must outlive it.
class CommandShortcutPanel final : public QWidget {
    Q_OBJECT

public:
    CommandShortcutPanel(GlobalShortcuts &package, const Localizer &localizer, QWidget *parent = nullptr);

    void setLocalizer(const Localizer &localizer);
    // The command the desktop runs: this program's own path, so a build outside PATH works too.
    static QString command();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void addToGnome();
    void refresh();

    GlobalShortcuts &package_;
    std::unique_ptr<GlobalShortcuts::Subscription> portalChange_;
    Localizer localizer_;
    QLabel *hint_;
    QLabel *command_;
    QPushButton *addButton_;
    QLabel *status_;
};

} // namespace ww
