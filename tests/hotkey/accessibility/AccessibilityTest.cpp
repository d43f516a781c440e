/*
 * Drives the in-place correction of a text field against fakes: each test builds a field with a
 * text and a selection, gives it to a fake focus, and asks the accessibility object to write new
 * text over the selection. The checks then read the field itself, its text, selection, styles,
 * list of edits and passing states, beside the returned result. Later tests add links and images,
 * which the field's text shows as one object character each, and undo a correction by a second
 * write on the same field. The write is asynchronous, so each call is run to completion before
 * anything is checked.
 */
#include "app/hotkey/accessibility/Accessibility.h"
#include "app/hotkey/accessibility/InPlaceReplace.h"
#include "core/async/RunToCompletion.h"
#include "tests/support/fakes/FakeAccessibleFocus.h"
#include "tests/support/fakes/FakeTextField.h"
#include "tests/support/fakes/RecordingHotkeyLogger.h"
#include "tests/support/fixtures/EventLoopPauses.h"
#include "tests/support/fixtures/SetupWait.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <QRegularExpression>
#include <QSet>

#include <functional>
#include <limits>
#include <vector>

using namespace ww;
using ww::test::FakeAccessibleFocus;
using ww::test::FakeTextField;
using ww::test::FixedElectronApps;

namespace {

// Gives a present value even for u"", so that a selection read as empty stays distinct from
// std::nullopt, where nothing could be read at all. The comparison treats the two differently:
// under the strict rule an empty selection differs from "a b", while nothing read contradicts
// nothing.
std::optional<QString> text(const char16_t *value) { return QString::fromUtf16(value); }

// The checks that kept a selection from being written in place, as the journal was told them.
QList<InPlaceRefusal> refusalsIn(const ww::test::RecordingHotkeyLogger &journal)
{
    // Keeps the refusals in the order they were logged and drops events of other kinds. Callers
    // compare the whole list, so a refusal logged twice fails a test just as a wrong reason does.
    QList<InPlaceRefusal> refusals;
    for (const HotkeyLogEvent &event : journal.events) {
        if (const auto *refused = std::get_if<HotkeyLog::InPlaceRefused>(&event))
            refusals.append(refused->reason);
    }
    return refusals;
}

// The strict rule compares the texts as they stand; the loose one evens out line ends, no-break
// spaces and outer whitespace, and lets an object character stand for any run of words, even an
// empty one.
TEST(SelectionDiffers, ComparesStrictlyOrLooselyByTheSource)
{
    struct Case {
        const char *name;
        std::optional<QString> current;
        QString expected;
        bool normalizing;
        bool differs;
    } cases[] = {
        {"nothing read contradicts nothing", std::nullopt, "a", false, false},
        {"identical", text(u"a b"), "a b", false, false},
        {"strict: a trailing space differs", text(u"a b "), "a b", false, true},
        {"strict: an empty selection differs", text(u""), "a b", false, true},
        {"loose: CR LF, CR and outer whitespace", text(u"one\r\ntwo\rthree "), "one\ntwo\nthree", true, false},
        {"loose: no-break space is a space", text(u"a\u00A0b"), "a b", true, false},
        {"loose: an empty selection does not differ", text(u""), "a b", true, false},
        {"loose: other words differ", text(u"a c"), "a b", true, true},
        {"loose: an object stands for the words the copy gave", text(u"see \uFFFC now"), "see the site now", true, false},
        {"loose: an image's object copies as nothing", text(u"a \uFFFC b"), "a  b", true, false},
        {"loose: objects alone stand for any text", text(u"\uFFFC\uFFFC"), "One.\n\nTwo.", true, false},
        {"loose: other words around an object differ", text(u"see \uFFFC today"), "see the site now", true, true},
        {"loose: the words around objects keep their order", text(u"b \uFFFC a"), "a x b", true, true},
        {"loose: an object's neighbours may not overlap", text(u"ab\uFFFCbc"), "abc", true, true},
        {"strict: an object differs from any words", text(u"see \uFFFC now"), "see the site now", false, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(selectionDiffers(c.current, c.expected, c.normalizing), c.differs) << c.name;
}

// Two separate grounds lead to yes: a browser's name, whatever its case, or a process id that the
// list of Electron apps knows.
TEST(ManualAccessibility, ChromiumIdsByNameWithoutCaseElectronByItsInstallation)
{
    FakeAccessibleFocus focus;
    FixedElectronApps electron;
    // Only process 42 counts as an Electron app. The browser rows use process 1, so their names
    // alone must decide, and "some-editor" passes by its process id alone. The last two rows have
    // neither ground, and an empty name must not match by accident.
    electron.pids = {42};
    SystemAccessibility accessibility(focus, electron);
    EXPECT_TRUE(accessibility.needsManualAccessibility("Google-chrome", 1));
    EXPECT_TRUE(accessibility.needsManualAccessibility("brave-browser", 1));
    EXPECT_TRUE(accessibility.needsManualAccessibility("some-editor", 42));
    EXPECT_FALSE(accessibility.needsManualAccessibility("firefox", 1));
    EXPECT_FALSE(accessibility.needsManualAccessibility("", 1));
}

// One write into a plain field. The defaulted members stand last so that most rows can leave them
// out; a new member without a default has to go before them, and then every row changes.
struct ReplaceCase {
    const char *name;
    std::function<void(FakeTextField &)> setUp;
    QString expected; // the selection read when the correction began
    QString newText;
    AXReplaceResult result;
    QString textAfter; // "" means: exactly the text before
    SelectionSource source = SelectionSource::accessibility;
    bool otherFocus = false;
};

class ReplaceSelectedText : public ::testing::TestWithParam<ReplaceCase> {};

// Ranges in these tests are a start and a length in UTF-16 units. Here "wrold" is {6, 5}, "bye" is
// {13, 3}, and the emoji takes two units, 17 and 18, which makes the text 19 units long. Changing
// this text moves the offsets used in the rows below.
const QString before = QStringLiteral("Hello wrold, bye 👋");

// Runs one row: the field starts with "wrold" selected, the row's setUp may then change the text,
// the selection or how the field behaves, and the result is checked together with the text left
// behind.
TEST_P(ReplaceSelectedText, WritesOnlyWhenItCanVerifyAndNeverLosesTheUsersText)
{
    const ReplaceCase &c = GetParam();
    // The test keeps its own shared pointer, because after the write it looks at the field
    // directly and not through the accessibility object.
    auto field = std::make_shared<FakeTextField>(before, TextRange{6, 5});
    if (c.setUp)
        c.setUp(*field);
    // The same process id, 300, is given to the target app, the field's focus and the focused
    // process, so a row is refused for the reason it sets up and not because another app is in
    // front.
    const TargetApp app{"editor", 300};
    FakeAccessibleFocus focus(field, app.pid);
    focus.focusedPid = 300;
    const FixedElectronApps electron;
    SystemAccessibility accessibility(focus, electron);
    // The token names the element that had the focus when the correction began. With otherFocus
    // its path gets a suffix, so it no longer matches the field, and the write must end as
    // selectionChanged although the selection still reads "wrold".
    std::optional<FocusToken> token = FocusToken{field->id};
    if (c.otherFocus)
        token->element.path += QStringLiteral("/other");

    const AXReplaceResult result = runToCompletion(accessibility.replaceSelectedText(app, c.expected, c.source, token, c.newText));

    EXPECT_EQ(result, c.result) << c.name << "; edits: " << field->edits.join(", ").toStdString();
    EXPECT_EQ(field->text, c.textAfter.isEmpty() ? before : c.textAfter) << c.name;
    // These two results are decided before the field is touched, so even an edit that was later
    // undone would be an error. The others are not held to this: an unsupported write may have
    // tried an insert and taken it back.
    if (result == AXReplaceResult::selectionChanged || result == AXReplaceResult::unchanged) {
        EXPECT_TRUE(field->edits.isEmpty()) << c.name;
    }
}

const QString corrected = QStringLiteral("Hello world, bye 👋");

// The result tells the caller what state the text is in. In these rows unsupported and unverified
// both leave the text as it was, while notRestored means that this could not be brought about or
// could not be confirmed. The new word goes in before the old one is deleted, so a failure between
// the two steps shows both words and loses neither. The row with "wrold\n" passes only because a
// clipboard selection is compared loosely; the strict rule would see a changed selection.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceSelectedText,
    ::testing::Values(
        ReplaceCase{"applied after the insert and the delete read back", {}, "wrold", "world", AXReplaceResult::applied, corrected},
        ReplaceCase{"applied when the toolkit replaces the selection on insert",
                    [](FakeTextField &f) { f.inserts = FakeTextField::Inserts::replacingSelection; }, "wrold", "world",
                    AXReplaceResult::applied, corrected},
        ReplaceCase{"emoji after the selection keep their place", [](FakeTextField &f) { f.selection = {13, 3}; }, "bye",
                    "ciao", AXReplaceResult::applied, QStringLiteral("Hello wrold, ciao 👋")},
        ReplaceCase{"unchanged when the new text is the selection", {}, "wrold", "wrold", AXReplaceResult::unchanged, ""},
        ReplaceCase{"unchanged for a canonically equal text",
                    [](FakeTextField &f) { f.text = QStringLiteral("caf\u00E9 ok"); f.selection = {0, 4}; },
                    QStringLiteral("caf\u00E9"), QStringLiteral("cafe\u0301"), AXReplaceResult::unchanged,
                    QStringLiteral("caf\u00E9 ok")},
        ReplaceCase{"another focused element", {}, "wrold", "world", AXReplaceResult::selectionChanged, "",
                    SelectionSource::accessibility, true},
        ReplaceCase{"the selection changed", [](FakeTextField &f) { f.selection = {0, 5}; }, "wrold", "world",
                    AXReplaceResult::selectionChanged, ""},
        ReplaceCase{"a copied selection compares loosely", {}, "wrold\n", "world", AXReplaceResult::applied, corrected,
                    SelectionSource::clipboardFallback},
        ReplaceCase{"a web area", [](FakeTextField &f) { f.web = WebContentState::web; }, "wrold", "world",
                    AXReplaceResult::unsupported, ""},
        ReplaceCase{"an undecided web state", [](FakeTextField &f) { f.web = WebContentState::undecided; }, "wrold",
                    "world", AXReplaceResult::unsupported, ""},
        ReplaceCase{"a read-only field", [](FakeTextField &f) { f.settable = false; }, "wrold", "world",
                    AXReplaceResult::unsupported, ""},
        ReplaceCase{"the settable question fails", [](FakeTextField &f) { f.settable = std::nullopt; }, "wrold", "world",
                    AXReplaceResult::unsupported, ""},
        ReplaceCase{"an empty selection", [](FakeTextField &f) { f.selection = {6, 0}; }, "wrold", "world",
                    AXReplaceResult::unsupported, "", SelectionSource::clipboardFallback},
        ReplaceCase{"the whole text unreadable", [](FakeTextField &f) { f.valueReadsLeft = 0; }, "wrold", "world",
                    AXReplaceResult::unsupported, ""},
        ReplaceCase{"a selection reaching past the end", [](FakeTextField &f) { f.selection = {17, 9}; }, "👋", "!",
                    AXReplaceResult::unsupported, ""},
        ReplaceCase{"an insert the field refuses: nothing deleted, the selection back",
                    [](FakeTextField &f) { f.inserts = FakeTextField::Inserts::never; }, "wrold", "world",
                    AXReplaceResult::unsupported, ""},
        ReplaceCase{"an insert the field cuts short is taken back out",
                    [](FakeTextField &f) { f.maxLength = f.text.size() + 1; }, "wrold", "world",
                    AXReplaceResult::unverified, ""},
        ReplaceCase{"an insert that cuts the text after it: the whole text goes back",
                    [](FakeTextField &f) { f.losesTailOnInsert = true; }, "wrold", "world", AXReplaceResult::unverified, ""},
        ReplaceCase{"a delete that takes more than the selection: the whole text goes back",
                    [](FakeTextField &f) { f.deleteOverrun = 2; }, "wrold", "world", AXReplaceResult::unverified, ""},
        ReplaceCase{"a delete the field refuses: the whole text goes back, for the caller to paste",
                    [](FakeTextField &f) { f.deletes = false; }, "wrold", "world", AXReplaceResult::unsupported, ""},
        ReplaceCase{"a delete that has no effect: the new text is taken back out, for the caller to paste",
                    [](FakeTextField &f) {
                        // The way back has two steps: delete what was inserted, and if that fails
                        // write the whole old text. Here the old word cannot be deleted but
                        // inserted text can, and writing the whole is switched off, so the row
                        // passes only through the first step.
                        f.deletes = false;
                        f.deletesInserted = true;
                        f.replacesWhole = false;
                    },
                    "wrold", "world", AXReplaceResult::unsupported, ""},
        ReplaceCase{"a delete nothing can undo leaves both words whole, and says it could not restore",
                    [](FakeTextField &f) {
                        // Both ways back are closed: the inserted word cannot be deleted and the
                        // whole text cannot be written. The field keeps "world wrold", with the
                        // user's word still there, and the result must be notRestored so that the
                        // caller does not take the text for untouched.
                        f.deletes = false;
                        f.replacesWhole = false;
                    },
                    "wrold", "world", AXReplaceResult::notRestored, QStringLiteral("Hello world wrold, bye 👋")},
        ReplaceCase{"an embedded object the field does not name is never written over",
                    [](FakeTextField &f) {
                        f.text = QStringLiteral("Hi \uFFFC wrold!");
                        f.selection = {0, 10};
                    },
                    "Hi you wrold", "Hi you world", AXReplaceResult::unsupported, QStringLiteral("Hi \uFFFC wrold!"),
                    SelectionSource::clipboardFallback},
        ReplaceCase{"an object beside a refused delete is not written over with the whole text",
                    [](FakeTextField &f) {
                        // The object stands outside the selection, which is {2, 5}, so the write
                        // may begin. When the delete is refused, putting back the whole text would
                        // replace the object with a bare character, so that step is skipped and
                        // both words remain.
                        f.text = QStringLiteral("\uFFFC wrold");
                        f.selection = {2, 5};
                        f.deletes = false;
                    },
                    "wrold", "world", AXReplaceResult::notRestored, QStringLiteral("\uFFFC world wrold")},
        ReplaceCase{"an altered insert that stays is not followed by edits taken back beside their places",
                    [](FakeTextField &f) {
                        // Changes are made last first. The surplus " sat" goes with the single
                        // delete allowed, then "he T" is to go in after the T of "Teh" but arrives
                        // as "h T", giving "Th Teh". Taking that out needs a second delete, which
                        // is refused, and the object rules out writing the whole text. Putting "
                        // sat" back at its old offset would now land in the wrong place, because
                        // the stray insert has moved the text by three units, so the write stops
                        // there.
                        f.text = QStringLiteral("\uFFFC Teh cat sat sat.");
                        f.selection = {2, 16};
                        f.altersInsert = [](const QString &s) { return s == QLatin1String("he T") ? QStringLiteral("h T") : s; };
                        f.deletesLeft = 1;
                    },
                    "Teh cat sat sat.", "The cat sat.", AXReplaceResult::notRestored,
                    QStringLiteral("\uFFFC Th Teh cat sat.")},
        ReplaceCase{"the text unreadable for good after the insert: written back whole, yet unconfirmed",
                    [](FakeTextField &f) { f.valueReadsLeft = 1; }, "wrold", "world", AXReplaceResult::notRestored, ""},
        ReplaceCase{"a field that stops answering after each edit is asked again",
                    [](FakeTextField &f) { f.stallsAfterEdit = 3; }, "wrold", "world", AXReplaceResult::applied, corrected},
        ReplaceCase{"a delete refused by a field that stalls: every edit is taken back, for the caller to paste",
                    [](FakeTextField &f) {
                        // Silence after an edit and a refused delete must be told apart: the field
                        // is asked again until it answers, and only then is the refusal acted on.
                        f.stallsAfterEdit = 2;
                        f.deletes = false;
                    },
                    "wrold", "world", AXReplaceResult::unsupported, ""},
        ReplaceCase{"a stalling field whose take-back is refused: the whole text goes back",
                    [](FakeTextField &f) {
                        // Two words change, the last one first. The single delete allowed
                        // completes "teh" to "the"; the delete for "wrold" is then refused, and so
                        // is the take-back of its insert. No object is in the way here, so the
                        // whole old text is written and the result is unsupported, not
                        // notRestored.
                        f.stallsAfterEdit = 2;
                        f.deletesLeft = 1;
                        f.text = QStringLiteral("Hello wrold, bye teh");
                        f.selection = {6, 14};
                    },
                    "wrold, bye teh", "world, bye the", AXReplaceResult::unsupported,
                    QStringLiteral("Hello wrold, bye teh")}));

// Each refusal says which check made it, and a write that went ahead says nothing.
TEST(ReplaceSelectedText, SaysWhichCheckRefusedTheWrite)
{
    // The rows differ in the state of the field; the new text is "world" throughout. Rows without
    // a refusal cover the two ways to log nothing: the write went ahead, or the selection had
    // changed, which is reported by the result alone.
    struct Case {
        const char *name;
        std::function<void(FakeTextField &)> setUp;
        QString expected;
        std::optional<InPlaceRefusal> refusal;
        SelectionSource source = SelectionSource::accessibility;
    } cases[] = {
        {"a web area", [](FakeTextField &f) { f.web = WebContentState::web; }, "wrold", InPlaceRefusal::webContent},
        {"an undecided web state", [](FakeTextField &f) { f.web = WebContentState::undecided; }, "wrold",
         InPlaceRefusal::undecidedContent},
        {"an embedded object",
         [](FakeTextField &f) {
             // The expected text comes from the clipboard, as in the row for the empty selection:
             // compared strictly, both would end as a changed selection before the check under
             // test is reached.
             f.text = QStringLiteral("Hi \uFFFC wrold!");
             f.selection = {0, 10};
         },
         "Hi you wrold", InPlaceRefusal::embeddedObject, SelectionSource::clipboardFallback},
        {"a read-only field", [](FakeTextField &f) { f.settable = false; }, "wrold", InPlaceRefusal::notSettable},
        {"the settable question fails", [](FakeTextField &f) { f.settable = std::nullopt; }, "wrold", InPlaceRefusal::notSettable},
        {"an empty selection", [](FakeTextField &f) { f.selection = {6, 0}; }, "wrold", InPlaceRefusal::emptySelection,
         SelectionSource::clipboardFallback},
        {"the whole text unreadable", [](FakeTextField &f) { f.valueReadsLeft = 0; }, "wrold", InPlaceRefusal::textUnreadable},
        {"an insert the field refuses", [](FakeTextField &f) { f.inserts = FakeTextField::Inserts::never; }, "wrold",
         InPlaceRefusal::editNotTaken},
        {"the selection changed: no refusal, the focus moved", [](FakeTextField &f) { f.selection = {0, 5}; }, "wrold",
         std::nullopt},
        {"applied", {}, "wrold", std::nullopt},
    };
    for (const Case &c : cases) {
        auto field = std::make_shared<FakeTextField>(before, TextRange{6, 5});
        if (c.setUp)
            c.setUp(*field);
        FakeAccessibleFocus focus(field);
        focus.focusedPid = 300;
        const FixedElectronApps electron;
        // The journal is shared with the accessibility object, which logs into it while the test
        // keeps its own pointer to read it afterwards. It is made anew for each row, so one row's
        // refusals cannot show up in the next.
        auto journal = std::make_shared<ww::test::RecordingHotkeyLogger>();
        SystemAccessibility accessibility(focus, electron, journal);
        runToCompletion(accessibility.replaceSelectedText({"editor", 300}, c.expected, c.source, std::nullopt, "world"));
        EXPECT_EQ(refusalsIn(*journal), c.refusal ? QList{*c.refusal} : QList<InPlaceRefusal>{}) << c.name;
    }
    // Having no field at all cannot be a row of the table, since each row builds one, so it is
    // checked on its own with an empty focus.
    FakeAccessibleFocus noFocus;
    const FixedElectronApps electron;
    auto journal = std::make_shared<ww::test::RecordingHotkeyLogger>();
    SystemAccessibility withoutField(noFocus, electron, journal);
    runToCompletion(withoutField.replaceSelectedText({"editor", 300}, "a", SelectionSource::accessibility, std::nullopt, "b"));
    EXPECT_EQ(refusalsIn(*journal), QList{InPlaceRefusal::noField});
}

TEST(ReplaceSelectedTextWithoutField, IsUnsupported)
{
    FakeAccessibleFocus noFocus;
    const FixedElectronApps electron;
    SystemAccessibility accessibility(noFocus, electron);
    EXPECT_EQ(runToCompletion(accessibility.replaceSelectedText({"editor", 300}, "a", SelectionSource::accessibility, std::nullopt, "b")),
              AXReplaceResult::unsupported);
}

// A target that stops for good in the middle of a write is waited for once, not once for each read
// still to make: the write ends after one bound of silence (4 s), where each of its reads used to wait
// that long, and says it could not restore the text.
TEST(ReplaceSelectedTextOfAStoppedField, EndsAfterOneBoundOfSilence)
{
    // The first edit is still carried out, so the write is caught with the text already changed.
    // It can neither confirm the edit nor confirm taking it back, which is why the result is
    // notRestored.
    auto field = std::make_shared<FakeTextField>(before, TextRange{6, 5});
    field->stallsAfterEdit = std::numeric_limits<int>::max(); // never answers again after the first edit
    FakeAccessibleFocus focus(field, 300);
    focus.focusedPid = 300;
    const FixedElectronApps electron;
    SystemAccessibility accessibility(focus, electron);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(runToCompletion(accessibility.replaceSelectedText({"editor", 300}, "wrold", SelectionSource::accessibility,
                                                FocusToken{field->id}, "world")),
              AXReplaceResult::notRestored);
    // The two limits enclose exactly one wait: at least 4 s shows the field was given its full
    // time, and less than 8 s rules out a second full wait.
    EXPECT_GE(timer.elapsed(), 4000) << "the target is given its time to answer";
    EXPECT_LT(timer.elapsed(), 8000) << "and given it once";
}

// The write waits for a stopped target on the event loop, which goes on meanwhile; a cancel ends
// its waits at once, and what is left is asked once each: it says it could not restore the text.
TEST(ReplaceSelectedTextOfAStoppedField, WaitsOnTheEventLoopAndEndsAtOnceOnACancel)
{
    // Both rounds start from the same stopped field and end with the same result; only the time
    // taken may differ, which shows that the cancel shortens the waits without changing what is
    // reported.
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "waited out");
        auto field = std::make_shared<FakeTextField>(before, TextRange{6, 5});
        field->stallsAfterEdit = std::numeric_limits<int>::max();
        FakeAccessibleFocus focus(field, 300);
        focus.focusedPid = 300;
        const FixedElectronApps electron;
        SystemAccessibility accessibility(focus, electron);
        CancellationSource cancel;
        constexpr int cancelAfterMs = 300;
        // The timer fires only if the event loop runs during the write. A write that blocked the
        // thread would hold the cancel back until its waits were over, and the check on the
        // elapsed time would fail.
        if (cancelled)
            QTimer::singleShot(cancelAfterMs, [&cancel] { cancel.cancel(); });
        // Has to exist before the write starts, as it measures the gaps in the event loop from
        // then on. The longest gap shows blocking even in the round without a cancel, where the
        // total time is long in any case.
        const test::EventLoopPauses pauses;
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(runToCompletion(accessibility.replaceSelectedText({"editor", 300}, "wrold", SelectionSource::accessibility,
                                                                    FocusToken{field->id}, "world", cancel.token())),
                  AXReplaceResult::notRestored);
        const qint64 elapsed = timer.elapsed();
        EXPECT_LT(pauses.longestMs(), test::setupWaitMs(250)) << "the event loop went on while the write waited";
        if (cancelled)
            EXPECT_LT(elapsed, cancelAfterMs + test::setupWaitMs(500)) << "the cancel ended the waits at once";
        else
            EXPECT_GE(elapsed, 4000);
    }
}

TEST(ReplaceSelectedTextNotApplied, PutsTheSelectionBack)
{
    // Four failures at different points: nothing inserted, the insert cut short, the text after it
    // damaged, and the old word not deleted. They lead to different results, but the user must
    // find the same text and the same selection after each.
    const std::function<void(FakeTextField &)> fields[] = {
        [](FakeTextField &f) { f.inserts = FakeTextField::Inserts::never; },
        [](FakeTextField &f) { f.maxLength = f.text.size() + 1; },
        [](FakeTextField &f) { f.losesTailOnInsert = true; },
        [](FakeTextField &f) { f.deletes = false; },
    };
    for (const auto &setUp : fields) {
        auto field = std::make_shared<FakeTextField>(before, TextRange{6, 5});
        // Runs on the finished field because one of the setups reads the length of its text: 19
        // units and a limit of 20, so an insert has room for a single unit.
        setUp(*field);
        FakeAccessibleFocus focus(field);
        focus.focusedPid = 300;
        const FixedElectronApps electron;
        SystemAccessibility accessibility(focus, electron);
        runToCompletion(accessibility.replaceSelectedText({"editor", 300}, "wrold", SelectionSource::accessibility, std::nullopt, "world"));
        EXPECT_EQ(field->text, before) << field->edits.join(", ").toStdString();
        // Edits move the selection, so the old text alone is not enough: without the last step
        // "wrold" would no longer be selected, and a paste by the caller would add the new word
        // instead of replacing the old one.
        EXPECT_EQ(field->selection, (TextRange{6, 5})) << field->edits.join(", ").toStdString();
    }
}

// A rich field: "teh" and "realy" in bold ('b'), "site" in italics ('i'), a second sentence after the
// selected one.
const QString rich = QStringLiteral("Please visit teh site, realy soon. Stays.");
// One letter for each unit of the text, with the gap in the literal removed: 13 plain units, "teh"
// at 13 to 15, "site" at 17 to 20, "realy" at 23 to 27, and 13 plain units to the end, 41 in all.
// Both strings must keep the same length when either is edited.
const QString richStyles = QStringLiteral("............. bbb.iiii..bbbbb.............").remove(QLatin1Char(' '));
const QString richCorrected = QStringLiteral("Please visit the site, really soon.");

// One write into a field with objects. The selection starts at 0, and offsets count an object as
// one unit however long its words are, while expected and newText hold the words themselves as a
// copy gives them.
struct WordsCase {
    const char *name;
    QString text;
    qsizetype selected; // units from the start
    std::vector<std::pair<qsizetype, QString>> objects; // where, and a link's words (a null string: an image)
    QString expected; // as the copy gave it
    QString newText;
    AXReplaceResult result;
    QString textAfter; // "" means: exactly the text before
    QStringList objectsAfter = {}; // the links' words after, when they change
    std::function<void(FakeTextField &field, std::vector<std::shared_ptr<FakeTextField>> &links)> setUp = {};
};

class WordLevelWrite : public ::testing::TestWithParam<WordsCase> {};

// A link is a field of its own inside the outer field, so a correction may have to be split
// between the two. The test checks the outer text, each link's text and the final selection
// separately.
TEST_P(WordLevelWrite, WritesOnlyTheChangedWordsAndLeavesLinksAndImagesInPlace)
{
    const WordsCase &c = GetParam();
    auto field = std::make_shared<FakeTextField>(c.text, TextRange{0, c.selected});
    std::vector<std::shared_ptr<FakeTextField>> links;
    for (const auto &[offset, words] : c.objects) {
        // A null string means an image, which is stored as an object without a field; an empty but
        // non-null string would make a link without words. Only links are kept for the checks,
        // since an image has no text to compare.
        auto link = words.isNull() ? nullptr : std::make_shared<FakeTextField>(words, TextRange{});
        field->objects.push_back({offset, link});
        if (link)
            links.push_back(link);
    }
    if (c.setUp)
        c.setUp(*field, links);
    FakeAccessibleFocus focus(field);
    focus.focusedPid = 300;
    const FixedElectronApps electron;
    SystemAccessibility accessibility(focus, electron);

    const AXReplaceResult result = runToCompletion(accessibility.replaceSelectedText({"editor", 300}, c.expected,
                                                                     SelectionSource::clipboardFallback, std::nullopt, c.newText));

    EXPECT_EQ(result, c.result) << c.name << "; edits: " << field->edits.join(", ").toStdString();
    EXPECT_EQ(field->text, c.textAfter.isEmpty() ? c.text : c.textAfter) << c.name;
    // The index counts links but also picks from the row's objects, so the two agree only while no
    // image stands before a link in the same row. objectsAfter counts links only.
    for (std::size_t i = 0; i < links.size(); ++i) {
        const QString words = c.objectsAfter.isEmpty() ? c.objects[i].second : c.objectsAfter[static_cast<qsizetype>(i)];
        EXPECT_EQ(links[i]->text, words) << c.name;
    }
    // Applied or not, the selection covers the user's text: corrected, or as it was.
    const qsizetype grown = result == AXReplaceResult::applied ? field->text.size() - c.text.size() : 0;
    // Only growth of the outer text counts. When "tomorow" becomes "tomorrow" the selection goes
    // from 23 to 24 units; a link that grew would add nothing, as it stays one unit.
    EXPECT_EQ(field->selection, (TextRange{0, c.selected + grown})) << c.name;
}

// The object is at 13 and "tomorow." ends at 22, so the selected sentence is 23 units long. "
// Stays." lies after it and must survive every row.
const QString visit = QStringLiteral("Please visit \uFFFC tomorow. Stays.");

// A change is written only when it lies wholly in the field's own text or wholly in one link.
// Turning "Teh  cat" into "The cat" drops a space at the image's place, and "sitetomorrow" joins a
// link's word to the field's, so both are refused before or without lasting edits. In the halfway
// rows the later change goes in first: "realy" is corrected and then "teh" is refused, so the
// added letter has to come out again.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordLevelWrite,
    ::testing::Values(
        WordsCase{"two typos apart", rich, 34, {}, rich.first(34), richCorrected, AXReplaceResult::applied,
                  richCorrected + QStringLiteral(" Stays.")},
        WordsCase{"a link's words in its own text, the rest in the field's",
                  visit, 23, {{13, QStringLiteral("teh site")}}, QStringLiteral("Please visit teh site tomorow."),
                  QStringLiteral("Please visit the site tomorrow."), AXReplaceResult::applied,
                  QStringLiteral("Please visit \uFFFC tomorrow. Stays."), {QStringLiteral("the site")}},
        WordsCase{"a comma after a link goes in the field's own text, not the link's",
                  visit, 23, {{13, QStringLiteral("teh site")}}, QStringLiteral("Please visit teh site tomorow."),
                  QStringLiteral("Please visit teh site, tomorow."), AXReplaceResult::applied,
                  QStringLiteral("Please visit \uFFFC, tomorow. Stays.")},
        WordsCase{"an image stays where it was", QStringLiteral("Teh \uFFFC cat sat."), 14, {{4, QString()}},
                  QStringLiteral("Teh  cat sat."), QStringLiteral("The  cat sat."), AXReplaceResult::applied,
                  QStringLiteral("The \uFFFC cat sat.")},
        WordsCase{"a change over an image's place is left to the paste", QStringLiteral("Teh \uFFFC cat sat."), 14,
                  {{4, QString()}}, QStringLiteral("Teh  cat sat."), QStringLiteral("The cat sat."),
                  AXReplaceResult::unsupported, ""},
        WordsCase{"a change across a link's edge is left to the paste", visit, 23, {{13, QStringLiteral("teh site")}},
                  QStringLiteral("Please visit teh site tomorow."), QStringLiteral("Please visit teh sitetomorrow."),
                  AXReplaceResult::unsupported, ""},
        WordsCase{"a link whose words are not what the copy gave", visit, 23, {{13, QStringLiteral("a site")}},
                  QStringLiteral("Please visit teh site tomorow."), QStringLiteral("Please visit the site tomorrow."),
                  AXReplaceResult::unsupported, ""},
        WordsCase{"an edit refused halfway: every edit made is taken back", rich, 34, {}, rich.first(34), richCorrected,
                  AXReplaceResult::unsupported, "", {},
                  [](FakeTextField &f, auto &) { f.insertsLeft = 1; }},
        WordsCase{"a link that refuses its edit: the field's own edit is taken back", visit, 23,
                  {{13, QStringLiteral("teh site")}}, QStringLiteral("Please visit teh site tomorow."),
                  QStringLiteral("Please visit the site tomorrow."), AXReplaceResult::unsupported, "", {},
                  [](FakeTextField &, auto &links) { links[0]->inserts = FakeTextField::Inserts::never; }},
        WordsCase{"a link that goes silent after each edit is waited for", visit, 23, {{13, QStringLiteral("teh site")}},
                  QStringLiteral("Please visit teh site tomorow."), QStringLiteral("Please visit the site tomorrow."),
                  AXReplaceResult::applied, QStringLiteral("Please visit \uFFFC tomorrow. Stays."), {QStringLiteral("the site")},
                  [](FakeTextField &, auto &links) { links[0]->stallsAfterEdit = 1; }}),
    [](const auto &info) {
        // GoogleTest accepts no spaces or punctuation in these names, so each run of other
        // characters becomes one underscore: "a link's words" turns into "a_link_s_words". Names
        // must also be unique, so two rows may not differ in punctuation alone.
        QString name = QString::fromLatin1(info.param.name);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
        return name.toStdString();
    });

// What the field holds, with its styles, between two writes.
struct Styled {
    QString text;
    QString styles;
    friend bool operator==(const Styled &, const Styled &) = default;
};
// GoogleTest finds this through the argument's type, so it has to stay in the same namespace as
// Styled. Without it a failed comparison would print raw bytes instead of the text and its styles.
void PrintTo(const Styled &s, std::ostream *out) { *out << s.text.toStdString() << " / " << s.styles.toStdString(); }

TEST(WordLevelWriteOfStyles, KeepsEveryStyleAndTheUndoPutsTheSameTextAndStylesBack)
{
    auto field = std::make_shared<FakeTextField>(rich, TextRange{0, 34});
    field->styles = richStyles;
    FakeAccessibleFocus focus(field);
    focus.focusedPid = 300;
    const FixedElectronApps electron;
    SystemAccessibility accessibility(focus, electron);
    const TargetApp app{"editor", 300};

    ASSERT_EQ(runToCompletion(accessibility.replaceSelectedText(app, rich.first(34), SelectionSource::accessibility, std::nullopt,
                                                richCorrected)),
              AXReplaceResult::applied);
    // The last change first, a letter added alone, a word replaced as a whole.
    EXPECT_EQ(field->edits, (QStringList{"select 27+0", "insert 27:l", "insert 14:he t", "delete 16+4", "select 0+35"}));
    // The bold run of "really" is six units, one more than before, so the added letter took the
    // style of the word around it. "the" is bold throughout because its new letters went in after
    // the old t, inside the bold word.
    EXPECT_EQ((Styled{field->text, field->styles}),
              (Styled{richCorrected + QStringLiteral(" Stays."),
                      QStringLiteral("............. bbb.iiii..bbbbbb.............").remove(QLatin1Char(' '))}));

    // The undo selects the correction again and writes the original over it.
    ASSERT_TRUE(field->setSelectedTextRange({0, richCorrected.size()}));
    // The source is the accessibility one, so the selection must read exactly as the correction,
    // all 35 units of it, before the original is written back.
    ASSERT_EQ(runToCompletion(accessibility.replaceSelectedText(app, richCorrected, SelectionSource::accessibility, std::nullopt,
                                                rich.first(34))),
              AXReplaceResult::applied);
    EXPECT_EQ((Styled{field->text, field->styles}), (Styled{rich, richStyles}));
}

// Each state the field passes through is a step the application's own undo goes back through:
// every word in it is a whole word of the text before or of the text after.
TEST(WordLevelWriteSteps, EveryStateTheFieldPassesThroughShowsWholeWords)
{
    // The rows cover different kinds of change: swapped letters, several words at once, a word
    // with no letter in common at its start, a word removed, letters only added, and characters
    // outside ASCII, among them an emoji with a skin tone.
    struct Case {
        QString before;
        QString after;
    } cases[] = {
        {QStringLiteral("Hello wrold!"), QStringLiteral("Hello world!")},
        {QStringLiteral("I will recieve teh package tomorrow."), QStringLiteral("I will receive the package tomorrow.")},
        {QStringLiteral("a dog sat"), QStringLiteral("a cat sat")}, // no first letter shared
        {QStringLiteral("Teh cat sat sat."), QStringLiteral("The cat sat.")},
        {QStringLiteral("realy helo"), QStringLiteral("really hello")}, // letters only added
        {QStringLiteral("Grüße 👋🏽 wrold"), QStringLiteral("Grüsse 👋 world")},
    };
    // Without the Unicode option the ü and ß of "Grüße" would count as separators, and the word
    // would be compared in pieces.
    const QRegularExpression nonWord(QStringLiteral("\\W+"), QRegularExpression::UseUnicodePropertiesOption);
    // Gives a set, so order and repetition do not matter. That is intended here: while a word is
    // being replaced, the old and the new one stand side by side.
    const auto wordsOf = [&](const QString &text) {
        const QStringList words = text.split(nonWord, Qt::SkipEmptyParts);
        return QSet<QString>(words.begin(), words.end());
    };
    for (const Case &c : cases) {
        auto field = std::make_shared<FakeTextField>(c.before, TextRange{0, c.before.size()});
        FakeAccessibleFocus focus(field);
        focus.focusedPid = 300;
        const FixedElectronApps electron;
        SystemAccessibility accessibility(focus, electron);
        ASSERT_EQ(runToCompletion(accessibility.replaceSelectedText({"editor", 300}, c.before, SelectionSource::accessibility,
                                                    std::nullopt, c.after)),
                  AXReplaceResult::applied)
            << c.before.toStdString();
        EXPECT_EQ(field->text, c.after);
        const QSet<QString> whole = wordsOf(c.before) | wordsOf(c.after);
        // Takes every state the fake recorded, not just the last. For "Hello wrold!" the words
        // allowed are Hello, wrold and world: "Hello world wrold!" passes, while a state with a
        // half-replaced word such as "wold" would fail.
        for (const QString &state : field->states)
            EXPECT_TRUE(whole.contains(wordsOf(state))) << c.before.toStdString() << " -> " << state.toStdString();
    }
}

// A copied line is found by its words in a field whose text shows a link or an image as one object
// character: only where it stands once and begins and ends outside the objects' words.
TEST(PlaceOfWords, FindsCopiedWordsAroundObjectsOnlyWhereTheyStandOnce)
{
    // The object is at 13 and the emoji takes units 15 and 16. The copied "teh site 😀 and"
    // therefore starts at the object and covers 1 + 1 + 2 + 1 + 3 = 8 units, although the copy
    // itself is longer. "site 😀" would begin and "visit teh" would end inside the link, where no
    // offset of the field can point, and "e" occurs more than once.
    const QString text = QStringLiteral("Please visit \uFFFC 😀 and realy tomorow.\nSecond line stays.");
    // The first line starts at 0, so the offset of the line break is also its length, and the
    // expected range leaves the break out.
    const qsizetype lineEnd = text.indexOf(u'\n');
    const struct {
        QString words;
        std::optional<TextRange> place;
    } cases[] = {
        {QStringLiteral("Please visit teh site 😀 and realy tomorow."), TextRange{0, lineEnd}},
        {QStringLiteral("teh site 😀 and"), TextRange{13, 8}},
        {QStringLiteral("visit teh site"), TextRange{7, 7}},
        {QStringLiteral("site 😀"), std::nullopt},
        {QStringLiteral("visit teh"), std::nullopt},
        {QStringLiteral("e"), std::nullopt},
        {QStringLiteral("not there"), std::nullopt},
        {QString(), std::nullopt},
    };
    FakeTextField field(text, TextRange{0, 0});
    field.objects.push_back({13, std::make_shared<FakeTextField>(QStringLiteral("teh site"), TextRange{})});
    for (const auto &c : cases)
        EXPECT_EQ(placeOfWords(field, text, c.words), c.place) << c.words.toStdString();

    // An image has no words: what follows it is found after it.
    const QString withImage = QStringLiteral("\uFFFC Teh cat");
    // The image takes unit 0 and the space unit 1, so "Teh cat" is found at 2 with its 7 units; an
    // object without words must still count as one unit of the field.
    FakeTextField view(withImage, TextRange{0, 0});
    view.objects.push_back({0, nullptr});
    EXPECT_EQ(placeOfWords(view, withImage, QStringLiteral("Teh cat")), (TextRange{2, 7}));
}

// The undo of a correction written around a link expects the corrected words, which the field shows
// with the link as one object character.
TEST(WordLevelUndo, PutsALinksWordsBackWhenTheSelectionStillReadsAsTheCorrection)
{
    // The field's selection holds an object character where these sentences have the link's words,
    // so the undo can compare them only by reading the words from the link itself.
    const QString original = QStringLiteral("Please visit teh site tomorow.");
    const QString fixed = QStringLiteral("Please visit the site tomorrow.");
    struct Case {
        const char *name;
        std::function<void(FakeTextField &field, FakeTextField &link)> change; // after the correction
        AXReplaceResult result;
        QString linkAfter;
    } cases[] = {
        {"the correction as it was written", {}, AXReplaceResult::applied, QStringLiteral("teh site")},
        {"the link's words changed since", [](FakeTextField &, FakeTextField &link) { link.text = QStringLiteral("a site"); },
         AXReplaceResult::selectionChanged, QStringLiteral("a site")},
        {"an object the field no longer names", [](FakeTextField &field, FakeTextField &) { field.objects.clear(); },
         AXReplaceResult::selectionChanged, QStringLiteral("the site")},
    };
    // Each round makes the correction first and checks that it was applied, and only then lets the
    // row change the field, so a failure in the undo cannot come from the first write.
    for (const Case &c : cases) {
        auto field = std::make_shared<FakeTextField>(visit, TextRange{0, 23});
        auto link = std::make_shared<FakeTextField>(QStringLiteral("teh site"), TextRange{});
        field->objects.push_back({13, link});
        FakeAccessibleFocus focus(field);
        focus.focusedPid = 300;
        const FixedElectronApps electron;
        SystemAccessibility accessibility(focus, electron);
        const TargetApp app{"editor", 300};
        ASSERT_EQ(runToCompletion(accessibility.replaceSelectedText(app, original, SelectionSource::clipboardFallback, std::nullopt, fixed)),
                  AXReplaceResult::applied);
        // One unit more than the 23 selected at first, for the second r of "tomorrow"; "the site"
        // is as long as "teh site" and is a single unit here in any case. The undo relies on this
        // selection, as the test does not select anything again.
        ASSERT_EQ(field->selection, (TextRange{0, 24})) << "the corrected text stays selected";
        if (c.change)
            c.change(*field, *link);

        // The strict source lets an object character match no words by itself, so success depends
        // on the link being named and still reading "the site". New words in the link, or an
        // object no longer named, make it a changed selection, and the user's later text is not
        // overwritten.
        const AXReplaceResult undone
            = runToCompletion(accessibility.replaceSelectedText(app, fixed, SelectionSource::accessibility, std::nullopt, original));

        EXPECT_EQ(undone, c.result) << c.name;
        // A refused undo must leave the outer text corrected as it was, and the link is checked
        // apart from it, so an undo carried out in only one of the two would be noticed.
        EXPECT_EQ(field->text, c.result == AXReplaceResult::applied ? visit : QStringLiteral("Please visit \uFFFC tomorrow. Stays."))
            << c.name;
        EXPECT_EQ(link->text, c.linkAfter) << c.name;
    }
}

} // namespace
