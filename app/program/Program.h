#pragma once

#include "app/program/DesktopCorrectionGraph.h"
#include "app/shell/WordwardenApp.h"
#include "app/shell/windows/WindowBuilders.h"
#include "platform/linux/journal/JournalHotkeyLogger.h"
#include "platform/linux/secret/SecretServiceKeychain.h"

#include <QSystemTrayIcon>

#include <memory>

namespace ww {

// The program on this desktop, made once by main. Its members, in the order they are made: the
// settings store, then each of the desktop's adapters once (the logger, the clipboard, the keyring,
// the global-shortcut package), the update controller, the window builders over them, and the
// application with its delegate. The delegate's launch then builds, in its order, the localizer, the
// tray item and the correction graph (the indicator before the coordinator, which shows on it); the
// windows are built on first use. Everything the delegate asks to be built is built here, over these
// members. Main thread.
class Program : public AppDelegate::Builders {
public:
    // `trayAvailable`: whether the desktop shows tray icons (a probe on a test desktop without a tray
    // says yes, so that no editor window opens at launch).
    explicit Program(std::function<bool()> trayAvailable = &QSystemTrayIcon::isSystemTrayAvailable);
    ~Program() override;

    AppDelegate &appDelegate() const { return app_.appDelegate(); }
    // Queues the launch sequence, then runs the event loop until the program quits.
    int run() { return app_.run(); }
    // Queues the launch sequence for the loop's first turn.
    void scheduleLaunch() { app_.scheduleLaunch(); }

    std::unique_ptr<CorrectionGraph> buildCorrectionGraph(AppDelegate &delegate) override;
    ServicesRegistration registerServices(CorrectionServiceProvider &provider, std::function<void()> reopen,
                                          std::function<void()> correctSelection) override;
    std::unique_ptr<OtherInstanceChecking> makeOtherInstances(AppDelegate &delegate) override;
    std::unique_ptr<EditorWindowControlling> makeMainWindowController(AppDelegate &delegate) override;
    std::unique_ptr<SettingsWindowControlling> makeSettingsWindowController(AppDelegate &delegate) override;
    std::unique_ptr<HelpWindowControlling> makeHelpWindowController(AppDelegate &delegate) override;
    void checkSetup(AppDelegate &delegate) override;

protected:
    // The graph over this program's adapters; a probe gives its stand-ins and a logger of its own.
    std::unique_ptr<DesktopCorrectionGraph> desktopCorrectionGraph(AppDelegate &delegate, CorrectionGraphStandIns standIns,
                                                                   std::shared_ptr<HotkeyLogging> logger = nullptr);

private:
    std::shared_ptr<SettingsStore> settings_;
    std::shared_ptr<JournalHotkeyLogger> logger_;
    std::shared_ptr<X11Clipboard> clipboard_;
    std::shared_ptr<SecretServiceKeychain> keychain_;
    std::unique_ptr<GlobalShortcuts> shortcuts_;
    std::unique_ptr<AppUpdates> updates_;
    WindowBuilders windows_;
    WordwardenApp app_; // last: its delegate uses every member above
};

// Names the program on the desktop: its name, version, desktop-file id and icon.
void identifyProgram();
// Blocks of 128 KiB and more (the usage history's text, read and written with every correction) are
// given back to the system when freed, so a long run does not keep the largest it ever had.
void keepHeapCompact();

} // namespace ww
