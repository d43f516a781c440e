/*
 * Builds the settings models, the window and its five tabs, then handles what concerns the window
 * as a whole: showing it, closing it with key drafts, a new language, the notice about unsaved
 * settings and the re-reading of usage. The constructor connects all of this once. show() brings
 * the models up to date before the window appears. Closing by the user and closing before a quit
 * both go through mayCloseWithKeyDrafts(), which either answers at once or starts a save that
 * hides the window later. Tab labels and the notice read their texts from localization_, so a new
 * language has to reach it first.
 */
#include "app/settings/view/SettingsWindowController.h"

#include "app/settings/view/CorrectionTab.h"
#include "app/settings/view/FormLook.h"
#include "app/settings/view/GeneralTab.h"
#include "app/settings/view/ProvidersTab.h"
#include "app/settings/view/SettingsWindow.h"
#include "app/settings/view/SoundTab.h"
#include "app/settings/view/UnsavedKeysQuestion.h"
#include "app/settings/view/UsageTab.h"


#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>

namespace ww {

namespace {

// Indexed by tab position in setTabLabels(), so the order and number must match the tabs the
// constructor adds and the labels array there.
const char *const kTabSymbols[] = {"gearshape", "key", "text.badge.checkmark", "speaker.wave.2", "chart.bar"};

// The window closes once every key is saved; a failed save keeps it open with its message.
QCoro::Task<> saveThenClose(QPointer<ProvidersViewModel> providers, QPointer<QWidget> window, std::function<void()> closed)
{
    // The parameters are taken by value, so they live in the coroutine's own frame. Both QPointers
    // turn null if their object is destroyed while the save is suspended.
    if (!providers)
        co_return;
    const bool saved = co_await providers->save();
    // The window is tested only now, after the wait, because it may have gone in the meantime.
    if (!saved || !window)
        co_return;
    // hide() sends no close event, so the close check does not ask a second time.
    window->hide();
    if (closed)
        closed();
}

} // namespace

SettingsWindowController::SettingsWindowController(SettingsWindowDependencies d, SettingsStrings strings)
    : settings_(d.settings), usageFolder_(d.usageFolder)
{
    // The models are made before the window because the tabs below take references to them.
    general_ = std::make_unique<GeneralViewModel>(d.launch, d.settings, strings);
    providers_ = std::make_unique<ProvidersViewModel>(
        ProvidersViewModel::Dependencies{d.keys, d.correctors, d.onDevice, d.settings, d.onKeysChanged}, strings);
    usage_ = std::make_unique<UsageViewModel>(d.usage, d.savePanel, strings, d.now);
    localization_ = std::make_unique<SettingsLocalization>(strings);

    window_ = std::make_unique<SettingsWindow>();
    window_->setWindowTitle(strings.windowTitle);
    QTabWidget *tabs = window_->tabs();
    generalTab_ = new GeneralTab(d.settings, *general_, d.updates, *localization_, d.shortcutRecorder);
    providersTab_ = new ProvidersTab(*providers_);
    correctionTab_ = new CorrectionTab(d.settings, *providers_, *localization_);
    soundTab_ = new SoundTab(d.settings, d.sound, *localization_);
    usageTab_ = new UsageTab(*usage_, d.providerName);
    // addTab() hands each tab to the tab widget, so the raw tab pointers are valid as long as
    // window_ is. The titles are empty here and filled by setTabLabels(), which relies on this
    // order.
    for (QWidget *tab : {static_cast<QWidget *>(generalTab_), static_cast<QWidget *>(providersTab_),
                         static_cast<QWidget *>(correctionTab_), static_cast<QWidget *>(soundTab_),
                         static_cast<QWidget *>(usageTab_)})
        tabs->addTab(tab, QString());
    setTabLabels();
    QObject::connect(window_.get(), &SettingsWindow::paletteChanged, window_.get(), [this] { setTabLabels(); });
    QObject::connect(&settings_, &SettingsStore::unsavedChangesChanged, window_.get(), [this] { showUnsavedSettings(); });
    // Changes may already be pending or refused before the connection above exists, so the notice
    // is set once by hand.
    showUnsavedSettings();
    window_->fitToControls();
    // An empty follow-up: when the user closes the window, nothing more has to run after the save
    // than hiding it.
    window_->setCloseCheck([this] { return mayCloseWithKeyDrafts({}); });

    // Corrections made while the window shows (by the shortcut, the editor or another copy) reach
    // the Usage tab as they are written.
    usageChanged_.setSingleShot(true);
    // Each directory signal restarts the single-shot timer, so the refresh comes 250 ms after the
    // last one: signals at 0, 40 and 90 ms give one refresh at 340 ms.
    usageChanged_.setInterval(250);
    QObject::connect(&usageWatcher_, &QFileSystemWatcher::directoryChanged, &usageChanged_, qOverload<>(&QTimer::start));
    // A hidden window can skip this, since show() reloads the usage anyway.
    QObject::connect(&usageChanged_, &QTimer::timeout, window_.get(), [this] {
        if (window_->isVisible())
            usage_->refresh();
    });
    watchUsageFolder();
}

// Defined here, where SettingsWindow is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
SettingsWindowController::~SettingsWindowController() = default;

void SettingsWindowController::watchUsageFolder()
{
    // Only an existing folder can be watched, and only one watch is added, so this may be called
    // at every show().
    if (!usageFolder_.isEmpty() && usageWatcher_.directories().isEmpty() && QFileInfo(usageFolder_).isDir())
        usageWatcher_.addPath(usageFolder_);
}

void SettingsWindowController::showUnsavedSettings()
{
    const SettingsStrings &strings = localization_->strings();
    QStringList said;
    if (settings_.hasPendingChanges())
        said << strings.changesPending;
    if (settings_.hasRefusedChanges())
        said << strings.changesRefused;
    // Read before setNotice() changes it. isHidden() tells the label's own state, even while the
    // window itself is not on screen.
    const bool wasShown = !window_->notice()->isHidden();
    window_->setNotice(said.join(QLatin1Char(' ')));
    // Only a notice that appears or goes away refits the window; one text replacing another does
    // not. A hidden window is fitted when show() opens it.
    if (window_->isVisible() && wasShown != !said.isEmpty())
        window_->fitToControls();
}

void SettingsWindowController::setTabLabels()
{
    const SettingsStrings &strings = localization_->strings();
    const QString labels[] = {strings.tabGeneral, strings.tabProviders, strings.tabCorrection, strings.tabSound, strings.tabUsage};
    QTabWidget *tabs = window_->tabs();
    // The window's own palette: on a change it is new before its children's are.
    const QColor color = window_->palette().color(QPalette::WindowText);
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setTabText(i, labels[i]);
        // The symbol is drawn in a fixed colour, which is why paletteChanged runs this method
        // again.
        tabs->setTabIcon(i, formLook::symbolIcon(QString::fromLatin1(kTabSymbols[i]), color));
        tabs->widget(i)->setAccessibleName(labels[i]);
    }
}

bool SettingsWindowController::mayCloseWithKeyDrafts(std::function<void()> closedAfterSave)
{
    // A hidden window's drafts are gone already: it shows the stored keys when it comes back.
    if (!window_->isVisible() || !providers_->hasUnsavedChanges())
        return true;
    // A minimized window still counts as visible. Only the minimized bit is cleared, so a
    // maximized window comes back maximized.
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->raise();
    window_->activateWindow();
    window_->tabs()->setCurrentWidget(providersTab_);
    // Something is unsaved at this point, so with no key changed it must be the address. With a
    // key changed, the address decides between the two remaining cases.
    const UnsavedDrafts drafts = !providers_->keysChanged()              ? UnsavedDrafts::address
                                 : providers_->localModelAddressChanged() ? UnsavedDrafts::keysAndAddress
                                                                          : UnsavedDrafts::keys;
    const std::unique_ptr<QMessageBox> question =
        unsavedKeysQuestion(localization_->strings(), drafts, !providers_->failedDrafts(false).empty(), window_.get());
    switch (question->exec()) {
    case QMessageBox::Save:
        // The save is asynchronous, so the answer is false even though the user agreed to close:
        // saveThenClose() hides the window once the save has succeeded.
        saveThenClose(QPointer<ProvidersViewModel>(providers_.get()), QPointer<QWidget>(window_.get()),
                      std::move(closedAfterSave));
        return false;
    case QMessageBox::Discard:
        providers_->revert();
        return true;
    default:
        return false;
    }
}

void SettingsWindowController::closeBeforeQuit(std::function<void()> quit)
{
    // `quit` is copied, not moved, because it is still needed below when the answer is true. After
    // Save, the copy runs it instead.
    if (mayCloseWithKeyDrafts(quit)) {
        window_->hide();
        quit();
    }
}

void SettingsWindowController::show()
{
    if (window_->isVisible()) {
        providers_->checkOnDevice();
    } else {
        providers_->reload();
    }
    general_->setLaunchError(std::nullopt);
    general_->refresh();
    watchUsageFolder(); // made by the first correction, perhaps after the window was built
    usage_->reload();
    // Must be read before show(), after which the window is visible in either case.
    const bool opening = !window_->isVisible();
    window_->show();
    if (opening)
        window_->fitToControls(); // with the data just read, as laid out on screen
    window_->raise();
    window_->activateWindow();
}

void SettingsWindowController::showKeys()
{
    window_->tabs()->setCurrentWidget(providersTab_);
    show();
}

void SettingsWindowController::apply(SettingsStrings strings)
{
    // Comes first: setTabLabels() and showUnsavedSettings() below read their texts from here.
    localization_->setStrings(strings);
    general_->setStrings(strings);
    providers_->setStrings(strings);
    usage_->setStrings(strings);
    window_->setWindowTitle(strings.windowTitle);
    setTabLabels();
    showUnsavedSettings();
    window_->fitToControls(); // longer texts may need more room
}

} // namespace ww
