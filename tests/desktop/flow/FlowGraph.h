/*
 * Wires the hotkey correction flow out of its real desktop services, so that a test can press the
 * shortcut and watch a target application change. A press travels from the X11 shortcut through
 * the hotkey service into a spawned coordinator task, which works with the selection, corrector
 * and paste services and reports to the indicator. Two thin wrappers sit between the coordinator
 * and the real indicator and correctors, giving tests a hook at exact moments of a run. The
 * graph's members are built from those declared above them, so their order matters. Its helpers
 * prepare a target, press the keys and wait for the flow to come to rest.
 */
#pragma once

#include "app/flow/PasteService.h"
#include "app/flow/SelectionService.h"
#include "app/flow/coordinator/HotkeyCoordinator.h"
#include "app/flow/hotkey/HotkeyService.h"
#include "app/flow/indicator/TaskScheduler.h"
#include "app/flow/indicator/view/IndicatorPanel.h"
#include "app/flow/keys/KeychainStore.h"
#include "app/flow/sounds/SoundService.h"
#include "app/flow/correction/SleepingDeadline.h"
#include "core/async/Spawn.h"
#include "core/json/Json.h"
#include "platform/linux/atspi/ElectronApp.h"
#include "platform/linux/atspi/FocusTracker.h"
#include "platform/linux/atspi/SystemAccessibilityTrust.h"
#include "platform/linux/secret/SystemKeychain.h"
#include "platform/linux/shortcut/X11GlobalShortcuts.h"
#include "platform/linux/x11/CGKeyEventPoster.h"
#include "platform/linux/x11/UnicodeKeyboardLayout.h"
#include "platform/linux/x11/WorkspaceActivationTracker.h"
#include "platform/linux/x11/WorkspaceAppActivator.h"
#include "platform/linux/x11/WorkspaceFrontmostProvider.h"
#include "platform/linux/x11/X11Clipboard.h"
#include "tests/desktop/atspi/TextTarget.h"
#include "tests/desktop/x11/X11TestSupport.h"
#include "tests/support/fakes/RecordingHotkeyLogger.h"
#include "tests/support/fixtures/ServerCorrectors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTest>

#include <functional>

namespace ww::test {

// An upper limit and not a pause: the waits return as soon as their condition holds.
inline constexpr int deadlineMs = 15'000;
inline const QString shown = QStringLiteral("fix teh text");

// The indicator on screen, and every state the flow shows on it told to `onShow` as well.
class ObservedIndicator final : public IndicatorPresenting {
public:
    explicit ObservedIndicator(std::shared_ptr<IndicatorPanel> panel) : panel_(std::move(panel)) {}
    std::function<void(const IndicatorState &)> onShow = [](const IndicatorState &) {};

    // Read straight from the panel, so the wrapper keeps no copy that could drift from what is on
    // screen.
    const std::optional<IndicatorState> &state() const override { return panel_->state(); }
    void show(const IndicatorState &state, IndicatorStyle style) override
    {
        // The panel is updated before the callback runs, so a test's onShow already finds the new
        // state on it. The callback runs inside the coordinator's own call. Dismissals are not
        // reported.
        panel_->show(state, style);
        onShow(state);
    }
    void dismiss() override { panel_->dismiss(); }

private:
    std::shared_ptr<IndicatorPanel> panel_;
};

// The server's correctors, telling `onCorrect` when a correction starts and `onAnswer` when it has
// the engine's answer.
class ObservedCorrectors final : public CorrectorMaking {
public:
    explicit ObservedCorrectors(std::shared_ptr<CorrectorMaking> inner) : inner_(std::move(inner)) {}
    std::function<void()> onCorrect = [] {};
    std::function<void()> onAnswer = [] {};

    std::shared_ptr<TextCorrecting> makeCorrector(Provider provider, const QString &apiKey) override
    {
        // Each corrector keeps a plain pointer to this object to reach the callbacks, so this
        // object has to outlive the correctors it makes and their running tasks.
        return std::make_shared<Observed>(inner_->makeCorrector(provider, apiKey), this);
    }

private:
    class Observed final : public TextCorrecting {
    public:
        Observed(std::shared_ptr<TextCorrecting> inner, ObservedCorrectors *owner) : inner_(std::move(inner)), owner_(owner) {}
        // Not a coroutine itself: it calls onCorrect at once, during the call, and leaves the
        // waiting to observe().
        QCoro::Task<CorrectionOutput> correct(CorrectionInput input, ModelInfo model, CancellationToken cancel) override
        {
            owner_->onCorrect();
            return observe(inner_, owner_, std::move(input), std::move(model), std::move(cancel));
        }

    private:
        // Static, with everything passed by value, so the suspended task holds its own share of
        // the inner corrector and does not touch the Observed object, which may be gone by the
        // time the answer arrives. Only the owner has to stay alive.
        static QCoro::Task<CorrectionOutput> observe(std::shared_ptr<TextCorrecting> inner, ObservedCorrectors *owner,
                                                     CorrectionInput input, ModelInfo model, CancellationToken cancel)
        {
            // If the inner correction throws, the exception leaves from here and onAnswer is not
            // called.
            CorrectionOutput output = co_await inner->correct(std::move(input), std::move(model), std::move(cancel));
            owner->onAnswer();
            co_return output;
        }
        std::shared_ptr<TextCorrecting> inner_;
        ObservedCorrectors *owner_;
    };
    std::shared_ptr<CorrectorMaking> inner_;
};

// Gives the same answer on every machine, so the tests do not depend on what the one they run on
// supports.
struct FixedUnavailableOnDevice final : OnDeviceAvailability {
    OnDeviceStatus status() const override
    {
        return OnDeviceStatus::unavailable(OnDeviceUnavailableReason::deviceNotEligible);
    }
};

// The correction graph as the composition root builds it, over a local model server and files in
// a temporary folder; the shortcut starts a correction in a task of its own.
struct Graph {
    LocalHttpServer server;
    TemporarySettings files;
    std::shared_ptr<SettingsStore> settings =
        std::make_shared<SettingsStore>(files.folder.filePath(QStringLiteral("settings.json")));
    FocusTracker tracker;
    // These lambdas, like others below, capture this, so the graph must stay at the address where
    // it was built.
    std::shared_ptr<SystemAccessibility> accessibility = std::make_shared<SystemAccessibility>(
        [this](const TargetApp &app) { return tracker.focusedTextField(app.pid); },
        [this] { return tracker.focusedApplicationPID(); }, &isElectronApp);
    std::shared_ptr<WorkspaceFrontmostProvider> frontmost = std::make_shared<WorkspaceFrontmostProvider>();
    std::shared_ptr<X11Clipboard> clipboard = std::make_shared<X11Clipboard>();
    std::shared_ptr<TaskSleeper> sleeper = std::make_shared<TaskSleeper>();
    // Copying and pasting each get a resolver of their own, while the two services below share the
    // clipboard, the accessibility object and the sleeper.
    KeyboardLayoutResolver copyKeys{UnicodeKeyboardLayout::loader()};
    KeyboardLayoutResolver pasteKeys{UnicodeKeyboardLayout::loader()};
    const qint32 ownPid = static_cast<qint32>(QCoreApplication::applicationPid());
    std::shared_ptr<SelectionService> selection = std::make_shared<SelectionService>(
        SelectionCollaborators{frontmost, accessibility, clipboard, std::make_shared<CGKeyEventPoster>(copyKeys), sleeper, ownPid});
    std::shared_ptr<PasteService> paste = std::make_shared<PasteService>(
        SelectionCollaborators{frontmost, accessibility, clipboard, std::make_shared<CGKeyEventPoster>(pasteKeys), sleeper, ownPid});
    WorkspaceActivationTracker activations{ownPid};
    WorkspaceAppActivator activator;
    std::shared_ptr<SourceAppResolver> sourceApp =
        std::make_shared<SourceAppResolver>(*frontmost, activations, activator, *sleeper, ownPid);
    // This is the desktop's real secret store and not a double; the constructor below writes the
    // test key into it.
    std::shared_ptr<KeychainStore> keys = std::make_shared<KeychainStore>(std::make_shared<SystemKeychain>());
    std::shared_ptr<AXTextFieldInspector> fields = std::make_shared<AXTextFieldInspector>(
        [this](std::int32_t pid) { return tracker.focusedTextField(pid); });
    std::shared_ptr<IndicatorPanel> indicator = std::make_shared<IndicatorPanel>(
        IndicatorStrings(Localizer(QStringLiteral("en"), {})),
        [this]() -> std::optional<QRectF> {
            // Without an application in front there is no field to ask, and the panel gets no
            // bounds.
            const std::optional<TargetApp> app = frontmost->frontmostApp();
            return app ? fields->selectedTextBounds(app->pid) : std::nullopt;
        },
        std::make_shared<TaskScheduler>());
    std::shared_ptr<ObservedIndicator> observed = std::make_shared<ObservedIndicator>(indicator);
    std::shared_ptr<SoundService> sound = std::make_shared<SoundService>(*settings);
    std::shared_ptr<UsageStoreRecorder> usage = std::make_shared<UsageStoreRecorder>(
        std::make_shared<UsageStore>(std::make_shared<FileStorage>(files.folder.path())));
    // Undo works through the same paste service and field inspector as the correction it takes
    // back.
    std::shared_ptr<CorrectionUndo> undo = std::make_shared<CorrectionUndo>(fields, frontmost, paste);
    std::shared_ptr<ObservedCorrectors> correctors =
        std::make_shared<ObservedCorrectors>(std::make_shared<ServerCorrectors>(server));
    std::shared_ptr<RecordingHotkeyLogger> logger = std::make_shared<RecordingHotkeyLogger>();
    // The coordinator receives the observed indicator and the observed correctors; handing it the
    // inner ones would leave the tests' callbacks silent.
    HotkeyCoordinator coordinator{CoordinatorDependencies{
        selection, sourceApp, paste, correctors, keys, settings, observed, sound, usage,
        clipboard, undo, [] { return SystemAccessibilityTrust().isTrusted(); },
        [] { return static_cast<double>(QDateTime::currentMSecsSinceEpoch()); },
        IndicatorStrings(Localizer(QStringLiteral("en"), {})), std::make_shared<FixedUnavailableOnDevice>(),
        std::make_shared<SleepingDeadline>(), logger, fields}};
    X11GlobalShortcuts shortcuts{settings->defaults()};
    // Declared last and so destroyed first, before the shortcuts and the coordinator that its
    // callback uses.
    HotkeyService hotkeys{shortcuts};

    Graph()
    {
        keys->saveKeys({{Provider::openai, QStringLiteral("sk-desktop")}});
        settings->setIndicatorStyle(IndicatorStyle::card); // the style that offers Undo
        settings->setKeepCorrectionOnClipboard(false); // so the user's clipboard is left as it was
        // The press only spawns the task, so the shortcut's callback does not wait for the
        // correction. The task's cancellation token goes on to the coordinator.
        hotkeys.start(correctSelectionShortcut(), [this] {
            spawn([this](CancellationToken cancel) { return coordinator.handleHotkey(std::move(cancel)); });
        });
        // Set on the panel itself, because the wrapper has no undo callback.
        indicator->onUndo = [this] { spawn([this] { return coordinator.undoLastCorrection(); }); };
    }

    // Starts the target (unless it runs) showing `shown` in `field` with "teh" selected, in front, seen by the tracker.
    bool showInFront(TextTarget &target, const QString &field, bool exposed = true)
    {
        // A process id of 0 means the target is not running, so a second call reuses the one
        // already started. The steps run in order and stop at the first that fails: start, show
        // the text, bring the window to the front.
        if ((target.pid() == 0 && !target.start()) || !target.show(field, shown, QStringLiteral("teh")) ||
            !activateWindowOf(target.pid()))
            return false;
        // For a field whose selection the tracker is not expected to see: waiting for it would
        // only run into the deadline.
        if (!exposed)
            return true;
        return QTest::qWaitFor(
            [&] {
                // The tracker learns of the focus some time after the window comes forward, and
                // until then there may be no field, hence the null check first.
                const std::shared_ptr<AXTextField> focused = tracker.focusedTextField(target.pid());
                return focused && focused->selectedText() == "teh";
            },
            deadlineMs);
    }

    static void pressShortcut()
    {
        // Real key events, so a test also covers the shortcut's registration and not just the
        // coordinator.
        runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+shift+bracketright")});
    }

    // Waits until no correction is running and the indicator shows a state that `state` accepts. A
    // matching state in the middle of a run does not count, and an indicator with no state keeps
    // it waiting until the deadline, when it returns false.
    bool idleWith(const std::function<bool(const IndicatorState &)> &state)
    {
        return QTest::qWaitFor(
            [&] { return !coordinator.isRunning() && indicator->state() && state(*indicator->state()); }, deadlineMs);
    }

    Json usageHistory() const
    {
        // Read from disk on each call, so it shows what was really written. A file that cannot be
        // opened, as before the first entry, counts as an empty history.
        QFile file(files.folder.filePath(QStringLiteral("usage-history.json")));
        if (!file.open(QIODevice::ReadOnly))
            return Json::array();
        return json::parse(file.readAll());
    }
};

} // namespace ww::test
