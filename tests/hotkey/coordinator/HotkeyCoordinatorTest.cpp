#include "tests/hotkey/coordinator/CoordinatorWorld.h"

#include "app/hotkey/selection/PasteError.h"

#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

const QString written = QStringLiteral("  The cat sat.\n"); // the answer between the selection's own whitespace
constexpr std::int64_t duration = 1235; // one tick of the world's clock, rounded half away from zero

enum class Entry { hotkey, service };
enum class Usage { none, success, failure };

// One way a request can end. `arrange` shapes the world before the entry; `during`, when given,
// runs once the correction has started (the correction then waits for a gate `during` resolves).
struct Outcome {
    const char *name;
    std::function<void(CoordinatorWorld &)> arrange;
    std::function<void(CoordinatorWorld &, FakeCorrectors::Gate &)> during;
    QStringList lines;
    std::vector<IndicatorState> states;
    int dismissals;
    std::vector<SoundEvent> sounds;
    std::vector<QString> clipboard;
    Usage usage;
    bool undoKept = false;
    Entry entry = Entry::hotkey;
    QString serviceText = QStringLiteral("  Teh cat sat.\n");
};

const QString received = QStringLiteral("hotkey received");
const QString readLine = QStringLiteral("selection read source=accessibility length=15");

void answered(CoordinatorWorld &w) { w.correctors->thenAnswer(QStringLiteral("The cat sat."), 40, 9); }
void answeredAndPasted(CoordinatorWorld &w, std::variant<ReplaceOutcome, std::exception_ptr> paste)
{
    answered(w);
    w.paste->answers.push_back(std::move(paste));
}

const std::vector<SoundEvent> processing{SoundEvent::processing};
const std::vector<SoundEvent> completed{SoundEvent::processing, SoundEvent::completed};

// Built when the test runs: the string tables are not there before the program's main.
std::vector<Outcome> outcomes(const IndicatorStrings &s)
{
    return {
    {"busy: a second press while a correction runs",
     [](CoordinatorWorld &w) { w.paste->answers.push_back(ReplaceOutcome::applied); },
     [](CoordinatorWorld &w, FakeCorrectors::Gate &gate) {
         runToCompletion(w.coordinator->handleHotkey());
         gate.resume(CorrectionOutput{QStringLiteral("The cat sat."), 40, 9});
     },
     {received, readLine, "hotkey ignored: a correction is already running", "paste outcome=applied"},
     {workingState(), failedState(s.alreadyWorking), doneState(DoneKind::replaced, duration, 1)},
     0, completed, {written}, Usage::success, false},
    {"no target", [](CoordinatorWorld &w) { w.selection->app.reset(); }, nullptr,
     {received, "frontmost app unavailable"}, {failedState(s.activeAppUnavailable)}, 0, {}, {}, Usage::none},
    {"no permission", [](CoordinatorWorld &w) { w.trusted = false; }, nullptr,
     {received, "accessibility not trusted"},
     {failedState(s.accessibilityRequired, IndicatorAction::openSystemSettings)}, 0, {}, {}, Usage::none},
    {"blank selection",
     [](CoordinatorWorld &w) {
         w.selection->result = SelectionReadResult::selection(" \n\t", SelectionSource::clipboardFallback, {});
     },
     nullptr, {received, "selection empty"}, {failedState(s.selectTextFirst)}, 0, {SoundEvent::empty}, {},
     Usage::none},
    {"no selection", [](CoordinatorWorld &w) { w.selection->result = SelectionReadResult::empty(); }, nullptr,
     {received, "selection empty"}, {failedState(s.selectTextFirst)}, 0, {SoundEvent::empty}, {}, Usage::none},
    {"a copy left unanswered, its selection read from the primary selection: the correction only copied",
     [](CoordinatorWorld &w) {
         w.selection->result = SelectionReadResult::copyUnanswered(QStringLiteral("  Teh cat sat.\n"), editorFocus);
         answered(w);
     },
     nullptr, {received, "selection read source=clipboardFallback length=15", "paste outcome=copied"},
     {workingState(), doneState(DoneKind::copied, duration, 1)}, 0, completed, {written}, Usage::success},
    {"unreadable selection",
     [](CoordinatorWorld &w) { w.selection->result = SelectionReadResult::unreadable(UnreadableReason::keysNotSent); },
     nullptr, {received, "selection could not be read"}, {failedState(s.unreadableKeys)}, 0, {SoundEvent::empty},
     {}, Usage::none},
    {"a copied text too long to read",
     [](CoordinatorWorld &w) { w.selection->result = SelectionReadResult::unreadable(UnreadableReason::copyTooLong); },
     nullptr, {received, "selection could not be read"}, {failedState(s.unreadableTooLong)}, 0, {SoundEvent::empty},
     {}, Usage::none},
    {"on-device model's server not answering",
     [](CoordinatorWorld &w) {
         w.settings->storedModel = Models::onDeviceModel().id;
         w.settings->storedOnDevice = true;
         w.onDevice->current = OnDeviceStatus::unavailable(OnDeviceUnavailableReason::notEnabled);
     },
     nullptr, {received, readLine, "provider error provider=apple kind=invalid-request"},
     {workingState(WritingStyle::grammar, Models::onDeviceModel().id),
      failedState(s.onDeviceUnavailable(OnDeviceUnavailableReason::notEnabled, QStringLiteral("http://127.0.0.1:11434/v1")),
                  IndicatorAction::openSettings)},
     0, processing, {}, Usage::failure},
    {"on-device model's server not answering at an address with a password: neither shown nor logged",
     [](CoordinatorWorld &w) {
         w.settings->storedModel = Models::onDeviceModel().id;
         w.settings->storedOnDevice = true;
         w.onDevice->current = OnDeviceStatus::unavailable(OnDeviceUnavailableReason::notEnabled);
         w.onDevice->serverAddress = QStringLiteral("http://user:secret@127.0.0.1:11439/v1");
     },
     nullptr, {received, readLine, "provider error provider=apple kind=invalid-request"},
     {workingState(WritingStyle::grammar, Models::onDeviceModel().id),
      failedState(s.onDeviceUnavailable(OnDeviceUnavailableReason::notEnabled, QStringLiteral("http://127.0.0.1:11439/v1")),
                  IndicatorAction::openSettings)},
     0, processing, {}, Usage::failure},
    {"on-device model switched off",
     [](CoordinatorWorld &w) {
         w.settings->storedModel = Models::onDeviceModel().id;
         w.keys->keys.clear();
         w.onDevice->current = OnDeviceStatus::available();
     },
     nullptr, {received, readLine},
     {workingState(WritingStyle::grammar, Models::onDeviceModel().id),
      failedState(s.onDeviceUnavailable(std::nullopt, QString()), IndicatorAction::openSettings)},
     0, processing, {}, Usage::none},
    {"key missing", [](CoordinatorWorld &w) { w.keys->keys.clear(); }, nullptr,
     {received, readLine, "api key missing provider=openai"},
     {workingState(), failedState(s.missingKey("OpenAI"), IndicatorAction::openSettings)}, 0, processing, {},
     Usage::none},
    {"key unreadable", [](CoordinatorWorld &w) { w.keys->unreadable = true; }, nullptr,
     {received, readLine, "api key unreadable provider=openai"},
     {workingState(), failedState(s.keychainUnreadable, IndicatorAction::openSettings)}, 0, processing, {},
     Usage::none},
    {"deadline passed", nullptr, [](CoordinatorWorld &w, FakeCorrectors::Gate &) { w.deadline->pass(); },
     {received, readLine, "correction timed out provider=openai"}, {workingState(), failedState(s.timedOut)}, 0,
     processing, {}, Usage::failure},
    {"engine error",
     [](CoordinatorWorld &w) { w.correctors->thenFail(QStringLiteral("The model is busy."), RetryKind::capacity); },
     nullptr, {received, readLine, "provider error provider=openai kind=capacity"},
     {workingState(), failedState(s.correctionFailed("OpenAI", "The model is busy."))}, 0, processing, {},
     Usage::failure},
    {"other error",
     [](CoordinatorWorld &w) { w.correctors->then(std::make_exception_ptr(std::runtime_error("socket closed"))); },
     nullptr, {received, readLine, "provider error provider=openai kind=unknown"},
     {workingState(), failedState(s.correctionFailed("OpenAI", "socket closed"))}, 0, processing, {},
     Usage::failure},
    {"cancelled after correcting", nullptr,
     [](CoordinatorWorld &w, FakeCorrectors::Gate &gate) {
         gate.resume(CorrectionOutput{QStringLiteral("The cat sat."), 40, 9});
         w.cancel.cancel();
     },
     {received, readLine, "paste outcome=cancelled"}, {workingState()}, 1, processing, {}, Usage::success},
    {"text unchanged (canonically equal)",
     [](CoordinatorWorld &w) {
         w.selection->result = SelectionReadResult::selection(QString::fromUtf8("Caf\u00e9"), SelectionSource::accessibility, {});
         w.correctors->thenAnswer(QString::fromUtf8("Cafe\u0301"));
     },
     nullptr, {received, "selection read source=accessibility length=4", "paste outcome=unchanged"},
     {workingState(), doneState(DoneKind::unchanged, duration, 0)}, 0, completed, {}, Usage::success},
    {"write-back off",
     [](CoordinatorWorld &w) {
         w.settings->storedAutoPaste = false;
         answered(w);
     },
     nullptr, {received, readLine, "paste outcome=copied"}, {workingState(), doneState(DoneKind::copied, duration, 1)},
     0, completed, {written}, Usage::success},
    {"written, card style with the range known",
     [](CoordinatorWorld &w) {
         w.settings->storedIndicatorStyle = IndicatorStyle::card;
         w.settings->storedKeepOnClipboard = false;
         answeredAndPasted(w, ReplaceOutcome::applied);
     },
     nullptr, {received, readLine, "paste outcome=applied"},
     {workingState(), doneState(DoneKind::replaced, duration, 1, true)}, 0, completed, {}, Usage::success, true},
    {"written, pill style, kept on the clipboard",
     [](CoordinatorWorld &w) { answeredAndPasted(w, ReplaceOutcome::applied); }, nullptr,
     {received, readLine, "paste outcome=applied"}, {workingState(), doneState(DoneKind::replaced, duration, 1)}, 0,
     completed, {written}, Usage::success},
    {"field already held it", [](CoordinatorWorld &w) { answeredAndPasted(w, ReplaceOutcome::unchanged); }, nullptr,
     {received, readLine, "paste outcome=unchanged"}, {workingState(), doneState(DoneKind::unchanged, duration, 0)}, 0,
     completed, {}, Usage::success},
    {"no way to write it (a native Wayland window no paste reaches): copied",
     [](CoordinatorWorld &w) { answeredAndPasted(w, ReplaceOutcome::notWritten); }, nullptr,
     {received, readLine, "paste outcome=copied"}, {workingState(), doneState(DoneKind::copied, duration, 1)}, 0,
     completed, {written}, Usage::success},
    {"written, not confirmed: the correction on the clipboard and in Review",
     [](CoordinatorWorld &w) { answeredAndPasted(w, ReplaceOutcome::unverified); }, nullptr,
     {received, readLine, "paste outcome=unverified"},
     {workingState(), failedState(s.notConfirmed, IndicatorAction::review)}, 0, processing, {written}, Usage::success},
    {"a write in place that could not be taken back: the card says so, the user's original on the clipboard",
     [](CoordinatorWorld &w) { answeredAndPasted(w, ReplaceOutcome::notRestored); }, nullptr,
     {received, readLine, "paste outcome=notRestored"}, {workingState(), failedState(s.notRestored)}, 0, processing,
     {QStringLiteral("  Teh cat sat.\n")}, Usage::success},
    {"focus changed",
     [](CoordinatorWorld &w) { answeredAndPasted(w, std::make_exception_ptr(PasteError::focusChanged())); }, nullptr,
     {received, readLine, "paste outcome=focusChanged"}, {workingState(), failedState(s.focusChanged)}, 0, processing,
     {written}, Usage::success},
    {"paste failed",
     [](CoordinatorWorld &w) { answeredAndPasted(w, std::make_exception_ptr(PasteError::eventPostFailed())); },
     nullptr, {received, readLine, "paste outcome=failed"}, {workingState(), failedState(s.pasteFailed)}, 0,
     processing, {written}, Usage::success},
    {"the target never took the paste: the user's clipboard stays theirs, the correction in Review",
     [](CoordinatorWorld &w) { answeredAndPasted(w, std::make_exception_ptr(PasteError::notTaken())); }, nullptr,
     {received, readLine, "paste outcome=failed"},
     {workingState(), failedState(s.pasteNotTaken, IndicatorAction::review)}, 0, processing, {}, Usage::success},
    {"cancelled during write-back",
     [](CoordinatorWorld &w) { answeredAndPasted(w, std::make_exception_ptr(OperationCancelled())); }, nullptr,
     {received, readLine, "paste outcome=cancelled"}, {workingState()}, 1, processing, {}, Usage::success},
    {"services: written into the source app",
     [](CoordinatorWorld &w) { answeredAndPasted(w, ReplaceOutcome::applied); }, nullptr,
     {"service received style=formal length=15", "paste outcome=applied"},
     {workingState(WritingStyle::formal), doneState(DoneKind::replaced, duration, 1)}, 0, completed, {written},
     Usage::success, false, Entry::service},
    {"services: blank text", nullptr, nullptr, {"service received style=formal length=3", "selection empty"},
     {failedState(s.selectTextFirst)}, 0, {SoundEvent::empty}, {}, Usage::none, false, Entry::service, " \n "},
    };
}

TEST(HotkeyCoordinator, EndsEveryRequestWithTheLogLineStateSoundClipboardAndUsageOfItsOutcome)
{
    for (const Outcome &row : outcomes(englishStrings())) {
        SCOPED_TRACE(row.name);
        CoordinatorWorld w;
        w.settings->storedRules = QStringLiteral("  Keep British spelling. \n");
        FakeCorrectors::Gate gate;
        if (row.arrange)
            row.arrange(w);
        if (row.during)
            w.correctors->then(gate);
        std::optional<QCoro::Task<>> task;
        if (row.entry == Entry::hotkey)
            task.emplace(w.coordinator->handleHotkey(w.cancel.token()));
        else
            task.emplace(w.coordinator->handleService(row.serviceText, WritingStyle::formal, w.cancel.token()));
        if (row.during) {
            CoordinatorWorld::waitFor([&] { return !w.correctors->calls().empty(); });
            row.during(w, gate);
        }
        runToCompletion(std::move(*task));

        EXPECT_EQ(w.logLines(), row.lines);
        EXPECT_EQ(w.states(), row.states);
        EXPECT_EQ(w.indicator->dismissals, row.dismissals);
        EXPECT_EQ(w.sound->played, row.sounds);
        EXPECT_EQ(w.clipboard->written, row.clipboard);
        EXPECT_EQ(w.undo->context().has_value(), row.undoKept);
        EXPECT_FALSE(w.coordinator->isRunning());
        ASSERT_EQ(w.usage->entries.size(), row.usage == Usage::none ? 0u : 1u);
        if (row.usage != Usage::none) {
            EXPECT_EQ(w.usage->entries[0].success, row.usage == Usage::success);
        }
        for (const RecordingIndicator::Shown &shown : w.indicator->shown)
            EXPECT_EQ(shown.style, w.settings->storedIndicatorStyle);
    }
}

// A target that answers the copy after its read found nothing: the indicator no longer blames the
// user's selection, but only while it still tells of that press.
TEST(HotkeyCoordinator, ACopyAnsweredLateSaysTheApplicationWasTooSlow)
{
    const IndicatorStrings &s = englishStrings();
    const struct {
        const char *label;
        std::function<void(CoordinatorWorld &)> between;
        std::vector<IndicatorState> states;
    } cases[] = {
        {"while the indicator tells of nothing selected", nullptr,
         {failedState(s.selectTextFirst), failedState(s.unreadableLate)}},
        {"once the indicator closed", [](CoordinatorWorld &w) { w.indicator->dismiss(); },
         {failedState(s.selectTextFirst)}},
    };
    for (const auto &c : cases) {
        CoordinatorWorld w;
        w.selection->result = SelectionReadResult::empty();
        runToCompletion(w.coordinator->handleHotkey());
        if (c.between)
            c.between(w);
        ASSERT_TRUE(w.selection->answeredLate) << c.label;
        w.selection->answeredLate();
        w.selection->answeredLate(); // told once
        EXPECT_EQ(w.states(), c.states) << c.label;
    }

    // A press whose selection was read is not one the late copy belongs to.
    CoordinatorWorld w;
    answered(w);
    w.paste->answers.push_back(ReplaceOutcome::applied);
    runToCompletion(w.coordinator->handleHotkey());
    w.selection->answeredLate();
    EXPECT_EQ(w.states(), (std::vector<IndicatorState>{workingState(), doneState(DoneKind::replaced, duration, 1)}));
}

} // namespace
