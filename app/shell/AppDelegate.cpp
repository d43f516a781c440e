/*
 * Builds the program's parts from the seams and afterwards passes menu clicks, window commands and
 * language changes on to them. The constructor prepares settings, shortcuts and updater;
 * applicationDidFinishLaunching() then makes the tray item and the correction graph and subscribes
 * to language changes. Windows are made on first request and kept by their controllers, so a later
 * request shows the same one. An empty builder leaves its member null, which is why the members
 * are tested before use.
 */
#include "app/shell/AppDelegate.h"

#include "app/placement/WindowPlacement.h"
#include "core/async/Spawn.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QShortcut>
#include <QTimer>

namespace ww {

namespace {

QCoro::Task<> runServiceRequest(std::weak_ptr<CorrectionGraph> graph, QString text, WritingStyle style)
{
    // This strong reference lives in the coroutine frame, so the graph cannot be destroyed while
    // handleService() is suspended.
    const std::shared_ptr<CorrectionGraph> coordinator = graph.lock();
    if (!coordinator)
        co_return;
    co_await coordinator->handleService(std::move(text), style);
}

// Shows a window of this accessory program in front of the other applications.
void bringToFront(QWidget *window)
{
    window->show();
    // show() does not restack a window that is already visible, so raising and activating follow.
    window->raise();
    window->activateWindow();
}

} // namespace

// The initialisers read seams_, since the parameter has been moved from by then; this relies on
// seams_ being declared first. The "system" localizer is provisional: launch replaces it with one
// for the stored language.
AppDelegate::AppDelegate(Seams seams, QObject *parent)
    : QObject(parent), seams_(std::move(seams)), settings_(std::make_unique<SettingsStore>(seams_.settingsFile)),
      localizer_(QStringLiteral("system"), seams_.preferredLanguages())
{
    // The one shortcut package of the program; the correction graph listens to it.
    if (seams_.makeGlobalShortcuts)
        globalShortcuts_ = seams_.makeGlobalShortcuts(settings_->defaults());
    // Comes last, so the builder receives a delegate that already has its settings, localizer and
    // shortcuts.
    updates_ = std::make_unique<AppUpdates>(seams_.makeUpdaterController(*this));
}

// Members go in reverse order of declaration: updater, service provider and windows before the
// graph reference, and that before the shortcuts and the settings. Moving a declaration in the
// header changes this order.
AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching()
{
    // 1. An accessory program: no window at start, and closing windows never ends it.
    QApplication::setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed());
    // 2.
    seams_.activity->start();
    // 3. – 5.
    localizer_ = Localizer(settings_->appLanguage(), seams_.preferredLanguages());
    qtTranslations_.apply(localizer_.resolvedLanguage());
    MenuStrings menu(localizer_);
    std::optional<QString> shortcut = currentShortcutText();
    // Asked before the item registers with the tray's host, while nothing waits on the program.
    const bool trayShown = seams_.trayAvailable();
    // 6.
    statusItemController_ = std::make_unique<StatusItemController>(std::move(menu), std::move(shortcut));
    // Each callback holds the delegate weakly: once it is gone, the click does nothing.
    const auto weakly = [self = QPointer<AppDelegate>(this)](void (AppDelegate::*action)()) {
        return [self, action] {
            if (self)
                (self.data()->*action)();
        };
    };
    statusItemController_->onOpenWindow = weakly(&AppDelegate::showEditorWindow);
    statusItemController_->onOpenSettings = weakly(&AppDelegate::showSettingsWindow);
    statusItemController_->onOpenHelp = weakly(&AppDelegate::showHelpWindow);
    statusItemController_->onQuit = seams_.terminate;
    statusItemController_->onCheckForUpdates = weakly(&AppDelegate::checkForUpdates);
    statusItemController_->onMenuWillOpen = weakly(&AppDelegate::menuWillOpen);
    // 7.
    if (OtherInstanceChecking *others = otherInstances())
        statusItemController_->showsOtherInstanceWarning = others->check();
    statusItemController_->refreshTitles();
    // 8. – 11.
    buildCorrectionServices();
    updates_->start();
    subscribeToLanguage();
    scheduleSetupCheck();
    scheduleUnreadableSettingsMessage();
    // Without tray icons nothing of the program would be on screen: the editor opens and says why.
    if (!trayShown) {
        // Runs at once, ahead of the two checks just queued on the event loop, so a setup window
        // or settings message comes up after the editor.
        showMainWindow();
        // Without a window builder showMainWindow() returns with no controller made.
        if (mainWindowController_)
            mainWindowController_->showNoTrayNotice();
    }
}

// A member pointer carries no default arguments, so the menu callback needs this form without
// parameters.
void AppDelegate::showEditorWindow()
{
    showMainWindow();
}

bool AppDelegate::applicationShouldHandleReopen()
{
    showMainWindow();
    return false;
}

std::optional<QString> AppDelegate::currentShortcutText() const
{
    if (!globalShortcuts_)
        return std::nullopt;
    const std::optional<Shortcut> shortcut = globalShortcuts_->shortcut(correctSelectionShortcut());
    return shortcut ? std::optional(globalShortcuts_->displayText(*shortcut)) : std::nullopt;
}

// Null when there is no builder, and callers then skip the check. A builder that returns null is
// asked again on the next call, as only a made monitor is kept.
OtherInstanceChecking *AppDelegate::otherInstances()
{
    if (!otherInstances_ && seams_.makeOtherInstances)
        otherInstances_ = seams_.makeOtherInstances(*this);
    return otherInstances_.get();
}

void AppDelegate::menuWillOpen()
{
    if (!statusItemController_)
        return;
    // The delegate subscribes to no shortcut change, so the text is read afresh at each opening.
    statusItemController_->shortcut = currentShortcutText();
    // This refresh covers the case without a monitor; the one below is needed because check() may
    // change the warning.
    statusItemController_->refreshTitles();
    if (OtherInstanceChecking *others = otherInstances()) {
        statusItemController_->showsOtherInstanceWarning = others->check();
        statusItemController_->refreshTitles();
    }
}

void AppDelegate::buildCorrectionServices()
{
    if (!seams_.buildCorrectionGraph)
        return;
    graph_ = seams_.buildCorrectionGraph(*this);
    // The service handler gets a weak pointer so that it does not prolong the graph's life; a
    // request that arrives after the graph is gone ends without effect.
    std::weak_ptr<CorrectionGraph> coordinator = graph_;
    serviceProvider_ = std::make_unique<CorrectionServiceProvider>([coordinator](QString text, WritingStyle style) {
        // The inner lambda is not itself a coroutine. It passes its captures as by-value
        // arguments, which the coroutine frame owns, so nothing refers back to the lambda once it
        // has returned.
        spawn([coordinator, text = std::move(text), style] { return runServiceRequest(coordinator, text, style); });
    });
    const auto reopen = [self = QPointer<AppDelegate>(this)] {
        if (self)
            self->applicationShouldHandleReopen();
    };
    // The command runs the correction exactly as the shortcut does: as a press of it.
    const auto correctSelection = [self = QPointer<AppDelegate>(this)] {
        if (self && self->globalShortcuts_)
            self->globalShortcuts_->press(correctSelectionShortcut());
    };
    // A missing registrar is recorded as busUnavailable, whereas without a graph builder the early
    // return leaves the optional empty.
    servicesRegistration_ = seams_.registerServices ? seams_.registerServices(*serviceProvider_, reopen, correctSelection)
                                                    : ServicesRegistration::busUnavailable;
    graph_->startRegistrationMonitor();
}

void AppDelegate::subscribeToLanguage()
{
    // The value present now is not a change, nor is an assignment of the value already set.
    lastLanguage_ = settings_->appLanguage();
    languageObserver_ = connect(settings_.get(), &SettingsStore::appLanguageChanged, this, [this](const QString &language) {
        if (language == lastLanguage_)
            return;
        // Stored before applying, so a repeated signal for the same language during the update
        // stops at the test above. With "de" stored, a signal for "de" ends there, while "en" is
        // stored and applied.
        lastLanguage_ = language;
        applyLanguage(language);
    });
}

void AppDelegate::scheduleSetupCheck()
{
    if (!seams_.setupCheck)
        return;
    QPointer<AppDelegate> self(this);
    // A zero timer fires only once control is back in the event loop. With this as its context
    // object, it is dropped if the delegate is destroyed first.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->seams_.setupCheck(*self);
    });
}

void AppDelegate::scheduleUnreadableSettingsMessage()
{
    const std::optional<UnreadableSettingsFile> &file = settings_->unreadableFile();
    if (!file)
        return;
    // After the setup check, so that the message stands in front of a setup window it opened. A dialog
    // without a parent is centred on its screen when it first shows.
    QTimer::singleShot(0, this, [this, file = *file] {
        // The localizer is read when the timer fires, so a language change since scheduling
        // counts; the file record is the copy captured at scheduling.
        unreadableSettingsMessage_ = std::make_unique<UnreadableSettingsMessage>(file, localizer_);
        bringToFront(unreadableSettingsMessage_.get());
    });
}

void AppDelegate::applyLanguage(const QString &language)
{
    localizer_ = Localizer(language, seams_.preferredLanguages());
    // Before any text is made: key names are Qt's texts.
    qtTranslations_.apply(localizer_.resolvedLanguage());
    if (statusItemController_) {
        statusItemController_->strings = MenuStrings(localizer_);
        // The stored shortcut is unchanged, but its display text is asked for again because key
        // names differ by language.
        statusItemController_->shortcut = currentShortcutText();
        statusItemController_->refreshTitles();
    }
    if (graph_)
        graph_->applyLanguage(localizer_);
    if (mainWindowController_)
        mainWindowController_->applyLanguage(localizer_);
    if (settingsWindowController_)
        settingsWindowController_->applyLanguage(localizer_);
    if (helpWindowController_)
        helpWindowController_->applyLanguage(localizer_);
    if (setupWindowController_)
        setupWindowController_->applyLanguage(localizer_);
    if (unreadableSettingsMessage_)
        unreadableSettingsMessage_->applyLanguage(localizer_);
}

void AppDelegate::showMainWindow(const std::optional<CorrectionReview> &review)
{
    if (!mainWindowController_) {
        if (!seams_.makeMainWindowController)
            return;
        mainWindowController_ = seams_.makeMainWindowController(*this);
        // Done only on creation: a second QShortcut with the same keys on one window would be
        // ambiguous, and Qt then emits activatedAmbiguously() instead of activated().
        adopt(mainWindowController_->window());
        hideWhenClosed(mainWindowController_->window());
    }
    // Review and reload come before the window is shown, so it appears with its content in place.
    if (review)
        mainWindowController_->showReview(*review);
    mainWindowController_->reload();
    QWidget *window = mainWindowController_->window();
    // Centred once per controller. Closing only hides the window, so later calls leave it where
    // the user moved it.
    if (!mainWindowController_->didCenter) {
        centreOnScreen(window);
        mainWindowController_->didCenter = true;
    }
    bringToFront(window);
}

void AppDelegate::showSettingsWindow()
{
    if (!settingsWindowController_) {
        if (!seams_.makeSettingsWindowController)
            return;
        settingsWindowController_ = seams_.makeSettingsWindowController(*this);
        adopt(settingsWindowController_->window());
        // The two calls work together: Escape triggers close(), and the event filter turns that
        // into hiding, so the window survives for the next request.
        closeWithKeys(settingsWindowController_->window());
        hideWhenClosed(settingsWindowController_->window());
    }
    settingsWindowController_->show();
}

void AppDelegate::showHelpWindow()
{
    if (!helpWindowController_) {
        if (!seams_.makeHelpWindowController)
            return;
        helpWindowController_ = seams_.makeHelpWindowController(*this);
        adopt(helpWindowController_->window());
        closeWithKeys(helpWindowController_->window());
    }
    // Done on each showing, as the shortcut may have changed since the window was made.
    helpWindowController_->refreshShortcut();
    bringToFront(helpWindowController_->window());
}

void AppDelegate::reloadEditorModels()
{
    // With no editor yet there is nothing to refresh; showMainWindow() reloads it when it is made.
    if (mainWindowController_)
        mainWindowController_->reload();
}

void AppDelegate::setSetupWindowController(std::unique_ptr<SetupWindowControlling> controller)
{
    // Replaces and destroys any previous controller; passing null just removes it.
    setupWindowController_ = std::move(controller);
    if (!setupWindowController_)
        return;
    adopt(setupWindowController_->window());
    closeWithKeys(setupWindowController_->window());
    bringToFront(setupWindowController_->window());
}

void AppDelegate::hideSetupWindow()
{
    if (!setupWindowController_)
        return;
    // hide() sends no close event, so polling has to be stopped explicitly. The controller is kept
    // and still receives language changes.
    setupWindowController_->window()->hide();
    setupWindowController_->stopPolling();
}

void AppDelegate::adopt(QWidget *window)
{
    auto *command = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma), window);
    connect(command, &QShortcut::activated, this, &AppDelegate::showSettingsWindow);
    auto *help = new QShortcut(QKeySequence::HelpContents, window);
    connect(help, &QShortcut::activated, this, &AppDelegate::showHelpWindow);
}

void AppDelegate::closeWithKeys(QWidget *window)
{
    // Through close(), so the window's own answer to closing (hide, stop polling, ask) still holds.
    for (const QKeySequence::StandardKey keys : {QKeySequence::Cancel, QKeySequence::Close}) {
        // The shortcut is a child of the window and acts on it alone, so it goes with the window
        // and this method can be static.
        auto *shortcut = new QShortcut(keys, window);
        connect(shortcut, &QShortcut::activated, window, &QWidget::close);
    }
}

void AppDelegate::hideWhenClosed(QWidget *window)
{
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->installEventFilter(this);
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close) {
        // The cast holds because hideWhenClosed(), which takes a QWidget, is where the filter is
        // installed.
        auto *window = static_cast<QWidget *>(watched);
        // Ignoring the event makes close() report that the window stayed open, and returning true
        // keeps the event from the window's own closeEvent().
        event->ignore();
        window->hide();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ww
