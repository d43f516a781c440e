#pragma once

#include "app/hotkey/keyboard/KeyboardLayoutResolver.h"
#include "app/hotkey/pasteboard/ClipboardLoans.h"
#include "app/program/HotkeyCorrectionGraph.h"
#include "platform/linux/atspi/ElectronApp.h"
#include "platform/linux/atspi/FocusTracker.h"
#include "platform/linux/wayland/WaylandActivationTracker.h"
#include "platform/linux/x11/FocusInFront.h"
#include "platform/linux/x11/QtAndLogindSystemEvents.h"
#include "platform/linux/x11/X11ActivationTracker.h"
#include "platform/linux/x11/X11AppActivator.h"
#include "platform/linux/x11/X11Clipboard.h"
#include "platform/linux/x11/XkbKeyboardLayout.h"

#include <memory>

namespace ww {

class SettingsStore;

// What the graph shares with the rest of the program: the program's one settings store, logger,
// clipboard and shortcut package, and the correction and the sounds the editor window uses too.
struct ProgramAdapters {
    std::shared_ptr<SettingsStore> settings;
    std::shared_ptr<HotkeyLogging> logger;
    std::shared_ptr<X11Clipboard> clipboard;
    GlobalShortcuts &shortcuts;
    std::shared_ptr<const CorrectionJob> job;
    std::shared_ptr<SoundPlaying> sound;
    // The user's clipboard as the copy and the paste borrow it, put back at the program's end.
    std::shared_ptr<ClipboardLoans> loans = ClipboardLoans::make();
};

// The hotkey correction graph on this desktop, built at launch: the desktop adapters only the graph
// uses (the accessibility focus, a keyboard layout for the paste and one for the copy, the
// activation tracker, the system's events), then the graph over them. AT-SPI for the fields, X11
// for the keys and windows, the journal; builds nothing that can fail: each is first touched by a
// correction.
class DesktopCorrectionGraph final : public CorrectionGraph {
public:
    // Without a deadline, a correction may take the standard length.
    DesktopCorrectionGraph(const ProgramAdapters &program, const Localizer &localizer, CorrectionGraphHooks hooks,
                           std::shared_ptr<CorrectionDeadline> deadline = nullptr);
    ~DesktopCorrectionGraph() override;

    QCoro::Task<> handleService(QString text, WritingStyle style) override;
    bool isBusy() const override { return graph_->isBusy(); }
    void applyLanguage(const Localizer &localizer) override { graph_->applyLanguage(localizer); }
    void startRegistrationMonitor() override { graph_->startRegistrationMonitor(); }
    void closeForExit() override { graph_->indicator().dismiss(); }

    HotkeyCoordinator &coordinator() const { return graph_->coordinator(); }
    IndicatorPanel &indicator() const { return graph_->indicator(); }

private:
    const qint32 ownPid_;
    FocusTracker focusTracker_;
    // The accessibility focus as the road asks it: its process is the X server's active window's.
    FocusInFront focus_{focusTracker_};
    ElectronInstallations electronApps_;
    KeyboardLayoutResolver pasteKeys_{XkbKeyboardLayout::loader()};
    KeyboardLayoutResolver copyKeys_{XkbKeyboardLayout::loader()};
    X11ActivationTracker activations_;
    X11AppActivator activator_;
    // In a Wayland session: native windows count as well, through the accessibility focus.
    WaylandActivationTracker sessionActivations_{activations_, focus_};
    TaskSleeper resolverSleeper_;
    QtAndLogindSystemEvents events_;
    std::unique_ptr<HotkeyCorrectionGraph> graph_; // last: it holds the adapters above
};

} // namespace ww
