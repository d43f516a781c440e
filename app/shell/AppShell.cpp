#include "app/shell/AppShell.h"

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
    const std::shared_ptr<CorrectionGraph> coordinator = graph.lock();
    if (!coordinator)
        co_return;
    co_await coordinator->handleService(std::move(text), style);
}

// Qt's Quit event (the session manager's end of the session, QCoreApplication::quit()) ends the
// program as a signal does: no window's question may hold a logout.
class QuitEvents final : public QObject {
public:
    explicit QuitEvents(std::function<void()> terminate) : terminate_(std::move(terminate))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Quit || watched != QCoreApplication::instance())
            return false;
        terminate_();
        return true;
    }

private:
    std::function<void()> terminate_;
};

// Shows a window of this accessory program in front of the other applications. A minimized one is
// restored first: raising and activating leave it iconified, and a desktop without a task bar has
// no other way back to it.
void bringToFront(QWidget *window)
{
    if (window->windowState() & Qt::WindowMinimized)
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

AppShell::AppShell(Parts parts, QObject *parent)
    : QObject(parent), parts_(std::move(parts)), localizer_(QStringLiteral("system"), parts_.preferredLanguages())
{
}

AppShell::~AppShell() = default;

void AppShell::launch(std::shared_ptr<CorrectionGraph> graph)
{
    // An accessory program: no window at start, and closing windows never ends it.
    QApplication::setQuitOnLastWindowClosed(quitsOnLastWindowClosed());
    quitEvents_ = std::make_unique<QuitEvents>(shellOperation(*this, &AppShell::terminate));
    // No process activity to begin: Linux neither throttles nor ends a program waiting at rest.

    // The interface language, the menu's texts and the stored shortcut's text.
    localizer_ = Localizer(settings().appLanguage(), parts_.preferredLanguages());
    qtTranslations_.apply(localizer_.resolvedLanguage());
    MenuStrings menu(localizer_);
    std::optional<QString> shortcut = currentShortcutText();
    // Asked before the item registers with the tray's host, while nothing waits on the program.
    trayShown_ = parts_.trayAvailable();
    // The tray item and its six callbacks.
    statusItemController_ = std::make_unique<StatusItemController>(std::move(menu), std::move(shortcut));
    // Each callback holds the shell weakly: once it is gone, the click does nothing.
    statusItemController_->onOpenWindow = [self = QPointer<AppShell>(this)] {
        if (self)
            self->showEditorWindow();
    };
    statusItemController_->onOpenSettings = shellOperation(*this, &AppShell::showSettingsWindow);
    statusItemController_->onOpenHelp = shellOperation(*this, &AppShell::showHelpWindow);
    statusItemController_->onQuit = shellOperation(*this, &AppShell::quit);
    statusItemController_->onCheckForUpdates = shellOperation(*this, &AppShell::checkForUpdates);
    statusItemController_->onMenuAboutToShow = shellOperation(*this, &AppShell::menuAboutToShow);
    // The warning of another running copy.
    if (OtherInstanceChecking *others = otherInstances())
        statusItemController_->showsOtherInstanceWarning = others->check();
    statusItemController_->refreshTitles();
    // The correction graph in this language and the Services provider, the updater, the
    // subscription to the app language and, after launch has returned, the setup check.
    offerCorrections(std::move(graph));
    parts_.updates.start();
    subscribeToLanguage();
    scheduleSetupCheck();
    scheduleUnreadableSettingsMessage();
    // Without tray icons nothing of the program would be on screen: the editor opens and says why.
    if (!trayShown_) {
        showEditorWindow();
        if (editorWindowController_)
            editorWindowController_->showNoTrayNotice();
    }
}

CorrectionGraphHooks AppShell::correctionGraphHooks()
{
    const QPointer<AppShell> self(this);
    CorrectionGraphHooks hooks;
    hooks.showEditorWindow = [self](const std::optional<CorrectionReview> &review, const std::optional<CorrectionRun> &run) {
        if (self)
            self->showEditorWindow(review, run);
    };
    hooks.performIndicatorAction = [self](IndicatorAction action) {
        if (!self)
            return;
        switch (action) {
        case IndicatorAction::openSystemSettings:
            self->parts_.openAccessibilitySettings();
            return;
        case IndicatorAction::openSettings:
            self->showSettingsWindow();
            return;
        case IndicatorAction::review:
            return; // the panel opens the review itself
        }
    };
    hooks.localizer = [self]() -> std::optional<Localizer> {
        if (!self)
            return std::nullopt;
        return self->localizer();
    };
    return hooks;
}

bool AppShell::reopen()
{
    showEditorWindow();
    return false;
}

std::optional<QString> AppShell::currentShortcutText() const
{
    GlobalShortcuts *shortcuts = parts_.shortcuts;
    if (!shortcuts)
        return std::nullopt;
    const std::optional<Shortcut> shortcut = shortcuts->shortcut(correctSelectionShortcut());
    return shortcut ? std::optional(shortcuts->displayText(*shortcut)) : std::nullopt;
}

std::optional<QString> AppShell::undoShortcutText() const
{
    GlobalShortcuts *shortcuts = parts_.shortcuts;
    const std::optional<Shortcut> keys = shortcuts ? undoKeys(*shortcuts) : std::nullopt;
    return keys ? std::optional(shortcuts->displayText(*keys)) : std::nullopt;
}

OtherInstanceChecking *AppShell::otherInstances()
{
    if (!otherInstances_ && parts_.otherInstances)
        otherInstances_ = parts_.otherInstances();
    return otherInstances_.get();
}

void AppShell::menuAboutToShow()
{
    if (!statusItemController_)
        return;
    statusItemController_->shortcut = currentShortcutText();
    statusItemController_->refreshTitles();
    if (OtherInstanceChecking *others = otherInstances()) {
        statusItemController_->showsOtherInstanceWarning = others->check();
        statusItemController_->refreshTitles();
    }
}

void AppShell::offerCorrections(std::shared_ptr<CorrectionGraph> graph)
{
    graph_ = std::move(graph);
    if (!graph_)
        return;
    graph_->applyLanguage(localizer_);
    serviceProvider_ = std::make_unique<CorrectionServiceProvider>([self = QPointer<AppShell>(this)](QString text, WritingStyle style) {
        return self && self->handOverServiceRequest(std::move(text), style);
    });
    const auto reopen = [self = QPointer<AppShell>(this)] {
        if (self)
            self->reopen();
    };
    const auto correctSelection = [self = QPointer<AppShell>(this)] { return self && self->pressForCommand(); };
    servicesRegistration_ = parts_.registerServices(*serviceProvider_, reopen, correctSelection);
    graph_->startRegistrationMonitor();
}

bool AppShell::handOverServiceRequest(QString text, WritingStyle style)
{
    const bool runs = nextRequestRuns();
    // Handed over either way: the flow itself tells the user it is busy.
    std::weak_ptr<CorrectionGraph> coordinator = graph_;
    spawn([coordinator, text = std::move(text), style] { return runServiceRequest(coordinator, text, style); });
    waitForStart();
    return runs;
}

bool AppShell::pressForCommand()
{
    if (!parts_.shortcuts)
        return false;
    const bool runs = nextRequestRuns();
    // The command runs the correction exactly as the shortcut does: as a press of it, which tells
    // the user itself when it is busy.
    parts_.shortcuts->press(correctSelectionShortcut());
    waitForStart();
    return runs;
}

bool AppShell::nextRequestRuns() const
{
    return graph_ && !graph_->isBusy() && waitingRequests_ == 0;
}

void AppShell::waitForStart()
{
    // Queued after the request's start, so it counts until the request has started.
    ++waitingRequests_;
    QMetaObject::invokeMethod(this, [this] { --waitingRequests_; }, Qt::QueuedConnection);
}

void AppShell::subscribeToLanguage()
{
    // The value present now is not a change, nor is an assignment of the value already set.
    lastLanguage_ = settings().appLanguage();
    languageObserver_ = connect(parts_.settings.get(), &SettingsStore::appLanguageChanged, this, [this](const QString &language) {
        if (language == lastLanguage_)
            return;
        lastLanguage_ = language;
        applyLanguage(language);
    });
}

void AppShell::scheduleSetupCheck()
{
    QPointer<AppShell> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->parts_.windows.checkSetup(*self);
    });
}

void AppShell::scheduleUnreadableSettingsMessage()
{
    const std::optional<UnreadableSettingsFile> &file = settings().unreadableFile();
    if (!file)
        return;
    // After the setup check, so that the message stands in front of a setup window it opened. A dialog
    // without a parent is centred on its screen when it first shows.
    QTimer::singleShot(0, this, [this, file = *file] {
        unreadableSettingsMessage_ = std::make_unique<UnreadableSettingsMessage>(file, localizer_);
        bringToFront(unreadableSettingsMessage_.get());
    });
}

void AppShell::applyLanguage(const QString &language)
{
    localizer_ = Localizer(language, parts_.preferredLanguages());
    // Before any text is made: key names are Qt's texts.
    qtTranslations_.apply(localizer_.resolvedLanguage());
    if (statusItemController_) {
        statusItemController_->strings = MenuStrings(localizer_);
        statusItemController_->shortcut = currentShortcutText();
        statusItemController_->refreshTitles();
    }
    if (graph_)
        graph_->applyLanguage(localizer_);
    if (editorWindowController_)
        editorWindowController_->applyLanguage(localizer_);
    if (settingsWindowController_)
        settingsWindowController_->applyLanguage(localizer_);
    if (helpWindowController_)
        helpWindowController_->applyLanguage(localizer_);
    if (setupWindowController_)
        setupWindowController_->applyLanguage(localizer_);
    if (unreadableSettingsMessage_)
        unreadableSettingsMessage_->applyLanguage(localizer_);
}

void AppShell::showEditorWindow(const std::optional<CorrectionReview> &review, const std::optional<CorrectionRun> &run)
{
    if (!editorWindowController_) {
        if (parts_.windows.editor)
            editorWindowController_ = parts_.windows.editor(*this);
        if (!editorWindowController_)
            return;
        adopt(editorWindowController_->window());
        hideWhenClosed(editorWindowController_->window());
        // Escape stays the editor's own: it belongs to the text and the pickers there.
        closeWithKeys(editorWindowController_->window(), {QKeySequence::Close});
    }
    if (review)
        editorWindowController_->showReview(*review, run);
    editorWindowController_->reload();
    bringToFront(editorWindowController_->window());
}

bool AppShell::makeSettingsWindow()
{
    if (!settingsWindowController_) {
        if (parts_.windows.settings)
            settingsWindowController_ = parts_.windows.settings(*this);
        if (!settingsWindowController_)
            return false;
        adopt(settingsWindowController_->window());
        closeWithKeys(settingsWindowController_->window());
        // Not hidden by the shell: the window's own answer to closing asks about key drafts.
    }
    return true;
}

void AppShell::showSettingsWindow()
{
    if (makeSettingsWindow())
        settingsWindowController_->show();
}

void AppShell::showKeySettings()
{
    if (makeSettingsWindow())
        settingsWindowController_->showKeys();
}

void AppShell::showHelpWindow()
{
    if (!helpWindowController_) {
        if (parts_.windows.help)
            helpWindowController_ = parts_.windows.help(*this);
        if (!helpWindowController_)
            return;
        adopt(helpWindowController_->window());
        closeWithKeys(helpWindowController_->window());
    }
    helpWindowController_->refreshShortcut();
    bringToFront(helpWindowController_->window());
}

void AppShell::closeWindowsForExit()
{
    editorWindowController_.reset();
    settingsWindowController_.reset();
    helpWindowController_.reset();
    setupWindowController_.reset();
    if (graph_)
        graph_->closeForExit();
}

void AppShell::quit()
{
    // A session's end never comes here: it ends the loop itself, saving nothing and asking nothing.
    if (editorWindowController_ && !editorWindowController_->mayQuit())
        return;
    if (settingsWindowController_)
        settingsWindowController_->closeBeforeQuit(parts_.terminate);
    else
        parts_.terminate();
}

void AppShell::reloadEditorModels()
{
    if (editorWindowController_)
        editorWindowController_->reload();
}

void AppShell::setSetupWindowController(std::unique_ptr<SetupWindowControlling> controller)
{
    setupWindowController_ = std::move(controller);
    if (!setupWindowController_)
        return;
    adopt(setupWindowController_->window());
    closeWithKeys(setupWindowController_->window());
    bringToFront(setupWindowController_->window());
}

void AppShell::hideSetupWindow()
{
    if (!setupWindowController_)
        return;
    setupWindowController_->window()->hide();
    setupWindowController_->stopPolling();
}

void AppShell::adopt(QWidget *window)
{
    new WindowPlacement(window);
    auto *command = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma), window);
    connect(command, &QShortcut::activated, this, &AppShell::showSettingsWindow);
    auto *help = new QShortcut(QKeySequence::HelpContents, window);
    connect(help, &QShortcut::activated, this, &AppShell::showHelpWindow);
    // The one way to quit where the desktop shows no tray menu.
    auto *quitting = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), window);
    connect(quitting, &QShortcut::activated, this, &AppShell::quit);
}

void AppShell::closeWithKeys(QWidget *window, std::initializer_list<QKeySequence::StandardKey> which)
{
    // Through close(), so the window's own answer to closing (hide, stop polling, ask) still holds.
    for (const QKeySequence::StandardKey keys : which) {
        auto *shortcut = new QShortcut(keys, window);
        connect(shortcut, &QShortcut::activated, window, &QWidget::close);
    }
}

void AppShell::hideWhenClosed(QWidget *window)
{
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->installEventFilter(this);
}

bool AppShell::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close) {
        auto *window = static_cast<QWidget *>(watched);
        event->ignore();
        window->hide();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ww
