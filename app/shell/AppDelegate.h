#pragma once

#include "app/flow/hotkey/GlobalShortcuts.h"
#include "app/flow/hotkey/HotkeyLogging.h"
#include "app/flow/hotkey/HotkeyService.h"
#include "app/flow/localization/Localizer.h"
#include "app/flow/settings/SettingsStore.h"
#include "app/shell/ActivityKeeper.h"
#include "app/shell/AppUpdates.h"
#include "app/shell/CorrectionGraph.h"
#include "app/shell/CorrectionServiceProvider.h"
#include "app/shell/OtherInstanceChecking.h"
#include "app/shell/QtTranslations.h"
#include "app/shell/ServicesRegistration.h"
#include "app/shell/ShellWindows.h"
#include "app/shell/StatusItemController.h"
#include "app/shell/UnreadableSettingsMessage.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>
#include <optional>

namespace ww {

// The composition root: makes every long-lived object of the program, wires them together and owns
// them for the life of the process. Main thread.
class AppDelegate final : public QObject {
    Q_OBJECT
public:
    // What the delegate builds its objects with. A builder left empty is a part of the program that
    // this build does not have: the delegate then leaves that part out (no window, no graph), it
    // never stands in for it.
    struct Seams {
        QString settingsFile = SettingsStore::standardFilePath();
        std::function<QStringList()> preferredLanguages = &Localizer::systemPreferredLanguages;
        // Required: the process activity, the update framework's controller and the diagnostic logger.
        std::shared_ptr<ActivityKeeper> activity;
        std::function<std::unique_ptr<UpdaterController>(AppDelegate &)> makeUpdaterController;
        std::shared_ptr<HotkeyLogging> logger;
        // The global-shortcut package over the settings' file; without it the program has no shortcut.
        std::function<std::unique_ptr<GlobalShortcuts>(QSettings &)> makeGlobalShortcuts;
        // OtherInstanceMonitor over the running processes of the program.
        std::function<std::unique_ptr<OtherInstanceChecking>(AppDelegate &)> makeOtherInstances;
        // The hotkey correction graph (steps before the Services provider) and the bus registration,
        // which also takes what the desktop's opening the running program again does and what the
        // program's command --correct-selection does: a press of the global shortcut.
        std::function<std::shared_ptr<CorrectionGraph>(AppDelegate &)> buildCorrectionGraph;
        std::function<ServicesRegistration(CorrectionServiceProvider &, std::function<void()> reopen,
                                           std::function<void()> correctSelection)>
            registerServices;
        // The window builders.
        std::function<std::unique_ptr<EditorWindowControlling>(AppDelegate &)> makeMainWindowController;
        std::function<std::unique_ptr<SettingsWindowControlling>(AppDelegate &)> makeSettingsWindowController;
        std::function<std::unique_ptr<HelpWindowControlling>(AppDelegate &)> makeHelpWindowController;
        // SetupLaunch's decision, run after launch has returned; it shows the setup window through
        // setSetupWindowController().
        std::function<void(AppDelegate &)> setupCheck;
        std::function<void()> terminate = [] { QCoreApplication::quit(); };
        // Whether the desktop shows tray icons; without them the editor window opens at launch.
        std::function<bool()> trayAvailable = &QSystemTrayIcon::isSystemTrayAvailable;
    };

    explicit AppDelegate(Seams seams, QObject *parent = nullptr);
    ~AppDelegate() override;

    // The launch sequence.
    void applicationDidFinishLaunching();
    // The user started the program again while it runs: the editor window; answers false.
    bool applicationShouldHandleReopen();
    // Closing windows never ends the program.
    static bool applicationShouldTerminateAfterLastWindowClosed() { return false; }

    void showMainWindow(const std::optional<CorrectionReview> &review = std::nullopt);
    void showEditorWindow(); // showMainWindow() without a review
    void showSettingsWindow();
    void showHelpWindow();
    void checkForUpdates() { updates_->checkForUpdates(); }
    void menuWillOpen();
    void applyLanguage(const QString &language);
    void reloadEditorModels();
    void setSetupWindowController(std::unique_ptr<SetupWindowControlling> controller);
    void hideSetupWindow();

    SettingsStore &settings() const { return *settings_; }
    HotkeyLogging &logger() const { return *seams_.logger; }
    // None when this build has no global-shortcut package.
    GlobalShortcuts *globalShortcuts() const { return globalShortcuts_.get(); }
    // The package's display text of the shortcut stored for correctSelection; none when unset.
    std::optional<QString> currentShortcutText() const;
    const Localizer &localizer() const { return localizer_; }
    AppUpdates &updates() const { return *updates_; }
    // Created on first read; none when this build has no monitor.
    OtherInstanceChecking *otherInstances();

    StatusItemController *statusItemController() const { return statusItemController_.get(); }
    CorrectionGraph *coordinator() const { return graph_.get(); }
    CorrectionServiceProvider *serviceProvider() const { return serviceProvider_.get(); }
    std::optional<ServicesRegistration> servicesRegistration() const { return servicesRegistration_; }
    EditorWindowControlling *mainWindowController() const { return mainWindowController_.get(); }
    SettingsWindowControlling *settingsWindowController() const { return settingsWindowController_.get(); }
    HelpWindowControlling *helpWindowController() const { return helpWindowController_.get(); }
    SetupWindowControlling *setupWindowController() const { return setupWindowController_.get(); }
    // None unless the settings file could not be read at this start.
    UnreadableSettingsMessage *unreadableSettingsMessage() const { return unreadableSettingsMessage_.get(); }

protected:
    // The editor and settings windows are hidden, never closed.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildCorrectionServices();
    void scheduleSetupCheck();
    void scheduleUnreadableSettingsMessage();
    void subscribeToLanguage();
    // Gives a window of the program the settings command, Ctrl+,, and help on F1.
    void adopt(QWidget *window);
    // Escape and the desktop's Close keys (Ctrl+W) close the window as its title bar's button does.
    static void closeWithKeys(QWidget *window);
    void hideWhenClosed(QWidget *window);

    Seams seams_;
    std::unique_ptr<StatusItemController> statusItemController_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<GlobalShortcuts> globalShortcuts_;
    std::shared_ptr<CorrectionGraph> graph_;
    std::unique_ptr<EditorWindowControlling> mainWindowController_;
    std::unique_ptr<SettingsWindowControlling> settingsWindowController_;
    std::unique_ptr<HelpWindowControlling> helpWindowController_;
    std::unique_ptr<SetupWindowControlling> setupWindowController_;
    std::unique_ptr<UnreadableSettingsMessage> unreadableSettingsMessage_;
    Localizer localizer_;
    QtTranslations qtTranslations_;
    QMetaObject::Connection languageObserver_;
    QString lastLanguage_;
    std::unique_ptr<OtherInstanceChecking> otherInstances_;
    std::unique_ptr<CorrectionServiceProvider> serviceProvider_;
    std::optional<ServicesRegistration> servicesRegistration_;
    std::unique_ptr<AppUpdates> updates_;
};

} // namespace ww
