#pragma once

#include "app/program/HotkeyCorrectionGraph.h"
#include "app/shell/AppDelegate.h"

#include <QString>

#include <memory>

namespace ww {

// Stand-ins a test may give the desktop's graph; each one left empty is the program's own.
struct DesktopGraphOptions {
    std::shared_ptr<CorrectorMaking> correctors; // LiveCorrectorFactory
    std::shared_ptr<OnDeviceAvailability> onDevice; // SystemOnDeviceAvailability
    std::shared_ptr<HotkeyLogging> logger; // SystemHotkeyLogger
    std::shared_ptr<SoundPlaying> sound; // SoundService
    QString usageFolder; // FileStorage::defaultDirectory()
    std::shared_ptr<GlobalShortcuts> shortcuts; // the delegate's, else an X11GlobalShortcuts of its own
    std::shared_ptr<CorrectionDeadline> deadline; // SleepingDeadline of its standard length
};

// The graph's services on this desktop: AT-SPI for the fields, X11 for the clipboard, keys, windows
// and the shortcut, the key ring, the journal and the usage file. Builds nothing that can fail:
// each is first touched by a correction.
CorrectionGraphServices desktopCorrectionServices(SettingsStore &settings, DesktopGraphOptions options = {});

// The delegate's side of the indicator's buttons, holding the delegate weakly.
CorrectionGraphHooks delegateHooks(AppDelegate &delegate);

// The delegate's builder of the hotkey correction graph (AppDelegate::Seams::buildCorrectionGraph).
std::shared_ptr<CorrectionGraph> buildCorrectionGraph(AppDelegate &delegate, DesktopGraphOptions options = {});

} // namespace ww
