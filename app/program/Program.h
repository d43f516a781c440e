#pragma once

#include "app/program/DesktopCorrectionGraph.h"
#include "app/shell/AppShell.h"
#include "app/shell/windows/ProgramServices.h"
#include "app/shell/windows/WindowServices.h"
#include "platform/linux/journal/JournalHotkeyLogger.h"
#include "platform/linux/session/TerminationSignals.h"

#include <QSystemTrayIcon>

#include <memory>

namespace ww {

// Stand-ins a probe gives the shortcut's road; each one left empty is the program's own.
struct CorrectionGraphStandIns {
    std::shared_ptr<SoundPlaying> sound;
    std::shared_ptr<CorrectionDeadline> deadline; // SleepingDeadline of its standard length
    std::shared_ptr<HotkeyLogging> logger;
};

// The program on this desktop, made once by main, and the one place it is built. Its members, in the
// order they are made: the settings store, then each of the desktop's adapters once (the logger,
// the clipboard, the keyring, the global-shortcut package), the services the shortcut and the
// windows share, the update controller, the desktop's window pieces, and the shell over them with
// the recipes of its windows, which it makes on first use. At launch the program builds the
// correction graph (the indicator before the coordinator, which shows on it) and hands it to the
// shell's launch sequence. Every member outlives every window and correction. Main thread.
class Program {
public:
    // `trayAvailable`: whether the desktop shows tray icons (a probe on a test desktop without a tray
    // says yes, so that no editor window opens at launch). `correctors`: a probe's in place of the
    // live ones.
    explicit Program(std::function<bool()> trayAvailable = &QSystemTrayIcon::isSystemTrayAvailable,
                     std::shared_ptr<CorrectorMaking> correctors = nullptr);
    virtual ~Program();

    AppShell &shell() const { return *shell_; }
    // Queues the launch sequence, then runs the event loop until the program quits.
    int run();
    // Queues the launch sequence for the loop's first turn.
    void scheduleLaunch();
    // Once the loop has ended (Quit, a termination signal, the session's end): every clipboard a
    // correction borrowed is put back now, the waits that borrow it stop, and the loop gets up to a
    // second to let those roads finish. Runs on QCoreApplication::aboutToQuit.
    void endCorrection();

protected:
    // The correction graph the launch hands the shell; a probe builds its own.
    virtual std::shared_ptr<CorrectionGraph> correctionGraph() { return desktopCorrectionGraph({}); }
    // The graph over this program's adapters and services; a probe gives its stand-ins.
    std::shared_ptr<DesktopCorrectionGraph> desktopCorrectionGraph(CorrectionGraphStandIns standIns);
    const ProgramServices &services() const { return services_; }

private:
    void launch();

    std::shared_ptr<SettingsStore> settings_;
    std::shared_ptr<JournalHotkeyLogger> logger_;
    std::shared_ptr<X11Clipboard> clipboard_;
    std::shared_ptr<ClipboardLoans> loans_;
    std::unique_ptr<GlobalShortcuts> shortcuts_;
    ProgramServices services_;
    std::unique_ptr<AppUpdates> updates_;
    WindowServices windows_;
    std::unique_ptr<AppShell> shell_; // uses every member above
    std::unique_ptr<TerminationSignals> terminationSignals_; // after the shell it ends
};

// Names the program on the desktop: its name, version, desktop-file id and icon.
void identifyProgram();
// Blocks of 128 KiB and more (the usage history's text, read and written with every correction) are
// given back to the system when freed, so a long run does not keep the largest it ever had.
void keepHeapCompact();

} // namespace ww
