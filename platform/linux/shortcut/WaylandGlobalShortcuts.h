#pragma once

#include "app/ports/GlobalShortcuts.h"
#include "platform/linux/portal/GlobalShortcutsPortal.h"
#include "platform/linux/portal/PortalShortcutSession.h"
#include "platform/linux/shortcut/X11GlobalShortcuts.h"

#include <QHash>
#include <QObject>

#include <memory>

namespace ww {

// The global shortcuts in a Wayland session. The X11 grab stays, for XWayland windows; where the
// desktop offers the GlobalShortcuts portal, each registered name is bound through it too, with its
// stored shortcut as the preferred trigger, and the portal's activations are its key-downs. While
// the portal binds (the user may be choosing), the name counts as registered; once the portal
// declined it, failed or closed the session, only the grab counts.
class WaylandGlobalShortcuts final : public QObject, public GlobalShortcuts {
    Q_OBJECT

public:
    WaylandGlobalShortcuts(QSettings &settings, std::unique_ptr<GlobalShortcutsPortal> portal, QObject *parent = nullptr);
    ~WaylandGlobalShortcuts() override;

    bool registerShortcut(const ShortcutName &name) override;
    void unregisterShortcut(const ShortcutName &name) override;
    bool isRegistered(const ShortcutName &name) const override;
    [[nodiscard]] std::unique_ptr<Subscription> onKeyDown(const ShortcutName &name, std::function<void()> onPress) override;
    void press(const ShortcutName &name) override { grab_.press(name); }

    std::optional<Shortcut> shortcut(const ShortcutName &name) const override { return grab_.shortcut(name); }
    void setShortcut(const ShortcutName &name, std::optional<Shortcut> shortcut) override;
    QString displayText(const Shortcut &shortcut) const override { return grab_.displayText(shortcut); }
    void setPaused(bool paused) override { grab_.setPaused(paused); }
    bool canStore(const Shortcut &shortcut) const override { return grab_.canStore(shortcut); }

    PortalBinding portalBinding(const ShortcutName &name) const override;
    QString portalTriggerDescription(const ShortcutName &name) const override;
    // Binds the name anew through the portal's dialog (its own dialog where it has one).
    void changeThroughPortal(const ShortcutName &name) override;
    [[nodiscard]] std::unique_ptr<Subscription> onPortalChange(std::function<void()> onChange) override;

    // The name's binding through the portal; none before it was registered.
    PortalShortcutSession *portalSession(const ShortcutName &name) const;

signals:
    // A name's portal binding changed: bound, declined, closed, or its trigger.
    void portalChanged();

private:
    static QString description(const ShortcutName &name);

    X11GlobalShortcuts grab_;
    std::unique_ptr<GlobalShortcutsPortal> portal_;
    QHash<QString, PortalShortcutSession *> sessions_;
};

} // namespace ww
