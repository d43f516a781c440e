#pragma once

#include "app/onboarding/DesktopSession.h"
#include "app/onboarding/HelpStrings.h"

#include <QObject>

#include <functional>
#include <optional>

namespace ww {

// The help window's texts and the global shortcut as it is shown there. Main thread only.
class HelpModel final : public QObject {
    Q_OBJECT

public:
    // The display text of the shortcut stored for correcting a selection; nothing when none is set
    // or the stored one cannot be read. The shortcut package gives it.
    using CurrentShortcut = std::function<std::optional<QString>()>;

    // `undoShortcut`: the display text of the key that undoes a correction while the card shows it;
    // nothing where no key does.
    HelpModel(HelpStrings strings, CurrentShortcut currentShortcut, DesktopSession session = {},
              CurrentShortcut undoShortcut = {}, QObject *parent = nullptr);

    const HelpStrings &strings() const { return strings_; }
    // The help tells what holds in this session: no tray menu where no tray shows, the desktop's
    // shortcut in a Wayland session.
    const DesktopSession &session() const { return session_; }
    const QString &shortcut() const { return shortcut_; }
    const std::optional<QString> &undoShortcut() const { return undoShortcut_; }

    // Publishes the new texts, then refreshes the shortcut so a missing one reads in the new language.
    void setStrings(HelpStrings strings);
    // Reads the shortcut (and the undo key, which gives way to it) again; announces it every time,
    // changed or not.
    void refreshShortcut();

signals:
    void stringsChanged();
    void shortcutChanged(const QString &shortcut);

private:
    QString describedShortcut() const;

    HelpStrings strings_;
    CurrentShortcut currentShortcut_;
    DesktopSession session_;
    CurrentShortcut currentUndoShortcut_;
    QString shortcut_;
    std::optional<QString> undoShortcut_;
};

} // namespace ww
