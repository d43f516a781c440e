#pragma once

#include "app/services/localization/Localizer.h"
#include "app/services/settings/SettingsStore.h"
#include "app/ports/CorrectionServiceProvider.h"
#include "app/ports/GlobalShortcuts.h"
#include "app/ports/HotkeyLogging.h"
#include "app/ports/ServicesRegistration.h"
#include "app/shell/CorrectionGraph.h"
#include "app/shell/OtherInstanceChecking.h"
#include "app/shell/QtTranslations.h"
#include "app/shell/ShellWindows.h"
#include "app/shell/StatusItemController.h"
#include "app/shell/UnreadableSettingsMessage.h"
#include "app/updates/AppUpdates.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

namespace ww {

// The launch sequence and the window management of the program: it is told at launch the correction
// graph the program built, makes the windows on first use from the recipes it was given, and owns
// them for the life of the process. Main thread.
class AppShell final : public QObject {
    Q_OBJECT
public:
    // Each window, made over the shell the first time it is shown; none is a window this build does
    // not have. The setup check runs after launch has returned and shows the setup window through
    // setSetupWindowController().
    struct Windows {
        std::function<std::unique_ptr<EditorWindowControlling>(AppShell &)> editor;
        std::function<std::unique_ptr<SettingsWindowControlling>(AppShell &)> settings;
        std::function<std::unique_ptr<HelpWindowControlling>(AppShell &)> help;
        std::function<void(AppShell &)> checkSetup = [](AppShell &) {};
    };

    // What the shell is made over: the program's one settings store, logger, shortcut package
    // and update controller, which outlive it, and the recipes of its windows.
    struct Parts {
        std::shared_ptr<SettingsStore> settings;
        HotkeyLogging &logger;
        GlobalShortcuts *shortcuts = nullptr; // none: this build has no global shortcut
        AppUpdates &updates;
        Windows windows;
        // Puts the Services provider on the bus with what the desktop's opening the running program
        // again does and what the program's command --correct-selection does: a press of the global
        // shortcut, answering whether its correction will run.
        std::function<ServicesRegistration(CorrectionServiceProvider &provider, std::function<void()> reopen,
                                           std::function<bool()> correctSelection)>
            registerServices = [](CorrectionServiceProvider &, std::function<void()>, std::function<bool()>) {
                return ServicesRegistration::busUnavailable;
            };
        // What the indicator's button for the system's accessibility settings opens.
        std::function<void()> openAccessibilitySettings = [] {};
        // The monitor of the program's other running copies, made on its first read; none: this
        // build has no monitor.
        std::function<std::unique_ptr<OtherInstanceChecking>()> otherInstances = nullptr;
        std::function<QStringList()> preferredLanguages = &Localizer::systemPreferredLanguages;
        // Ends the loop whatever the windows say: quit() would ask them first, and the editor and
        // settings windows answer a close by hiding.
        std::function<void()> terminate = [] { QCoreApplication::exit(0); };
        // Whether the desktop shows tray icons; without them the editor window opens at launch.
        std::function<bool()> trayAvailable;
        // A Wayland session: the desktop, not the program, hears the shortcut in most applications.
        bool waylandSession = false;
    };

    explicit AppShell(Parts parts, QObject *parent = nullptr);
    ~AppShell() override;

    // The launch sequence, with the correction graph (the indicator, the coordinator, the shortcut's
    // listener and the registration monitor) the program built for it; none: this build has none.
    void launch(std::shared_ptr<CorrectionGraph> graph = nullptr);
    // What the indicator's buttons do in the shell: Review shows the editor window with the review,
    // the actions open the settings; and the interface language of the moment.
    CorrectionGraphHooks correctionGraphHooks();
    // The user started the program again while it runs: the editor window; answers false.
    bool reopen();
    // Closing windows never ends the program.
    static bool quitsOnLastWindowClosed() { return false; }

    // With a review handed over from the shortcut, and the facts of its run when known.
    void showEditorWindow(const std::optional<CorrectionReview> &review = std::nullopt,
                          const std::optional<CorrectionRun> &run = std::nullopt);
    void showSettingsWindow();
    void showKeySettings();
    void showHelpWindow();
    void checkForUpdates() { parts_.updates.checkForUpdates(); }
    // The menu's Quit and Ctrl+Q: the editor's typed text and key drafts not saved in the settings
    // are asked about first.
    void quit();
    // Ends the loop and asks nothing: a termination signal, the session's end, Qt's Quit event.
    void terminate() { parts_.terminate(); }
    void menuAboutToShow();
    void applyLanguage(const QString &language);
    void reloadEditorModels();
    void setSetupWindowController(std::unique_ptr<SetupWindowControlling> controller);
    // Once the loop has ended: the windows and the indicator go while the services they use are
    // still there.
    void closeWindowsForExit();
    void hideSetupWindow();

    SettingsStore &settings() const { return *parts_.settings; }
    // The same store, for what keeps a share of it.
    const std::shared_ptr<SettingsStore> &sharedSettings() const { return parts_.settings; }
    HotkeyLogging &logger() const { return parts_.logger; }
    // None when this build has no global-shortcut package.
    GlobalShortcuts *globalShortcuts() const { return parts_.shortcuts; }
    // The package's display text of the shortcut stored for correctSelection; none when unset.
    std::optional<QString> currentShortcutText() const;
    // The display text of the key that undoes a correction while the card shows; none where none does.
    std::optional<QString> undoShortcutText() const;
    const Localizer &localizer() const { return localizer_; }
    // Whether the desktop showed the tray item at launch.
    bool trayShown() const { return trayShown_; }
    bool waylandSession() const { return parts_.waylandSession; }
    AppUpdates &updates() const { return parts_.updates; }
    // Created on first read; none when this build has no monitor.
    OtherInstanceChecking *otherInstances();

    StatusItemController *statusItemController() const { return statusItemController_.get(); }
    CorrectionGraph *correctionGraph() const { return graph_.get(); }
    CorrectionServiceProvider *serviceProvider() const { return serviceProvider_.get(); }
    std::optional<ServicesRegistration> servicesRegistration() const { return servicesRegistration_; }
    EditorWindowControlling *editorWindowController() const { return editorWindowController_.get(); }
    SettingsWindowControlling *settingsWindowController() const { return settingsWindowController_.get(); }
    HelpWindowControlling *helpWindowController() const { return helpWindowController_.get(); }
    SetupWindowControlling *setupWindowController() const { return setupWindowController_.get(); }
    // None unless the settings file could not be read at this start.
    UnreadableSettingsMessage *unreadableSettingsMessage() const { return unreadableSettingsMessage_.get(); }

protected:
    // The editor and settings windows are hidden, never closed.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void offerCorrections(std::shared_ptr<CorrectionGraph> graph);
    // Hands a Services request to the flow and answers whether it will run: not when a correction
    // runs, nor when a request handed over before is still waiting on the event loop to start (it
    // starts first, and this one then finds it running).
    bool handOverServiceRequest(QString text, WritingStyle style);
    // The command's press of the shortcut, answered the same way.
    bool pressForCommand();
    bool nextRequestRuns() const;
    // Counts a request just handed over until the event loop has started it.
    void waitForStart();
    // The settings window, made the first time; false when it cannot be made.
    bool makeSettingsWindow();
    void scheduleSetupCheck();
    void scheduleUnreadableSettingsMessage();
    void subscribeToLanguage();
    // Gives a window of the program its place on the screen, the settings command, Ctrl+,, help on F1
    // and Quit, Ctrl+Q.
    void adopt(QWidget *window);
    // Escape and the desktop's Close keys (Ctrl+W), or the keys named, close the window as its title
    // bar's button does.
    static void closeWithKeys(QWidget *window, std::initializer_list<QKeySequence::StandardKey> which = {
                                                   QKeySequence::Cancel, QKeySequence::Close});
    void hideWhenClosed(QWidget *window);

    Parts parts_;
    std::unique_ptr<StatusItemController> statusItemController_;
    bool trayShown_ = true;
    std::shared_ptr<CorrectionGraph> graph_;
    std::unique_ptr<EditorWindowControlling> editorWindowController_;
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
    int waitingRequests_ = 0;
    std::unique_ptr<QObject> quitEvents_;
};

// One of the shell's operations, doing nothing once the shell is gone.
inline std::function<void()> shellOperation(AppShell &shell, void (AppShell::*operation)())
{
    return [self = QPointer<AppShell>(&shell), operation] {
        if (self)
            (self.data()->*operation)();
    };
}

} // namespace ww
