// Other applications' text fields over AT-SPI, against a real Qt and a real GTK 3 application.
#include "app/hotkey/accessibility/Accessibility.h"
#include "app/hotkey/selection/CorrectionUndo.h"
#include "core/async/RunToCompletion.h"
#include "platform/linux/atspi/AtspiAccessibilityTrust.h"
#include "platform/linux/atspi/AtspiSession.h"
#include "platform/linux/atspi/ElectronApp.h"
#include "platform/linux/atspi/FocusTracker.h"
#include "platform/linux/x11/X11FrontmostProvider.h"
#include "tests/desktop/atspi/TextTarget.h"
#include "tests/support/fakes/FakeAccessibleFocus.h"
#include "tests/support/fakes/ForwardingTextField.h"
#include "tests/support/fixtures/EventLoopPauses.h"
#include "tests/support/fixtures/SetupWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>
#include <utility>

#include <stdexcept>

using namespace ww;
using namespace ww::test;
using Toolkit = TextTarget::Toolkit;

// libdbus has no frame pointers: without the slow unwinder a leak inside it has no stack to match.
extern "C" const char *__asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace {

constexpr int focusDeadlineMs = 10'000;

// Writes in place only, as the paste service's first stage does.
class InPlaceReplacer : public SelectionReplacing {
public:
    explicit InPlaceReplacer(SystemAccessibility &accessibility) : accessibility_(accessibility) {}

    QCoro::Task<ReplaceOutcome> replaceSelection(TargetApp app, QString original, SelectionSource source,
                                                 std::optional<FocusToken> focus, Replacement newText,
                                                 std::shared_ptr<const PasteboardSnapshot>, CancellationToken) override
    {
        const AXReplaceResult result = co_await accessibility_.replaceSelectedText(app, original, source, focus, newText.text);
        switch (result) {
        case AXReplaceResult::applied:
            co_return ReplaceOutcome::applied;
        case AXReplaceResult::unchanged:
            co_return ReplaceOutcome::unchanged;
        case AXReplaceResult::unverified:
            co_return ReplaceOutcome::unverified;
        default:
            throw std::runtime_error("not written in place");
        }
    }

private:
    SystemAccessibility &accessibility_;
};

class AtspiFieldTest : public ::testing::Test {
protected:
    FocusTracker tracker;
    ElectronInstallations electronApps;
    SystemAccessibility accessibility{tracker, electronApps};

    // Starts a target, shows `text` in `field` with `selected` selected, and waits until the
    // tracker sees that field focused with that selection.
    std::shared_ptr<AXTextField> focus(TextTarget &target, const QString &field, const QString &text,
                                       const QString &selected)
    {
        if (!target.start() || !target.show(field, text, selected))
            return nullptr;
        std::shared_ptr<AXTextField> found;
        const bool seen = QTest::qWaitFor([&] {
            found = tracker.focusedTextField(target.pid());
            return found && found->selectedText() == selected;
        }, setupWaitMs(focusDeadlineMs));
        return seen ? found : nullptr;
    }
};

struct FieldCase {
    const char *name;
    Toolkit toolkit;
    const char *field;
    QString text;
};

void PrintTo(const FieldCase &c, std::ostream *out) { *out << c.name; }

const QString singleLine = QStringLiteral("Grüße 👋🏽 und e\u0301 — wrold ok 🎉");
const QString multiLine = QStringLiteral("Zeile 👋🏽 eins\r\nzwei e\u0301 wrold\r\ndrei 🎉");

class AtspiFields : public AtspiFieldTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(AtspiFields, ReadSelectionRangeValueAndBoundsInUtf16Units)
{
    const FieldCase &c = GetParam();
    TextTarget target(c.toolkit);
    const std::shared_ptr<AXTextField> field = focus(target, c.field, c.text, "wrold");
    ASSERT_TRUE(field) << c.name;
    const TextTarget::State own = target.state(c.field);

    EXPECT_EQ(field->value(), own.text);
    EXPECT_EQ(field->selectedTextRange(), (TextRange{own.start, own.end - own.start}));
    EXPECT_EQ(field->webContentState(), WebContentState::native);
    EXPECT_EQ(field->isSelectedTextSettable(), true);
    const std::optional<QRectF> bounds = field->bounds(*field->selectedTextRange());
    ASSERT_TRUE(bounds);
    EXPECT_GT(bounds->height(), 0);
    EXPECT_GT(bounds->width(), 0);
    EXPECT_FALSE(field->identity().busName.isEmpty());
    EXPECT_EQ(tracker.focusedApplicationPID(), target.pid());
}

TEST_P(AtspiFields, ReplaceInPlaceReadsBackAndUndoPutsTheOriginalBack)
{
    const FieldCase &c = GetParam();
    TextTarget target(c.toolkit);
    const std::shared_ptr<AXTextField> field = focus(target, c.field, c.text, "wrold");
    ASSERT_TRUE(field) << c.name;
    const TargetApp app{QString(), target.pid()};
    const QString original = target.state(c.field).text;
    const qsizetype start = original.indexOf("wrold");
    const QString correction = QStringLiteral("world 🌍 e\u0301");

    ASSERT_EQ(runToCompletion(accessibility.replaceSelectedText(app, "wrold", SelectionSource::accessibility,
                                                FocusToken{field->identity()}, correction)),
              AXReplaceResult::applied);
    QString corrected = original;
    corrected.replace(start, 5, correction);
    EXPECT_EQ(target.state(c.field).text, corrected);

    auto frontmost = std::make_shared<X11FrontmostProvider>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frontmost->frontmostApp() && frontmost->frontmostApp()->pid == app.pid; }, setupWaitMs(focusDeadlineMs)));
    CorrectionUndo undo(std::make_shared<AXTextFieldInspector>(tracker),
                        frontmost, std::make_shared<InPlaceReplacer>(accessibility));
    undo.remember(CorrectionUndo::Context{app, "wrold", correction, {start, correction.size()}});
    EXPECT_TRUE(undo.checkAvailability());
    EXPECT_EQ(runToCompletion(undo.undo()), UndoOutcome::restored);
    EXPECT_EQ(target.state(c.field).text, original);
}

// Two words corrected on either side of emoji, a skin-tone modifier and a combining accent inside
// the selection: each edit lands at its own place in the toolkit's units, the rest is untouched.
TEST_P(AtspiFields, EditsBetweenWideCharactersLandWhereTheirWordsAre)
{
    const FieldCase &c = GetParam();
    const QString selected = QStringLiteral("👋🏽 und e\u0301 — wrold");
    const QString correction = QStringLiteral("👋🏽 umd e\u0301 — world");
    TextTarget target(c.toolkit);
    const std::shared_ptr<AXTextField> field = focus(target, c.field, singleLine, selected);
    ASSERT_TRUE(field) << c.name;
    const QString original = target.state(c.field).text;

    ASSERT_EQ(runToCompletion(accessibility.replaceSelectedText({QString(), target.pid()}, selected, SelectionSource::accessibility,
                                                FocusToken{field->identity()}, correction)),
              AXReplaceResult::applied);
    QString corrected = original;
    corrected.replace(original.indexOf(selected), selected.size(), correction);
    EXPECT_EQ(target.state(c.field).text, corrected);
    EXPECT_EQ(field->selectedText(), correction) << "the corrected words stay selected";
}

// The toolkit is remembered per application connection: a field of the application before must
// not make this one count its inserted text in the other toolkit's units.
TEST_F(AtspiFieldTest, EachApplicationIsWrittenInItsOwnToolkitsUnits)
{
    const QString correction = QStringLiteral("wörld 🌍 e\u0301");
    for (const Toolkit toolkit : {Toolkit::qt, Toolkit::gtk, Toolkit::qt}) {
        TextTarget target(toolkit);
        const QString fieldName = toolkit == Toolkit::qt ? QStringLiteral("line") : QStringLiteral("entry");
        const std::shared_ptr<AXTextField> field = focus(target, fieldName, singleLine, "wrold");
        ASSERT_TRUE(field);
        QString corrected = target.state(fieldName).text;
        corrected.replace(corrected.indexOf("wrold"), 5, correction);
        ASSERT_EQ(runToCompletion(accessibility.replaceSelectedText({QString(), target.pid()}, "wrold", SelectionSource::accessibility,
                                                    FocusToken{field->identity()}, correction)),
                  AXReplaceResult::applied);
        EXPECT_EQ(target.state(fieldName).text, corrected);
    }
}

INSTANTIATE_TEST_SUITE_P(Toolkits, AtspiFields,
                         ::testing::Values(FieldCase{"QLineEdit", Toolkit::qt, "line", singleLine},
                                           FieldCase{"QTextEdit", Toolkit::qt, "text", multiLine},
                                           FieldCase{"GtkEntry", Toolkit::gtk, "entry", singleLine},
                                           FieldCase{"GtkTextView", Toolkit::gtk, "view", multiLine}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

struct NamedField {
    Toolkit toolkit;
    const char *field;
};

TEST_F(AtspiFieldTest, ReadOnlyFieldsAnswerNotSettableAndAreNotWritten)
{
    for (const NamedField &c : {NamedField{Toolkit::qt, "readonly"}, NamedField{Toolkit::gtk, "readonly"}}) {
        TextTarget target(c.toolkit);
        const std::shared_ptr<AXTextField> field = focus(target, c.field, singleLine, "wrold");
        ASSERT_TRUE(field) << c.field;
        EXPECT_EQ(field->isSelectedTextSettable(), false);
        EXPECT_EQ(runToCompletion(accessibility.replaceSelectedText({QString(), target.pid()}, "wrold", SelectionSource::accessibility,
                                                    std::nullopt, "world")),
                  AXReplaceResult::unsupported);
        EXPECT_EQ(target.state(c.field).text, singleLine);
    }
}

TEST_F(AtspiFieldTest, AFieldThatRefusesTheInsertKeepsTheUsersTextAndSelection)
{
    struct Case {
        NamedField target;
        AXReplaceResult result;
    } cases[] = {
        {{Toolkit::gtk, "refusing"}, AXReplaceResult::unsupported}, // every insert stopped
        {{Toolkit::qt, "limited"}, AXReplaceResult::unverified}, // full: Qt cuts the text after the insert
    };
    for (const Case &c : cases) {
        TextTarget target(c.target.toolkit);
        ASSERT_TRUE(focus(target, c.target.field, singleLine, "wrold")) << c.target.field;
        const TextTarget::State before = target.state(c.target.field);
        EXPECT_EQ(runToCompletion(accessibility.replaceSelectedText({QString(), target.pid()}, "wrold", SelectionSource::accessibility,
                                                    std::nullopt, "a much longer correction")),
                  c.result)
            << c.target.field;
        const TextTarget::State after = target.state(c.target.field);
        EXPECT_EQ(after.text, singleLine) << c.target.field;
        EXPECT_EQ(after.start, before.start) << c.target.field;
        EXPECT_EQ(after.end, before.end) << c.target.field;
    }
}

TEST_F(AtspiFieldTest, AStoppedTargetCostsAtMostTheTimeoutPerCallAndIsNotWritten)
{
    const qint64 limit = accessibilityCallTimeout.count() + 700;
    for (const NamedField &c : {NamedField{Toolkit::qt, "line"}, NamedField{Toolkit::gtk, "entry"}}) {
        TextTarget target(c.toolkit);
        const std::shared_ptr<AXTextField> field = focus(target, c.field, singleLine, "wrold");
        ASSERT_TRUE(field) << c.field;
        target.stop();
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(field->selectedText()) << c.field;
        EXPECT_LT(timer.restart(), limit) << c.field;
        EXPECT_FALSE(field->value()) << c.field; // the same field: answered at once
        EXPECT_LT(timer.restart(), 100) << c.field;
        EXPECT_EQ(runToCompletion(accessibility.replaceSelectedText({QString(), target.pid()}, "wrold", SelectionSource::accessibility,
                                                    std::nullopt, "world")),
                  AXReplaceResult::unsupported)
            << c.field;
        EXPECT_LT(timer.restart(), limit) << c.field;
        AXTextFieldInspector inspector(tracker);
        EXPECT_FALSE(inspector.selectedTextBounds(target.pid())) << c.field;
        EXPECT_LT(timer.restart(), limit) << c.field;
        target.resume();
        EXPECT_EQ(target.state(c.field).text, singleLine) << c.field;
    }
}

TEST_F(AtspiFieldTest, AFieldThatVanishedAnswersNothing)
{
    TextTarget target(Toolkit::gtk);
    const std::shared_ptr<AXTextField> field = focus(target, "entry", singleLine, "wrold");
    ASSERT_TRUE(field);
    ASSERT_TRUE(target.remove("entry"));
    EXPECT_FALSE(field->value());
    EXPECT_FALSE(field->selectedTextRange());
    EXPECT_NE(field->isSelectedTextSettable(), true);
    EXPECT_NE(field->insertText(0, "x"), EditStatus::done);
    test::FakeAccessibleFocus vanished(field);
    SystemAccessibility stale(vanished, electronApps);
    EXPECT_EQ(runToCompletion(stale.replaceSelectedText({QString(), target.pid()}, "wrold", SelectionSource::accessibility, std::nullopt,
                                        "world")),
              AXReplaceResult::unsupported);
}

TEST_F(AtspiFieldTest, OffsetsPastTheEndOrInsideAnEmojiAreRefused)
{
    for (const NamedField &c : {NamedField{Toolkit::qt, "line"}, NamedField{Toolkit::gtk, "entry"}}) {
        TextTarget target(c.toolkit);
        const std::shared_ptr<AXTextField> field = focus(target, c.field, singleLine, "wrold");
        ASSERT_TRUE(field) << c.field;
        const qsizetype size = singleLine.size();
        const qsizetype insideEmoji = singleLine.indexOf(QStringLiteral("👋")) + 1;
        EXPECT_FALSE(field->setSelectedTextRange({size, 3})) << c.field;
        EXPECT_FALSE(field->setSelectedTextRange({insideEmoji, 2})) << c.field;
        EXPECT_FALSE(field->bounds({size + 1, 1})) << c.field;
        EXPECT_EQ(field->deleteText({size - 1, 5}), EditStatus::refused) << c.field;
        EXPECT_EQ(field->insertText(size + 4, "x"), EditStatus::refused) << c.field;
        EXPECT_EQ(field->insertText(insideEmoji, "x"), EditStatus::refused) << c.field;
        EXPECT_EQ(target.state(c.field).text, singleLine) << c.field;
    }
}

const QString typos = QStringLiteral("I will recieve teh package tomorrow.");
const QString fixedTypos = QStringLiteral("I will receive the package tomorrow.");

// Whether every word of `text` is a whole word of the text before or of the text after.
bool showsWholeWords(const QString &text, const QString &before, const QString &after)
{
    static const QRegularExpression nonWord(QStringLiteral("\\W+"), QRegularExpression::UseUnicodePropertiesOption);
    const QStringList known = before.split(nonWord, Qt::SkipEmptyParts) + after.split(nonWord, Qt::SkipEmptyParts);
    const QStringList words = text.split(nonWord, Qt::SkipEmptyParts);
    return std::all_of(words.begin(), words.end(), [&](const QString &word) { return known.contains(word); });
}

// Stops and resumes a target application from threads of its own, as a busy machine does; every
// stop is undone by the end.
class Stopper {
public:
    struct Turns {
        int runningMs;
        int stoppedMs;
    };

    explicit Stopper(std::int32_t pid) : pid_(pid) {}
    ~Stopper() { finish(); }

    // Stopped now, running again once a call has given up waiting for it.
    void stopAWhile()
    {
        ::kill(pid_, SIGSTOP);
        threads_.emplace_back([pid = pid_] {
            std::this_thread::sleep_for(libatspiTimeout + std::chrono::milliseconds(300));
            ::kill(pid, SIGCONT);
        });
    }
    // From now on, stopped and running by turns.
    void runInTurns(Turns turns)
    {
        threads_.emplace_back([this, turns] {
            while (!finished_) {
                ::kill(pid_, SIGSTOP);
                std::this_thread::sleep_for(std::chrono::milliseconds(turns.stoppedMs));
                ::kill(pid_, SIGCONT);
                std::this_thread::sleep_for(std::chrono::milliseconds(turns.runningMs));
            }
        });
    }
    void finish()
    {
        finished_ = true;
        for (std::thread &thread : threads_)
            thread.join();
        threads_.clear();
        ::kill(pid_, SIGCONT);
    }

private:
    std::int32_t pid_;
    std::atomic<bool> finished_ = false;
    std::vector<std::thread> threads_;
};

// A target field that does something to its application right before each edit.
class StoppingField final : public test::ForwardingTextField {
public:
    StoppingField(std::shared_ptr<AXTextField> field, std::function<void()> beforeEdit)
        : ForwardingTextField(std::move(field)), beforeEdit_(std::move(beforeEdit))
    {
    }

    int edits = 0;

    EditStatus deleteText(TextRange range) override
    {
        edited();
        return ForwardingTextField::deleteText(range);
    }
    EditStatus insertText(qsizetype location, const QString &text) override
    {
        edited();
        return ForwardingTextField::insertText(location, text);
    }
    EditStatus setValue(const QString &text) override
    {
        edited();
        return ForwardingTextField::setValue(text);
    }

private:
    void edited()
    {
        ++edits;
        beforeEdit_();
    }

    std::function<void()> beforeEdit_;
};

// The write in place into the focused field of a target, each edit preceded by `beforeEdit`.
struct StoppedWrite {
    AXReplaceResult result;
    int edits;
};
StoppedWrite writeWithStops(FocusTracker &tracker, const TextTarget &target, std::function<void()> beforeEdit,
                           CancellationToken cancel = {})
{
    // The tracker's focused field, wrapped to stop before each edit.
    struct StoppingFocus final : test::FakeAccessibleFocus {
        FocusTracker &tracker;
        std::function<void()> beforeEdit;
        std::shared_ptr<StoppingField> stopping;
        StoppingFocus(FocusTracker &tracker, std::function<void()> beforeEdit)
            : tracker(tracker), beforeEdit(std::move(beforeEdit))
        {
        }
        std::shared_ptr<AXTextField> focusedTextField(std::int32_t pid) override
        {
            stopping = std::make_shared<StoppingField>(tracker.focusedTextField(pid), beforeEdit);
            return stopping;
        }
    } focus(tracker, std::move(beforeEdit));
    const ElectronInstallations electronApps;
    SystemAccessibility accessibility(focus, electronApps);
    // A target in short turns answers each edit late; a loaded machine stretches every turn.
    const AXReplaceResult result = runToCompletion(
        accessibility.replaceSelectedText({QString(), target.pid()}, typos, SelectionSource::accessibility, std::nullopt,
                                          fixedTypos, std::move(cancel)),
        std::chrono::milliseconds(setupWaitMs(30'000)));
    return {result, focus.stopping ? focus.stopping->edits : 0};
}

// A write whose every edit went unanswered is read again once the application runs: it is written
// whole, never left half-way.
TEST_F(AtspiFieldTest, ATargetStoppedBeforeEachEditIsWrittenWholeOnceItRunsAgain)
{
    for (const NamedField &c : {NamedField{Toolkit::qt, "text"}, NamedField{Toolkit::gtk, "view"}}) {
        TextTarget target(c.toolkit);
        ASSERT_TRUE(focus(target, c.field, typos, typos)) << c.field;
        Stopper stopper(target.pid());
        const StoppedWrite write = writeWithStops(tracker, target, [&] { stopper.stopAWhile(); });
        stopper.finish();
        EXPECT_EQ(write.result, AXReplaceResult::applied) << c.field;
        EXPECT_GE(write.edits, 4) << c.field; // two words, each in and out
        EXPECT_EQ(target.state(c.field).text, fixedTypos) << c.field;
    }
}

// A target stopped for good at the first edit is waited for once, not once for each read the write
// still has to make: the write ends in about 5 s (18 s before), saying it could not
// restore the text, and what the target makes of the edits once it runs again shows whole words.
// Past the edit's own call the program waits for it off the event loop (it stood still the whole
// 5 s before).
TEST_F(AtspiFieldTest, ATargetStoppedForGoodEndsTheWriteInSeconds)
{
    for (const NamedField &c : {NamedField{Toolkit::qt, "text"}, NamedField{Toolkit::gtk, "view"}}) {
        TextTarget target(c.toolkit);
        ASSERT_TRUE(focus(target, c.field, typos, typos)) << c.field;
        Stopper stopper(target.pid());
        std::optional<test::EventLoopPauses> pauses(std::in_place);
        QElapsedTimer timer;
        timer.start();
        const StoppedWrite write = writeWithStops(tracker, target, [&, stopped = false]() mutable {
            if (!std::exchange(stopped, true))
                ::kill(target.pid(), SIGSTOP);
        });
        const qint64 elapsed = timer.elapsed();
        const qint64 longestPauseMs = pauses->longestMs();
        const qint64 stalledMs = pauses->stalledMs();
        pauses.reset();
        stopper.finish();
        std::printf("%s stopped for good: the write ended after %lld ms, the event loop stood still %lld ms of it, "
                    "%lld ms at the longest\n",
                    c.field, static_cast<long long>(elapsed), static_cast<long long>(stalledMs),
                    static_cast<long long>(longestPauseMs));
        EXPECT_EQ(write.result, AXReplaceResult::notRestored) << c.field;
        EXPECT_LT(elapsed, 12000) << c.field;
        // The edit's own call waits out its timeout; then the program waits for the target off the loop.
        EXPECT_LT(stalledMs, 2 * accessibilityCallTimeout.count() + setupWaitMs(500)) << c.field;
        const QString after = target.state(c.field).text;
        EXPECT_TRUE(showsWholeWords(after, typos, fixedTypos)) << c.field << ": " << after.toStdString();
    }
}

// A cancel (the program's end) while the write waits for a target stopped for good ends its waits at
// once: the write ends within the call that was waiting when it came (about 5 s before, the wait
// asleep on the event loop), saying it could not restore the text.
TEST_F(AtspiFieldTest, ACancelEndsTheWritesWaitForAStoppedTargetAtOnce)
{
    for (const NamedField &c : {NamedField{Toolkit::qt, "text"}, NamedField{Toolkit::gtk, "view"}}) {
        TextTarget target(c.toolkit);
        ASSERT_TRUE(focus(target, c.field, typos, typos)) << c.field;
        Stopper stopper(target.pid());
        CancellationSource cancel;
        QTimer cancelSoon;
        cancelSoon.setSingleShot(true);
        QObject::connect(&cancelSoon, &QTimer::timeout, [&cancel] { cancel.cancel(); });
        QElapsedTimer sinceStopped;
        const StoppedWrite write = writeWithStops(
            tracker, target,
            [&, stopped = false]() mutable {
                if (std::exchange(stopped, true))
                    return;
                ::kill(target.pid(), SIGSTOP);
                sinceStopped.start();
                cancelSoon.start(100);
            },
            cancel.token());
        const qint64 elapsed = sinceStopped.elapsed();
        stopper.finish();
        std::printf("%s stopped for good, cancelled 100 ms later: the write ended %lld ms after the stop\n", c.field,
                    static_cast<long long>(elapsed));
        EXPECT_EQ(write.result, AXReplaceResult::notRestored) << c.field;
        // The edit's own call waits out its timeout; the cancel comes in the pause after it.
        EXPECT_LT(elapsed, 2 * accessibilityCallTimeout.count() + setupWaitMs(500)) << c.field;
        const QString after = target.state(c.field).text;
        EXPECT_TRUE(showsWholeWords(after, typos, fixedTypos)) << c.field << ": " << after.toStdString();
    }
}

// A target that runs in short turns from the first edit on: the field ends as it was or corrected,
// or, when it could not be brought back, the write says so; no word is ever left half-written.
TEST_F(AtspiFieldTest, ATargetRunningInTurnsIsWrittenAllOrNothing)
{
    for (const NamedField &c : {NamedField{Toolkit::qt, "text"}, NamedField{Toolkit::gtk, "view"}}) {
        for (const Stopper::Turns turns : {Stopper::Turns{60, 600}, Stopper::Turns{15, 700}}) {
            const std::string label = std::string(c.field) + " running " + std::to_string(turns.runningMs) + " ms";
            TextTarget target(c.toolkit);
            ASSERT_TRUE(focus(target, c.field, typos, typos)) << label;
            Stopper stopper(target.pid());
            bool started = false;
            const StoppedWrite write = writeWithStops(tracker, target, [&] {
                if (!std::exchange(started, true))
                    stopper.runInTurns(turns);
            });
            stopper.finish();
            const QString after = target.state(c.field).text;
            ASSERT_GT(write.edits, 0) << label;
            if (write.result == AXReplaceResult::applied)
                EXPECT_EQ(after, fixedTypos) << label;
            else if (write.result == AXReplaceResult::notRestored)
                EXPECT_TRUE(showsWholeWords(after, typos, fixedTypos)) << label << ": " << after.toStdString();
            else
                EXPECT_EQ(after, typos) << label << ", result " << static_cast<int>(write.result);
        }
    }
}

struct UndoCase {
    const char *name;
    Toolkit toolkit;
    const char *field;
};
void PrintTo(const UndoCase &c, std::ostream *out) { *out << c.name; }

class ToolkitUndo : public AtspiFieldTest, public ::testing::WithParamInterface<UndoCase> {};

// The application's own undo, step by step after a write in place, shows whole words, old or new,
// and comes back to the text as the user wrote it.
TEST_P(ToolkitUndo, StepsBackThroughWholeWordsToTheOriginal)
{
    const UndoCase &c = GetParam();
    TextTarget target(c.toolkit);
    ASSERT_TRUE(focus(target, c.field, typos, typos)) << c.name;
    ASSERT_EQ(runToCompletion(accessibility.replaceSelectedText({QString(), target.pid()}, typos, SelectionSource::accessibility,
                                                std::nullopt, fixedTypos)),
              AXReplaceResult::applied);
    ASSERT_EQ(target.state(c.field).text, fixedTypos);
    QStringList steps;
    constexpr int mostSteps = 12; // far more than two words written take
    while (steps.size() < mostSteps && target.undo(c.field)) {
        steps << target.state(c.field).text;
        EXPECT_TRUE(showsWholeWords(steps.back(), typos, fixedTypos)) << steps.back().toStdString();
    }
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(steps.back(), typos) << steps.join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Toolkits, ToolkitUndo,
                         ::testing::Values(UndoCase{"QTextEdit", Toolkit::qt, "text"},
                                           UndoCase{"GtkSourceView", Toolkit::gtk, "source"}),
                         [](const auto &info) { return std::string(info.param.name); });

bool setAccessibilityEnabled(bool enabled)
{
    QProcess gdbus;
    gdbus.start("gdbus", {"call", "--session", "-d", "org.a11y.Bus", "-o", "/org/a11y/bus", "-m",
                          "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", "IsEnabled",
                          enabled ? "<true>" : "<false>"});
    return gdbus.waitForFinished(10'000) && gdbus.exitCode() == 0;
}

TEST(AtspiAccessibilityTrust, FollowsIsEnabledAndTheSettingsLinkSwitchesItOn)
{
    // A yes is kept until the bus says it changed: the switch is seen once its signal arrives.
    AtspiAccessibilityTrust trust;
    EXPECT_TRUE(trust.isTrusted());
    ASSERT_TRUE(setAccessibilityEnabled(false));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !trust.isTrusted(); }, focusDeadlineMs));
    EXPECT_TRUE(openAccessibilitySettings());
    EXPECT_TRUE(trust.isTrusted()); // a no is asked afresh
    EXPECT_TRUE(AtspiAccessibilityTrust().isTrusted());
}

TEST(FocusTracker, ANewQtApplicationIsSeenOnlyOnceAccessibilityIsOn)
{
    ASSERT_TRUE(setAccessibilityEnabled(false));
    FocusTracker tracker;
    {
        TextTarget target(Toolkit::qt);
        ASSERT_TRUE(target.start());
        ASSERT_TRUE(target.show("line", singleLine, "wrold"));
        EXPECT_FALSE(QTest::qWaitFor([&] { return tracker.focusedTextField(target.pid()) != nullptr; }, 1500));
    }
    ASSERT_TRUE(openAccessibilitySettings());
    TextTarget target(Toolkit::qt);
    ASSERT_TRUE(target.start());
    ASSERT_TRUE(target.show("line", singleLine, "wrold"));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const std::shared_ptr<AXTextField> field = tracker.focusedTextField(target.pid());
        return field && field->selectedText() == "wrold";
    }, focusDeadlineMs));
}

// Runs this test program again without any session bus or display: no accessibility at all.
TEST(NoAccessibilityBus, EveryAnswerIsTheFailureValue)
{
    if (qEnvironmentVariableIsSet("WORDWARDEN_NO_BUS_CHILD")) {
        FocusTracker tracker;
        EXPECT_FALSE(tracker.isListening());
        EXPECT_FALSE(tracker.focusedTextField(1));
        EXPECT_FALSE(tracker.focusedApplicationPID());
        EXPECT_FALSE(AtspiAccessibilityTrust().isTrusted());
        EXPECT_FALSE(openAccessibilitySettings());
        EXPECT_FALSE(X11FrontmostProvider().frontmostApp());
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WORDWARDEN_NO_BUS_CHILD", "1");
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.remove("DISPLAY");
    environment.remove("AT_SPI_BUS_ADDRESS");
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=NoAccessibilityBus.*"});
    ASSERT_TRUE(child.waitForFinished(30'000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
}

TEST(ElectronApp, IsRecognisedByTheArchiveNextToItsExecutable)
{
    EXPECT_FALSE(isElectronApp(static_cast<std::int32_t>(QCoreApplication::applicationPid())));
    EXPECT_FALSE(isElectronApp(-1));
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("resources"));
    EXPECT_FALSE(isElectronInstallation(folder.path()));
    QFile archive(folder.filePath("resources/app.asar"));
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
    archive.close();
    EXPECT_TRUE(isElectronInstallation(folder.path()));
}

} // namespace
