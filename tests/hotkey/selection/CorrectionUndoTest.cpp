/*
 * Tests undoing a correction from a remembered context: the app, the original and corrected texts,
 * and the range where the correction stands. Undo goes ahead only if the same app is in front and
 * the field still holds the correction there; it then selects the range and hands the original to
 * a replacer. The context is spent once that attempt is made and kept when it is not. Further
 * tests cover the inspector's selection bounds and ranges, and finding a correction in a field
 * that shows a link as one object character.
 */
#include "app/hotkey/selection/CorrectionUndo.h"
#include "core/async/RunToCompletion.h"
#include "tests/support/fakes/FakeAccessibleFocus.h"
#include "tests/support/fakes/FakeTextField.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace ww;
using namespace ww::test;

namespace {

const TargetApp editor{"editor", 300};

// The field after a correction: "wrold" was replaced by "world" at 6.
class CorrectionUndoTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeTextField> field = std::make_shared<FakeTextField>(QStringLiteral("Hello world, bye"), TextRange{16, 0});
    std::shared_ptr<FixedFrontmostApp> frontmost = std::make_shared<FixedFrontmostApp>();
    std::shared_ptr<ScriptedReplacer> replacer = std::make_shared<ScriptedReplacer>();
    // Follows the `field` pointer itself, not the object it first held, because tests replace or
    // reset `field` after undo was built on this focus.
    FollowedFocus<FakeTextField> focus{field, editor.pid};
    CorrectionUndo undo{std::make_shared<AXTextFieldInspector>(focus), frontmost, replacer};

    // Also called by hand inside loops to bring back the frontmost app and the context. It neither
    // rebuilds the field nor clears the replacer's calls, so a loop that needs that does it
    // itself.
    void SetUp() override
    {
        frontmost->app = editor;
        // The range is a start and a length: "Hello " fills units 0 to 5, so "world" is {6, 5}.
        undo.remember(CorrectionUndo::Context{editor, QStringLiteral("wrold"), QStringLiteral("world"), {6, 5}});
    }
    UndoOutcome run() { return runToCompletion(undo.undo()); }
};

TEST_F(CorrectionUndoTest, SelectsTheCorrectionAndWritesTheOriginalBackOnce)
{
    replacer->answers.push_back(ReplaceOutcome::applied);
    EXPECT_EQ(run(), UndoOutcome::restored);
    ASSERT_EQ(replacer->calls.size(), 1u);
    const ScriptedReplacer::Call &call = replacer->calls[0];
    EXPECT_EQ(call.app, editor);
    EXPECT_EQ(call.original, "world");
    EXPECT_EQ(call.newText, "wrold");
    EXPECT_FALSE(call.newHtml) << "an original read as text alone goes back as text";
    EXPECT_EQ(call.source, SelectionSource::accessibility);
    EXPECT_FALSE(call.focus);
    // The field began with its caret at 16, so this range can only come from undo selecting it.
    EXPECT_EQ(field->selection, (TextRange{6, 5}));
    // The first undo used the context up, which is why the second run finds nothing to restore.
    EXPECT_FALSE(undo.context());
    EXPECT_EQ(run(), UndoOutcome::unavailable);
}

TEST_F(CorrectionUndoTest, AnOriginalCopiedAsHtmlGoesBackWithItsHtml)
{
    // Takes the place of the context that SetUp() remembered; the HTML is its last part.
    undo.remember(CorrectionUndo::Context{editor, QStringLiteral("wrold"), QStringLiteral("world"), {6, 5},
                                          QByteArray("<i>wrold</i>")});
    replacer->answers.push_back(ReplaceOutcome::applied);
    EXPECT_EQ(run(), UndoOutcome::restored);
    ASSERT_EQ(replacer->calls.size(), 1u);
    EXPECT_EQ(replacer->calls[0].newText, "wrold");
    EXPECT_EQ(replacer->calls[0].newHtml, QByteArray("<i>wrold</i>"));
}

TEST_F(CorrectionUndoTest, IsUnavailableAndKeepsTheContextWhenTheTextMovedOn)
{
    // The comparison is exact: "World" differs from "world" by one capital and is enough to
    // refuse. "Hello wo" has 8 units while the range ends at 11, so the length must be checked
    // before the text is cut out.
    const std::function<void()> changes[] = {
        [&] { field->text = QStringLiteral("Hello World, bye"); }, // typed over it
        [&] { frontmost->app = TargetApp{"other", 301}; },
        [&] { frontmost->app.reset(); },
        [&] { field->text = QStringLiteral("Hello wo"); }, // shorter than the range reaches
        [&] { field->valueReadsLeft = 0; },
        [&] { field.reset(); },
    };
    for (const auto &change : changes) {
        SetUp();
        field = std::make_shared<FakeTextField>(QStringLiteral("Hello world, bye"), TextRange{16, 0});
        change();
        EXPECT_FALSE(undo.checkAvailability());
        EXPECT_EQ(run(), UndoOutcome::unavailable);
        // Nothing was selected or written, so the context stays and undo can work later, for
        // instance once the user is back in the editor.
        EXPECT_TRUE(undo.context());
    }
    EXPECT_TRUE(replacer->calls.empty());
}

TEST_F(CorrectionUndoTest, FailsOnceTheAttemptIsMadeAndDoesNotGoWrong)
{
    // The first two rows stop at the selection, before the replacer is called; the last two reach
    // it. In all four the attempt has begun, so the context is dropped and a second undo cannot
    // write over an unknown state. An exception from the replacer becomes the outcome `failed` and
    // does not leave undo().
    struct Case {
        const char *name;
        std::function<void()> setUp;
        bool writes;
    } cases[] = {
        {"the range cannot be selected", [&] { field->selects = false; }, false},
        {"the selection cannot be read back", [&] { field->selectionUnreadable = true; }, false},
        {"the write is not confirmed", [&] { replacer->answers.push_back(ReplaceOutcome::unverified); }, true},
        {"the write throws", [&] { replacer->answers.push_back(std::make_exception_ptr(std::runtime_error("focus"))); }, true},
    };
    for (const Case &c : cases) {
        SetUp();
        field = std::make_shared<FakeTextField>(QStringLiteral("Hello world, bye"), TextRange{16, 0});
        replacer->calls.clear();
        c.setUp();
        EXPECT_EQ(run(), UndoOutcome::failed) << c.name;
        EXPECT_FALSE(undo.context()) << c.name;
        EXPECT_EQ(replacer->calls.size(), c.writes ? 1u : 0u) << c.name;
    }
}

TEST_F(CorrectionUndoTest, UnchangedCountsAsRestored)
{
    replacer->answers.push_back(ReplaceOutcome::unchanged);
    EXPECT_EQ(run(), UndoOutcome::restored);
}

// Bounds are given only for the process asked about, with a readable selection and a rectangle
// that has a height and does not sit at the origin.
TEST(AXTextFieldInspector, GivesSelectionBoundsOnlyWhenTheyCanPlaceSomething)
{
    auto field = std::make_shared<FakeTextField>(QStringLiteral("abc"), TextRange{1, 1});
    FakeAccessibleFocus focus(field, 5);
    AXTextFieldInspector inspector(focus);
    field->rect = QRectF(10, 20, 30, 16);
    EXPECT_EQ(inspector.selectedTextBounds(5), QRectF(10, 20, 30, 16));
    EXPECT_FALSE(inspector.selectedTextBounds(6));
    field->rect = QRectF(10, 20, 30, 0);
    EXPECT_FALSE(inspector.selectedTextBounds(5));
    // This one has a full size; its position at 0, 0 alone makes it useless for placing something.
    field->rect = QRectF(0, 0, 30, 16);
    EXPECT_FALSE(inspector.selectedTextBounds(5));
    field->rect.reset();
    EXPECT_FALSE(inspector.selectedTextBounds(5));
    field->selectionUnreadable = true;
    // The rectangle is a good one again, so the refusal can only come from the unreadable
    // selection.
    field->rect = QRectF(10, 20, 30, 16);
    EXPECT_FALSE(inspector.selectedTextBounds(5));
}

TEST(AXTextFieldInspector, SelectsARangeOfTheFocusedField)
{
    auto field = std::make_shared<FakeTextField>(QStringLiteral("abc"), TextRange{0, 0});
    FakeAccessibleFocus focus(field, 5);
    AXTextFieldInspector inspector(focus);
    EXPECT_TRUE(inspector.selectRange({1, 2}, 5));
    EXPECT_EQ(inspector.selectedText(5), "bc");
    // Starts inside "abc" but would end at 7, past its 3 units: such a range is refused, not cut
    // short.
    EXPECT_FALSE(inspector.selectRange({2, 5}, 5));
    EXPECT_FALSE(inspector.selectRange({-1, 1}, 5));
    EXPECT_FALSE(inspector.selectRange({0, 1}, 6));
}

// A correction written around a link: the field shows the link as one object character, the
// corrected text holds its words.
TEST(CorrectionUndoAroundObjects, FindsTheCorrectionByItsWordsAndPutsTheOriginalBackOverIt)
{
    const QString original = QStringLiteral("Please visit teh site tomorow.");
    const QString fixed = QStringLiteral("Please visit the site tomorrow.");
    // "Please visit " has 13 units, the link 1 and " tomorrow." 10, so the correction covers 24
    // units here. With the link's 8 units spelled out it covers 31, which is why the rows expect
    // {0, 24} or {0, 31}.
    const QString shown = QStringLiteral("Please visit \uFFFC tomorrow. Stays.");
    struct Case {
        const char *name;
        std::function<void(FakeTextField &field, FakeTextField &link)> setUp;
        // Without a value the correction must not be found, and rememberWhereShown() must return
        // false and leave no context.
        std::optional<TextRange> remembered;
    } cases[] = {
        {"under the selection the in-place write left", {}, TextRange{0, 24}},
        {"after a paste of plain words, from where the selection began",
         [](FakeTextField &field, FakeTextField &) {
             field.text = QStringLiteral("Please visit the site tomorrow. Stays.");
             field.objects.clear();
             field.selection = {31, 0};
         },
         TextRange{0, 31}},
        {"after a paste whose HTML brought the link back, the units whose words are the correction",
         [](FakeTextField &field, FakeTextField &) { field.selection = {24, 0}; }, TextRange{0, 24}},
        {"the link's words are not the correction", [](FakeTextField &, FakeTextField &link) { link.text = QStringLiteral("teh site"); },
         std::nullopt},
        {"the selection left elsewhere: found by its words where it began",
         [](FakeTextField &field, FakeTextField &) { field.selection = {3, 10}; }, TextRange{0, 24}},
        {"the selection left elsewhere, and other words where it began",
         [](FakeTextField &field, FakeTextField &) {
             field.selection = {3, 10};
             field.text = QStringLiteral("Please call \uFFFC tomorrow. Stays.");
         },
         std::nullopt},
        {"an object the field does not name", [](FakeTextField &field, FakeTextField &) { field.objects.clear(); },
         std::nullopt},
    };
    for (const Case &c : cases) {
        auto field = std::make_shared<FakeTextField>(shown, TextRange{0, 24});
        auto link = std::make_shared<FakeTextField>(QStringLiteral("the site"), TextRange{});
        // The object sits at unit 13, where the shown text has its object character; the words are
        // read from the link through this entry.
        field->objects.push_back({13, link});
        if (c.setUp)
            c.setUp(*field, *link);
        auto frontmost = std::make_shared<FixedFrontmostApp>();
        frontmost->app = editor;
        auto replacer = std::make_shared<ScriptedReplacer>();
        FakeAccessibleFocus focus(field);
        CorrectionUndo undo{std::make_shared<AXTextFieldInspector>(focus), frontmost, replacer};

        // The last argument is where the selection began. After a paste the caret stands at the
        // end of the new text, at 31 or 24, and the range found runs from 0 up to it.
        EXPECT_EQ(undo.rememberWhereShown(editor, original, fixed, 0), c.remembered.has_value()) << c.name;
        EXPECT_EQ(undo.context() ? std::optional(undo.context()->range) : std::nullopt, c.remembered) << c.name;
        if (!c.remembered)
            continue;
        // Moves the selection away, so that the check after the undo proves undo() selected the
        // remembered range and did not just find it standing.
        field->selection = {0, 0};
        replacer->answers.push_back(ReplaceOutcome::applied);
        EXPECT_EQ(runToCompletion(undo.undo()), UndoOutcome::restored) << c.name;
        EXPECT_EQ(field->selection, *c.remembered) << c.name;
        ASSERT_EQ(replacer->calls.size(), 1u) << c.name;
        // The replacer is given the correction in words, with the link's text in place of the
        // object character that the field shows.
        EXPECT_EQ(replacer->calls[0].original, fixed) << c.name;
        EXPECT_EQ(replacer->calls[0].newText, original) << c.name;
    }
}

} // namespace
