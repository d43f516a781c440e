/*
 * Sets up a HotkeyCoordinator with in-memory doubles around it, so that a whole press of the
 * shortcut can run on the event loop without a real editor or model. The constructor first settles
 * which selection and paste services to use, then builds the undo, the correction job and, last,
 * the coordinator. The doubles stay public: a test changes them before it starts the coordinator,
 * then compares what they recorded, through logLines() and states(), with the states built by the
 * helper functions at the end.
 */
#pragma once

#include "app/hotkey/coordinator/HotkeyCoordinator.h"
#include "core/async/RunToCompletion.h"
#include "core/correction/Models.h"
#include "tests/support/fakes/FakeAPIKeys.h"
#include "tests/support/fakes/FakeAccessibleFocus.h"
#include "tests/support/fakes/FakeCoordinatorServices.h"
#include "tests/support/fakes/FakeCorrectors.h"
#include "tests/support/fakes/FakeEditorServices.h"
#include "tests/support/fakes/FakeTextField.h"
#include "tests/support/fakes/ManualDeadline.h"
#include "tests/support/fakes/RecordingHotkeyLogger.h"
#include "tests/support/fixtures/SetupWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

namespace ww::test {

// The selection, the source app, the frontmost app and the followed focus all start from this one
// app, so by default nothing looks like a switch to another.
inline const TargetApp editorApp{QStringLiteral("org.example.Editor"), 300};
inline const FocusToken editorFocus{{QStringLiteral(":1.9"), QStringLiteral("/org/a11y/atspi/accessible/12")}};

inline const IndicatorStrings &englishStrings()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const IndicatorStrings strings(Localizer(QStringLiteral("en"), {}));
    return strings;
}

// Every collaborator of the coordinator as a recording double, wired as the composition root does:
// an editor whose field "Note:  Teh cat sat.\n" has "  Teh cat sat.\n" selected; an OpenAI key.
struct CoordinatorWorld {
    std::shared_ptr<FakeSelectionReading> selection = std::make_shared<FakeSelectionReading>();
    std::shared_ptr<FixedSourceApp> sourceApp = std::make_shared<FixedSourceApp>();
    std::shared_ptr<ScriptedReplacer> paste = std::make_shared<ScriptedReplacer>();
    std::shared_ptr<FakeCorrectors> correctors = std::make_shared<FakeCorrectors>();
    std::shared_ptr<FakeAPIKeys> keys = std::make_shared<FakeAPIKeys>();
    std::shared_ptr<FakeMainSettings> settings = std::make_shared<FakeMainSettings>();
    std::shared_ptr<RecordingIndicator> indicator = std::make_shared<RecordingIndicator>();
    std::shared_ptr<FakeSound> sound = std::make_shared<FakeSound>();
    std::shared_ptr<FakeUsage> usage = std::make_shared<FakeUsage>();
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
    // The range counts from 0: "Note:" takes 0 to 4, and the 15 characters from 5 on are two
    // spaces, the 12 of "Teh cat sat." and the line break. `selection->result` repeats that text,
    // so the two must change together.
    std::shared_ptr<FakeTextField> field =
        std::make_shared<FakeTextField>(QStringLiteral("Note:  Teh cat sat.\n"), TextRange{5, 15});
    std::shared_ptr<FixedFrontmostApp> frontmost = std::make_shared<FixedFrontmostApp>();
    // Members are initialised in the order they are declared: `focus` needs `field`, and `fields`
    // needs `focus`.
    FollowedFocus<FakeTextField> focus{field, editorApp.pid};
    std::shared_ptr<AXTextFieldInspector> fields = std::make_shared<AXTextFieldInspector>(focus);
    // Null until the constructor body, which first has to choose the replacing service.
    std::shared_ptr<CorrectionUndo> undo;
    std::shared_ptr<FakeOnDevice> onDevice = std::make_shared<FakeOnDevice>();
    std::shared_ptr<ManualDeadline> deadline = std::make_shared<ManualDeadline>();
    std::shared_ptr<RecordingHotkeyLogger> logger = std::make_shared<RecordingHotkeyLogger>();
    bool trusted = true;
    // The trust answer is `trusted`, read at each ask.
    struct Trust final : AccessibilityTrusting {
        // A reference to the world's own flag, so a test can still flip it after the coordinator
        // is built.
        const bool &trusted;
        explicit Trust(const bool &trusted) : trusted(trusted) {}
        bool isTrusted() const override { return trusted; }
    };
    // The first reading gives 1750000000000.0, the second 1750000001234.5. Two readings in a row
    // lie 1234.5 apart, which the flow tests expect to be shown as 1235; one more reading in
    // between would make it 2469.
    double clock = 1'750'000'000'000.0;
    double tick = 1234.5; // every reading of the clock moves it on by this much
    CancellationSource cancel;
    // Declared last, so it is destroyed first, while the clock and the trust flag it reaches
    // through the world still exist.
    std::unique_ptr<HotkeyCoordinator> coordinator;

    // With `reading` and `replacing` the coordinator and the undo use those services instead of
    // the recording doubles.
    explicit CoordinatorWorld(std::shared_ptr<SelectionReading> reading = nullptr,
                              std::shared_ptr<SelectionReplacing> replacing = nullptr)
    {
        if (!reading)
            reading = selection;
        if (!replacing)
            replacing = paste;
        // Has to follow both defaults, so that the undo writes through the same service as the
        // coordinator's paste.
        undo = std::make_shared<CorrectionUndo>(fields, frontmost, replacing);
        selection->app = editorApp;
        // Asks the field at each call, so the range follows a selection the test moves, while the
        // text in `result` stays as set.
        selection->rangeOf = [this](const TargetApp &app) { return fields->selectedTextRange(app.pid); };
        selection->result = SelectionReadResult::selection(QStringLiteral("  Teh cat sat.\n"),
                                                           SelectionSource::accessibility, editorFocus);
        sourceApp->app = editorApp;
        frontmost->app = editorApp;
        keys->keys[Provider::openai] = QStringLiteral("sk-test");
        auto job = std::make_shared<const CorrectionJob>(CorrectionJob::Services{
            .correctors = correctors,
            .keys = keys,
            .settings = settings,
            .onDevice = onDevice,
            .usage = usage,
            .now =
                [this] {
                    // The captured `this` stays valid because the world can be neither copied nor
                    // moved: it holds a unique_ptr and declares a destructor.
                    const double now = clock;
                    clock += tick;
                    return now;
                },
        });
        coordinator = std::make_unique<HotkeyCoordinator>(CoordinatorDependencies{
            .job = std::move(job),
            .settings = settings,
            .deadline = deadline,
            .selection = reading,
            .sourceApp = sourceApp,
            .paste = replacing,
            .undo = undo,
            .clipboard = clipboard,
            .accessibilityTrust = std::make_shared<Trust>(trusted),
            .indicator = indicator,
            .sound = sound,
            .strings = englishStrings(),
            .logger = logger,
        });
    }

    // A correction the deadline cut short ends a few turns of the event loop after the run: let it.
    ~CoordinatorWorld()
    {
        // Members are destroyed only after this body, so late work still finds them.
        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents();
    }

    QStringList logLines() const
    {
        QStringList lines;
        for (const HotkeyLogEvent &event : logger->events)
            lines << logLine(event).text;
        return lines;
    }
    std::vector<IndicatorState> states() const
    {
        std::vector<IndicatorState> states;
        // Order and repeats are kept, so a state shown twice makes a comparison fail.
        for (const RecordingIndicator::Shown &shown : indicator->shown)
            states.push_back(shown.state);
        return states;
    }

    // Runs the event loop until `done` holds, at most two seconds.
    static void waitFor(const std::function<bool()> &done)
    {
        QElapsedTimer timer;
        timer.start();
        // The condition is checked before the time, so one that already holds returns without
        // running any events. Running out of time throws, which ends the test instead of letting
        // it go on with a half-finished run.
        while (!done()) {
            if (timer.elapsed() > setupWaitMs(2000))
                throw std::runtime_error("the awaited moment did not come");
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
};

inline IndicatorState workingState(WritingStyle style = WritingStyle::grammar,
                                   QStringView model = Models::defaultModelId)
{
    // `model` must be an id that Models::model finds, as the result is dereferenced at once.
    return Indicator::Working{Models::model(model)->name, englishStrings().styleName(style)};
}
inline IndicatorState failedState(QString message, std::optional<IndicatorAction> action = std::nullopt)
{
    return Indicator::Failed{std::move(message), action};
}
inline IndicatorState doneState(DoneKind kind, std::int64_t durationMs, std::int64_t edits, bool canUndo = false)
{
    return Indicator::Done{kind, durationMs, edits, canUndo};
}

} // namespace ww::test
