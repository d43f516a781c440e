/*
 * Drives the selection reader against fakes for accessibility, key posting, clipboard, primary
 * selection, sleeping and clipboard loans, and checks both what it returns and what it leaves
 * behind. A case arranges the fakes, calls read(), which runs the asynchronous read to its end,
 * and then looks at the recorded posts, sleeps and clipboard contents. Other applications act
 * through two hooks: onPost runs when the copy shortcut is posted, onSleep when the service
 * sleeps, with the fake clock's time in milliseconds. The watch for late copies goes on after
 * read() has returned, so those tests call QCoreApplication::processEvents() before they check its
 * effect.
 */
#include "app/hotkey/selection/SelectionService.h"
#include "core/async/RunToCompletion.h"
#include "core/html/HtmlWordEdit.h"
#include "tests/support/fakes/FakeSelectionCollaborators.h"
#include "tests/support/fixtures/SelectionReadResultPrinter.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace ww::test {
namespace {

constexpr qint32 ownPid = 100;
const TargetApp editor{"org.example.Editor", 200};
const TargetApp own{"org.wordwarden.Wordwarden", ownPid};

// One fresh world per case: the fakes come from the base class and the service under test is built
// on them. A test changes the fakes first and reads afterwards, because the service sees their
// state at the time of the read.
struct SelectionFixture : FakeSelectionCollaborators {
    // The base class is constructed before this member, so parts() hands over fakes that already
    // exist. Destruction runs the other way round, and the service goes before the fakes it uses.
    SelectionService service{parts(ownPid)};

    SelectionFixture()
    {
        // The range is a start and a length: 4 and 3 in "fix teh text" cover "teh". Cases that
        // arrange nothing therefore read "teh" through accessibility.
        accessibility->field = std::make_shared<FakeTextField>("fix teh text", TextRange{4, 3});
    }

    // The frontmost application answers the copy shortcut by putting `items` on the clipboard.
    void copies(PasteboardSnapshot items)
    {
        // The items are captured by value, because the hook runs later, during read(), when the
        // parameter is gone. Contents and count move together, so the answer to the shortcut shows
        // as a change of the clipboard.
        keys->onPost = [this, items](QChar) {
            pasteboard->contents = items;
            ++pasteboard->count;
        };
    }
    void copiesText(const QString &text) { copies({{{{"text/plain", text.toUtf8()}}}}); }

    SelectionReadResult read(const TargetApp &app, CancellationToken cancel = {})
    {
        // Blocks until the read has finished. The fake sleeper adds up the time asked for, so a
        // wait of 3000 ms costs the test none of it.
        return runToCompletion(service.read(app, cancel));
    }
};

// A new fake field starts with the same id whatever its text, so the id of this throwaway one
// equals that of the fixture's field, also where a case replaces the field by another new one.
const FocusToken fieldToken{FakeTextField("", {}).id};
// A list of exactly one post: comparing with it also fails when the shortcut is pressed a second
// time.
const QList<FakeKeyPoster::Post> copyPressed{{u'c', 54}};
// The parentheses matter: this is 30 entries of 20, a poll every 20 ms up to 600 ms. Braces would
// make a list of the two numbers 30 and 20.
const QList<int> fullCopyWait = QList<int>(30, 20);

TEST(SelectionServiceTest, ReadsEveryWayTheSelectionCanBeObtained)
{
    // One row of the table. The expected posts and sleeps are compared as whole lists, so a row
    // fixes not just the result but also whether a key was pressed and how long the service waited
    // for the answer.
    struct Case {
        const char *label;
        std::function<void(SelectionFixture &)> arrange;
        TargetApp app;
        SelectionReadResult expected;
        QList<FakeKeyPoster::Post> posts;
        QList<int> sleeps;
    };
    const Case cases[] = {
        {"a native field's selection, without touching the clipboard", [](SelectionFixture &) {}, editor,
         SelectionReadResult::selection("teh", SelectionSource::accessibility, fieldToken), {}, {}},
        {"an empty selected text is not an empty selection: copied",
         [](SelectionFixture &f) {
             // A caret at offset 4 with nothing selected. In an ordinary window the service does
             // not take this as the answer but tries the copy, and the field still supplies the
             // token.
             f.accessibility->field->selection = {4, 0};
             f.copiesText("teh");
         },
         editor, SelectionReadResult::selection("teh", SelectionSource::clipboardFallback, fieldToken), copyPressed, {}},
        {"an empty selected text and nothing copied within 600 ms",
         [](SelectionFixture &f) { f.accessibility->field->selection = {4, 0}; }, editor, SelectionReadResult::empty(),
         copyPressed, fullCopyWait},
        {"an unreadable selected text: copied",
         [](SelectionFixture &f) {
             // The field exists but does not say what is selected. That is enough for a copy,
             // while its identity stays usable as the token.
             f.accessibility->field->selectionUnreadable = true;
             f.copiesText("teh");
         },
         editor, SelectionReadResult::selection("teh", SelectionSource::clipboardFallback, fieldToken), copyPressed, {}},
        {"no focused field: copied, without a token",
         [](SelectionFixture &f) {
             f.accessibility->field = nullptr;
             // The line break at the end is expected back unchanged: the copied text is not
             // trimmed.
             f.copiesText("teh text\n");
         },
         editor, SelectionReadResult::selection("teh text\n", SelectionSource::clipboardFallback, std::nullopt),
         copyPressed, {}},
        {"a browser whose field exposes its text is read without the copy",
         [](SelectionFixture &f) { f.accessibility->manual = true; }, editor,
         SelectionReadResult::selection("teh", SelectionSource::accessibility, fieldToken), {}, {}},
        {"a browser that still hides its text is copied",
         [](SelectionFixture &f) {
             f.accessibility->manual = true;
             // Only the zero length sets this row apart from the one before, where the same kind
             // of field shows its text and no key is pressed.
             f.accessibility->field->selection = {4, 0};
             f.copiesText("teh");
         },
         editor, SelectionReadResult::selection("teh", SelectionSource::clipboardFallback, fieldToken), copyPressed, {}},
        {"this application's own window is always copied, without a token",
         [](SelectionFixture &f) { f.copiesText("own"); }, own,
         SelectionReadResult::selection("own", SelectionSource::clipboardFallback, std::nullopt), copyPressed, {}},
        {"a copy that brings HTML beside the text keeps it with the selection",
         [](SelectionFixture &f) {
             f.accessibility->field = nullptr;
             // One clipboard item with two forms of the same content. The plain text becomes the
             // selection and the HTML bytes travel beside it untouched.
             f.copies({{{{"text/plain", "teh site"}, {"text/html", "<a href=\"/\">teh</a> site"}}}});
         },
         editor,
         SelectionReadResult::selection("teh site", SelectionSource::clipboardFallback, std::nullopt,
                                        QByteArray("<a href=\"/\">teh</a> site")),
         copyPressed, {}},
        {"HTML too large to edit is left out, the text kept",
         [](SelectionFixture &f) {
             f.accessibility->field = nullptr;
             // One byte over the limit, the smallest size that must be dropped. The expected
             // result carries no HTML, yet it is still a selection and not a failure.
             f.copies({{{{"text/plain", "teh"}, {"text/html", QByteArray(maxHtmlBytes + 1, 'a')}}}});
         },
         editor, SelectionReadResult::selection("teh", SelectionSource::clipboardFallback, std::nullopt), copyPressed, {}},
        {"HTML without a text is no selection",
         [](SelectionFixture &f) {
             f.accessibility->field = nullptr;
             f.copies({{{{"text/html", "<b>teh</b>"}}}});
         },
         editor, SelectionReadResult::empty(), copyPressed, {}},
        {"a copy that puts only an image on the clipboard",
         [](SelectionFixture &f) {
             f.accessibility->field = nullptr;
             f.copies({{{{"image/png", "png"}}}});
         },
         editor, SelectionReadResult::empty(), copyPressed, {}},
        {"a copy of an empty text",
         [](SelectionFixture &f) {
             f.accessibility->field = nullptr;
             // The clipboard did change, so no sleep is expected; the empty text then counts as
             // nothing selected.
             f.copiesText("");
         },
         editor, SelectionReadResult::empty(), copyPressed, {}},
        {"a copy that arrives after 600 ms is too late",
         [](SelectionFixture &f) {
             f.accessibility->field = nullptr;
             f.sleeper->onSleep = [&f](int now) {
                 // 620 is one step of 20 ms beyond the 600 ms that the 30 expected sleeps add up
                 // to.
                 if (now == 620)
                     f.pasteboard->contents = {{{{"text/plain", "late"}}}};
             };
         },
         editor, SelectionReadResult::empty(), copyPressed, fullCopyWait},
        {"a native Wayland window's field read through accessibility, as any other",
         [](SelectionFixture &f) { f.keyReach = KeyReach::nativeWayland; }, editor,
         SelectionReadResult::selection("teh", SelectionSource::accessibility, fieldToken), {}, {}},
        {"a native Wayland window no copy reaches: its selection from the primary selection",
         [](SelectionFixture &f) {
             // No shortcut is expected in the rows with this reach. What accessibility does not
             // tell has to come from the primary selection, and the result still names
             // clipboardFallback as its source.
             f.keyReach = KeyReach::nativeWayland;
             f.accessibility->field->selectionUnreadable = true;
             f.primary = "teh";
         },
         editor, SelectionReadResult::selection("teh", SelectionSource::clipboardFallback, fieldToken), {}, {}},
        {"a native Wayland window without accessibility: the primary selection, without a token",
         [](SelectionFixture &f) {
             f.keyReach = KeyReach::nativeWayland;
             f.accessibility->field = nullptr;
             f.primary = "teh text";
         },
         editor, SelectionReadResult::selection("teh text", SelectionSource::clipboardFallback, std::nullopt), {}, {}},
        {"a native Wayland window and no primary selection shared: unreadable",
         [](SelectionFixture &f) {
             f.keyReach = KeyReach::nativeWayland;
             // With neither a field nor a primary selection there is no evidence that nothing is
             // selected, so the result is unreadable rather than empty.
             f.accessibility->field = nullptr;
         },
         editor, SelectionReadResult::unreadable(UnreadableReason::windowGaveNothing), {}, {}},
        {"a native Wayland field with nothing selected is empty, whatever the primary selection holds",
         [](SelectionFixture &f) {
             f.keyReach = KeyReach::nativeWayland;
             f.accessibility->field->selection = {4, 0};
             // The field itself says that its selection is empty, and that outranks the primary
             // selection, which may have been left there by another window. The terminal rows
             // below decide the other way.
             f.primary = "older text from elsewhere";
         },
         editor, SelectionReadResult::empty(), {}, {}},
        {"a terminal: its selection from its primary selection, without a key",
         [](SelectionFixture &f) {
             f.keyReach = KeyReach::terminal;
             f.accessibility->field->selectionUnreadable = true;
             f.primary = "ls -la";
         },
         editor, SelectionReadResult::selection("ls -la", SelectionSource::clipboardFallback, fieldToken), {}, {}},
        {"a terminal whose element reads as empty while its own primary selection holds its line",
         [](SelectionFixture &f) {
             f.keyReach = KeyReach::terminal;
             f.accessibility->field->selection = {4, 0};
             // The same empty range as in the Wayland row above, but for a terminal the primary
             // selection wins over it.
             f.primary = "ls -la";
         },
         editor, SelectionReadResult::selection("ls -la", SelectionSource::clipboardFallback, fieldToken), {}, {}},
        {"a terminal whose element reports its selected line's break alone: its primary selection holds the line",
         [](SelectionFixture &f) {
             f.keyReach = KeyReach::terminal;
             // Offset 6 in "ls -la\nnext" is the line break, and length 1 covers nothing else.
             // Taken as it stands it would be a selection without words, so the service has to
             // look at the primary selection, which has the whole line.
             f.accessibility->field = std::make_shared<FakeTextField>("ls -la\nnext", TextRange{6, 1});
             f.primary = "ls -la\n";
         },
         editor, SelectionReadResult::selection("ls -la\n", SelectionSource::clipboardFallback, fieldToken), {}, {}},
        {"a terminal with nothing selected anywhere is empty",
         [](SelectionFixture &f) {
             f.keyReach = KeyReach::terminal;
             // Here the field answers, with an empty range, and the primary selection has nothing
             // to add: the result is empty. Without a field, as in the last terminal row, the same
             // silence is unreadable.
             f.accessibility->field->selection = {4, 0};
         },
         editor, SelectionReadResult::empty(), {}, {}},
        {"a terminal that shows its selection through accessibility",
         [](SelectionFixture &f) { f.keyReach = KeyReach::terminal; }, editor,
         SelectionReadResult::selection("teh", SelectionSource::accessibility, fieldToken), {}, {}},
        {"a terminal that gives nothing: unreadable, and no key",
         [](SelectionFixture &f) {
             f.keyReach = KeyReach::terminal;
             f.accessibility->field = nullptr;
         },
         editor, SelectionReadResult::unreadable(UnreadableReason::terminalGaveNothing), {}, {}},
        {"a slow copy while the target shows the selection in its primary selection is waited for",
         [](SelectionFixture &f) {
             f.accessibility->field = nullptr;
             f.primary = "teh";
             f.sleeper->onSleep = [&f](int now) {
                 // 75 sleeps of 20 ms make 1500 ms, well past the usual 600. The text in the
                 // primary selection is what keeps the service waiting, since it shows that there
                 // is something to copy.
                 if (now == 1500)
                     f.pasteboard->copiedBy(editor.pid, "teh");
             };
         },
         editor, SelectionReadResult::selection("teh", SelectionSource::clipboardFallback, std::nullopt), copyPressed,
         QList<int>(75, 20)},
        {"a copy shortcut the target leaves unanswered while its primary selection shows the words: read from there",
         [](SelectionFixture &f) {
             f.accessibility->field = nullptr;
             // Nothing ever answers the shortcut, so the longer wait runs out: 150 sleeps of 20
             // ms, 3000 ms. The words then come from the primary selection, and the result has a
             // kind of its own that tells this from a copy that worked.
             f.primary = "teh";
         },
         editor, SelectionReadResult::copyUnanswered("teh", std::nullopt), copyPressed, QList<int>(150, 20)},
        {"a copy that changes the clipboard whose owner does not hand its text over in time: it was only slow",
         [](SelectionFixture &f) {
             f.accessibility->field = nullptr;
             f.keys->onPost = [&f](QChar) {
                 ++f.pasteboard->count;
                 // Going silent inside the hook lets the service save the user's clipboard first
                 // and fail only on reading the copy. The row further down sets the same flag
                 // before the read, and there no key is pressed.
                 f.pasteboard->silent = true;
             };
         },
         editor, SelectionReadResult::unreadable(UnreadableReason::copyNotHandedOver), copyPressed, {}},
        {"a copied image with its HTML but no text: nothing was selected",
         [](SelectionFixture &f) {
             f.accessibility->field = nullptr;
             // HTML alone is not taken as a selection, even when it comes with an image. The
             // clipboard has changed, so the service does not wait for a text to follow either.
             f.copies({{{{"text/html", "<img src=\"cat.png\">"}, {"image/png", "png"}}}});
         },
         editor, SelectionReadResult::empty(), copyPressed, {}},
        {"a copied text larger than any read takes is too long, not late",
         [](SelectionFixture &f) {
             f.accessibility->field = nullptr;
             // One byte over the limit. The reason has to differ from the one for a copy that was
             // not handed over, although in both cases the clipboard changed and no text came
             // back.
             f.copies({{{{"text/plain", QByteArray(maxCopiedTextBytes + 1, 'a')}}}});
         },
         editor, SelectionReadResult::unreadable(UnreadableReason::copyTooLong), copyPressed, {}},
        {"the user's clipboard cannot be read: nothing is copied over it",
         [](SelectionFixture &f) {
             f.accessibility->field = nullptr;
             // The clipboard could not be restored if its contents were not read beforehand, so
             // the service stops before the shortcut.
             f.pasteboard->silent = true;
         },
         editor, SelectionReadResult::unreadable(UnreadableReason::clipboardUnreadable), {}, {}},
        {"the copy shortcut cannot be posted",
         [](SelectionFixture &f) {
             f.accessibility->field = nullptr;
             // The fake records a post even when it reports failure, which is why this row expects
             // copyPressed, and no sleeps: there is no answer to wait for.
             f.keys->succeeds = false;
         },
         editor, SelectionReadResult::unreadable(UnreadableReason::keysNotSent), copyPressed, {}},
    };
    for (const Case &c : cases) {
        // A new fixture for each row, so that hooks, recorded posts and the clock do not carry
        // over into the next one.
        SelectionFixture f;
        c.arrange(f);
        // Taken after arrange(), so that changes made while setting up are not counted against the
        // service.
        const int countBefore = f.pasteboard->count;
        EXPECT_EQ(f.read(c.app), c.expected) << c.label;
        EXPECT_EQ(f.keys->posts, c.posts) << c.label;
        EXPECT_EQ(f.sleeper->sleeps, c.sleeps) << c.label;
        // Whatever the other application did, the user's clipboard is back in full; when nothing
        // moved it, nothing was written to it either.
        EXPECT_EQ(f.pasteboard->contents, userClipboard) << c.label;
        // Equal contents alone would not show a write that put the same data back; the count
        // would. Rows with a post are left out, since there the copy and the restore may both move
        // it.
        if (c.posts.isEmpty()) {
            EXPECT_EQ(f.pasteboard->count, countBefore) << c.label;
        }
        // A row that presses no key although keys reach the window must not have looked at the
        // primary selection either. The Wayland and terminal rows are exempt, because they depend
        // on it.
        if (f.keyReach == KeyReach::reaches && c.posts.isEmpty()) {
            EXPECT_EQ(f.primaryReads, 0) << c.label << ": a selection read through accessibility needs no other";
        }
    }
}

TEST(SelectionServiceTest, TheTokenIsTheElementFocusedJustBeforeTheCopy)
{
    SelectionFixture f;
    f.accessibility->field->selection = {4, 0};
    // A copy, not a reference: the hook below overwrites the field's id during the read, and the
    // test needs the old value to compare with.
    const ElementIdentity before = f.accessibility->field->id;
    // Focus moves and the copy arrives in the same step. A token taken after the shortcut would
    // name "/other", so the comparison shows that the service looked at the focus before posting.
    f.keys->onPost = [&f](QChar) {
        f.accessibility->field->id = {":1.9", "/other"};
        f.pasteboard->contents = {{{{"text/plain", "teh"}}}};
        ++f.pasteboard->count;
    };
    EXPECT_EQ(f.read(editor).focus(), FocusToken{before});
}

// A word processor rebuilds the paragraph it is typed into and may not say so: the element it
// reported focused then answers nothing. Holding to it made every later paste say the focus moved.
TEST(SelectionServiceTest, AnElementThatAnswersNothingIsNoTokenAndTheFieldShowingTheCopyIs)
{
    const ElementIdentity rebuilt{":1.9", "/org/a11y/atspi/accessible/570"};
    struct Case {
        const char *label;
        // Its length also sets the selected range of the new field: "teh" gives the text "teh
        // text" with the range {0, 3}, and an empty string gives {0, 0}.
        QString shownAfter; // what the element focused after the copy shows selected
        std::optional<FocusToken> expected;
    };
    // The copied text is "teh" in each row. The element focused afterwards earns the token when it
    // shows the same words, and a no-break space at their end does not count as a difference.
    const Case cases[] = {
        {"after the copy the focus is on the element that shows the copied words", "teh", FocusToken{rebuilt}},
        {"the copied words differ in their spacing only", "teh\u00a0", FocusToken{rebuilt}},
        {"the element focused after the copy shows other words", "fix", std::nullopt},
        {"the element focused after the copy shows nothing selected", "", std::nullopt},
    };
    for (const Case &c : cases) {
        SelectionFixture f;
        FakeTextField &field = *f.accessibility->field;
        field.selectionUnreadable = true;
        // This is what makes the element useless as a token. With just an unreadable selection, as
        // in the first table, the field's own id is still reported.
        field.valueReadsLeft = 0;
        f.keys->onPost = [&f, &c, rebuilt](QChar) {
            *f.accessibility->field = FakeTextField(c.shownAfter + " text", {0, c.shownAfter.size()});
            // Set after the assignment above it, which replaces the whole field, its id and its
            // refusals to answer included.
            f.accessibility->field->id = rebuilt;
            f.pasteboard->contents = {{{{"text/plain", "teh"}}}};
            ++f.pasteboard->count;
        };
        // Read once and kept, because a second read would start from the field that the hook has
        // already replaced.
        const SelectionReadResult read = f.read(editor);
        EXPECT_EQ(read, SelectionReadResult::selection("teh", SelectionSource::clipboardFallback, c.expected)) << c.label;
    }
}

// The undo finds the corrected text where the selection stood: the service says where that is, also
// after the text itself came by a copy.
TEST(SelectionServiceTest, TheServiceSaysWhereTheSelectionStandsInItsField)
{
    const struct {
        const char *label;
        std::function<void(SelectionFixture &)> arrange;
        // The range as the field counts it, or nullopt when no field says where its selection is.
        std::optional<TextRange> range;
    } cases[] = {
        {"read through accessibility", [](SelectionFixture &) {}, TextRange{4, 3}},
        {"copied, as the field reads an image as an object character",
         [](SelectionFixture &f) {
             // The object character is one character at offset 4, so the range is {4, 1}. The
             // copied "[image]" is seven characters long: a range worked out from the copied text
             // would be wrong in the field.
             f.accessibility->field->text = QStringLiteral("fix \uFFFC text");
             f.accessibility->field->selection = {4, 1};
             f.copiesText("[image]");
         },
         TextRange{4, 1}},
        {"a field that does not say where its selection is",
         [](SelectionFixture &f) {
             f.accessibility->field->selectionUnreadable = true;
             f.copiesText("teh");
         },
         std::nullopt},
        {"no focused field",
         [](SelectionFixture &f) {
             f.accessibility->field = nullptr;
             f.copiesText("teh");
         },
         std::nullopt},
    };
    for (const auto &c : cases) {
        SelectionFixture f;
        c.arrange(f);
        const SelectionReadResult read = f.read(editor);
        // Stops the whole test, unlike the EXPECT lines: without a selection the range compared
        // next would mean nothing.
        ASSERT_EQ(read.kind(), SelectionReadResult::Kind::selection) << c.label;
        EXPECT_EQ(f.service.selectedRange(editor), c.range) << c.label;
    }
}

// Two halves around the moment of the shortcut: cancelled before it, the read leaves keys and
// clipboard alone; cancelled after it, the read goes on, because the user's clipboard is still to
// be put back.
TEST(SelectionServiceTest, CancellationIsLookedAtOnlyBeforeTheCopy)
{
    {
        SelectionFixture f;
        f.accessibility->field = nullptr;
        CancellationSource cancelled;
        cancelled.cancel();
        EXPECT_EQ(f.read(editor, cancelled.token()), SelectionReadResult::unreadable(UnreadableReason::cancelled));
        EXPECT_TRUE(f.keys->posts.isEmpty());
        // The fake's count starts at 0, so this also says that nothing was written to the
        // clipboard, not even the same contents.
        EXPECT_EQ(f.pasteboard->count, 0);
    }
    {
        // Cancelled once the shortcut was pressed: the wait and the restore still run to the end.
        SelectionFixture f;
        f.accessibility->field = nullptr;
        CancellationSource source;
        // The token is cancelled from inside the post, the earliest point after the check. The
        // copy then comes at 100 ms, five polls of 20 ms later, so a read that gave up on
        // cancellation would miss it.
        f.keys->onPost = [&](QChar) {
            source.cancel();
            f.sleeper->onSleep = [&f](int now) {
                if (now == 100) {
                    f.pasteboard->contents = {{{{"text/plain", "teh"}}}};
                    ++f.pasteboard->count;
                }
            };
        };
        EXPECT_EQ(f.read(editor, source.token()),
                  SelectionReadResult::selection("teh", SelectionSource::clipboardFallback, std::nullopt));
        EXPECT_EQ(f.pasteboard->contents, userClipboard);
    }
}

TEST(SelectionServiceTest, AFailedPostThatStillMovedTheClipboardPutsItBack)
{
    SelectionFixture f;
    f.accessibility->field = nullptr;
    // The hook fills the clipboard even though the post then reports failure, so the service
    // cannot conclude from the failure that there is nothing to restore.
    f.copiesText("a clipboard manager's entry");
    f.keys->succeeds = false;
    EXPECT_EQ(f.read(editor), SelectionReadResult::unreadable(UnreadableReason::keysNotSent));
    EXPECT_EQ(f.pasteboard->contents, userClipboard);
}

// A target that answers the copy after the wait takes the clipboard when nobody borrows it any
// more: its late copy is taken back off, and only its own.
TEST(SelectionServiceTest, ACopyThatCameTooLateIsTakenBackOffTheUsersClipboard)
{
    const PasteboardSnapshot theirs{{{{"text/plain", "teh"}}}};
    const struct {
        const char *label;
        qint32 copier;
        // Chosen against the waits: 2000 lies after the 600 ms wait, 4000 after the 3000 ms one
        // used when the primary selection shows words, and 6000 is late enough to count as the
        // user's own copy.
        int atMs;
        std::optional<QString> primary;
        PasteboardSnapshot after;
        SelectionReadResult read;
        // True just where the read had come back empty. With a text already taken from the primary
        // selection, the late copy is removed without a notice.
        bool toldLate;
    } cases[] = {
        {"the target's late copy", editor.pid, 2000, std::nullopt, userClipboard, SelectionReadResult::empty(), true},
        {"another application's copy meanwhile is left alone", 300, 2000, std::nullopt, theirs,
         SelectionReadResult::empty(), false},
        {"the target's copy long after the shortcut is the user's own", editor.pid, 6000, std::nullopt, theirs,
         SelectionReadResult::empty(), false},
        {"the target's late copy of the words it shows selected, read from there already", editor.pid, 4000,
         QStringLiteral("teh"), userClipboard, SelectionReadResult::copyUnanswered("teh", std::nullopt), false},
        {"a late copy of other words than the target shows selected is left alone", editor.pid, 4000,
         QStringLiteral("other words"), theirs, SelectionReadResult::copyUnanswered("other words", std::nullopt), false},
    };
    for (const auto &c : cases) {
        SelectionFixture f;
        f.accessibility->field = nullptr;
        f.primary = c.primary;
        bool toldLate = false;
        f.service.whenCopyAnsweredLate([&toldLate] { toldLate = true; });
        // The hook runs at each sleep and the time stays past atMs, so without this flag the copy
        // would be made again at every later poll.
        bool copied = false;
        f.sleeper->onSleep = [&](int now) {
            if (now >= c.atMs && !copied) {
                copied = true;
                f.pasteboard->copiedBy(c.copier, "teh");
            }
        };
        EXPECT_EQ(f.read(editor), c.read) << c.label;
        QCoreApplication::processEvents(); // the watch, on a clock that does not wait
        // If the watch ended before atMs was reached, the hook did not fire. The copy is made by
        // hand then, as in the 6000 ms row, and has to stay on the clipboard.
        if (!copied) // after the watch ended
            f.pasteboard->copiedBy(c.copier, "teh");
        QCoreApplication::processEvents();
        EXPECT_EQ(f.pasteboard->contents, c.after) << c.label;
        EXPECT_EQ(toldLate, c.toldLate) << c.label;
    }
}

// Some applications take the clipboard more than once for one copy shortcut, the later times after
// the user's clipboard went back: each of those copies within the bound is taken back off, and the
// user's own copy (other words, another application, or long after) stays.
TEST(SelectionServiceTest, EveryLaterCopyOfTheTargetIsTakenBackOffTheUsersClipboard)
{
    const PasteboardSnapshot theirs{{{{"text/plain", "teh"}}}};
    const PasteboardSnapshot otherWords{{{{"text/plain", "other words"}}}};
    // One thing that happens to the clipboard at a time on the fake clock. A row lists its changes
    // in ascending time, because they are applied strictly in order.
    struct Change {
        int atMs;
        std::function<void(SelectionFixture &)> make;
    };
    const auto targetCopies = [](const QString &text) {
        // The text is captured by value, since the returned function lives on in the table after
        // this call has ended.
        return [text](SelectionFixture &f) { f.pasteboard->copiedBy(editor.pid, text); };
    };
    const struct {
        const char *label;
        // The "while this program pastes" row writes at 200 and has the target copy at 300.
        // Putting the user's clipboard back there would change it under the paste, so the copy
        // stays. Another application's copy at 300 likewise ends the claim to restore at 600.
        std::vector<Change> changes;
        PasteboardSnapshot after;
    } cases[] = {
        {"a second copy of the same words", {{300, targetCopies("teh")}}, userClipboard},
        {"a second and a third copy", {{300, targetCopies("teh")}, {1500, targetCopies("teh")}}, userClipboard},
        {"a copy while this program pastes: never the user's clipboard back under the paste",
         {{200, [](SelectionFixture &f) { f.pasteboard->writeTransient("the"); }}, {300, targetCopies("teh")}}, theirs},
        {"the target copies other words: the user's own copy", {{300, targetCopies("other words")}}, otherWords},
        {"another application copies, then the target: the clipboard is theirs",
         {{300, [](SelectionFixture &f) { f.pasteboard->copiedBy(300, "other words"); }}, {600, targetCopies("teh")}},
         theirs},
        {"the target copies long after the shortcut", {{6000, targetCopies("teh")}}, theirs},
    };
    for (const auto &c : cases) {
        SelectionFixture f;
        f.accessibility->field = nullptr;
        // The first copy answers the shortcut at once, so the read succeeds and the clipboard is
        // restored before the first change in the table, at 200 ms at the earliest.
        f.keys->onPost = [&f](QChar) { f.pasteboard->copiedBy(editor.pid, "teh"); };
        bool toldLate = false;
        f.service.whenCopyAnsweredLate([&toldLate] { toldLate = true; });
        size_t next = 0;
        f.sleeper->onSleep = [&](int now) {
            // A loop rather than a single check, so that changes which fall due within the same
            // sleep are made together and none is skipped.
            while (next < c.changes.size() && now >= c.changes[next].atMs)
                c.changes[next++].make(f);
        };
        EXPECT_EQ(f.read(editor), SelectionReadResult::selection("teh", SelectionSource::clipboardFallback, std::nullopt))
            << c.label;
        EXPECT_EQ(f.pasteboard->contents, userClipboard) << c.label << ": back after the read";
        QCoreApplication::processEvents(); // the watch, on a clock that does not wait
        // Changes that the clock did not reach before the watch ended, such as the one at 6000,
        // are made now, when nothing should take them back off.
        while (next < c.changes.size()) // after the watch ended
            c.changes[next++].make(f);
        QCoreApplication::processEvents();
        EXPECT_EQ(f.pasteboard->contents, c.after) << c.label;
        EXPECT_FALSE(toldLate) << c.label << ": the copy was read in time";
    }
}

// The program ends while the user's clipboard is borrowed for the copy: it is back at once, before
// the loop lets the road finish, and the road ends within a poll instead of waiting out its bound.
TEST(SelectionServiceTest, TheProgramsEndPutsTheUsersClipboardBackDuringTheCopy)
{
    const struct {
        const char *label;
        int endsAtMs;
        std::optional<int> copiedAtMs; // the target's copy, by then
        std::optional<QString> primary;
        SelectionReadResult read;
        // Equal to endsAtMs in the rows: once the program has ended, the service may not begin
        // another sleep that moves the clock.
        int mostSleptMs;
    } cases[] = {
        {"in the copy wait, nothing copied yet", 200, std::nullopt, std::nullopt,
         SelectionReadResult::unreadable(UnreadableReason::cancelled), 200},
        {"in the longer wait for a target that shows its selection", 1000, std::nullopt, QStringLiteral("teh"),
         SelectionReadResult::unreadable(UnreadableReason::cancelled), 1000},
        {"just as the target's copy came: what is read then is the user's, not the copy", 200, 200, std::nullopt,
         SelectionReadResult::unreadable(UnreadableReason::cancelled), 200},
        {"in the watch for a late copy, the copy come already", 1500, 1500, std::nullopt, SelectionReadResult::empty(),
         1500},
    };
    for (const auto &c : cases) {
        SelectionFixture f;
        f.accessibility->field = nullptr;
        f.primary = c.primary;
        std::optional<PasteboardSnapshot> atTheEnd;
        // The copy is made before the end within the same call, so with both at 200 the target's
        // text is on the clipboard when endProgram() runs, and the restore has something to undo.
        f.sleeper->onSleep = [&](int now) {
            if (c.copiedAtMs && now == *c.copiedAtMs)
                f.pasteboard->copiedBy(editor.pid, "teh");
            if (now == c.endsAtMs) {
                f.loans->endProgram();
                // Taken inside the hook, before the waiting read can go on. It therefore shows
                // what endProgram() did by itself, not what the read tidied up later.
                atTheEnd = f.pasteboard->contents;
            }
        };
        EXPECT_EQ(f.read(editor), c.read) << c.label;
        // In the last row the read has returned by 600 ms and the end comes at 1500, so the hook
        // fires during these turns.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents(); // the late-copy watch, on a clock that does not wait
        EXPECT_EQ(atTheEnd, std::optional(userClipboard)) << c.label << ": put back as the program ended";
        EXPECT_EQ(f.pasteboard->contents, userClipboard) << c.label;
        EXPECT_LE(f.sleeper->now, c.mostSleptMs) << c.label;
        EXPECT_EQ(f.loans->heldCount(), 0) << c.label << ": the road let its loan go";
    }
}

// A read that starts once the program is ending sends no copy: the clipboard it would borrow could
// no longer be put back.
TEST(SelectionServiceTest, NoCopyIsSentOnceTheProgramIsEnding)
{
    SelectionFixture f;
    f.accessibility->field = nullptr;
    // The target would answer with "teh" if the shortcut were sent, so a read that ignored the
    // ending would return a selection and fail the test.
    f.copiesText("teh");
    f.loans->endProgram();
    EXPECT_EQ(f.read(editor), SelectionReadResult::unreadable(UnreadableReason::cancelled));
    EXPECT_TRUE(f.keys->posts.isEmpty());
    EXPECT_EQ(f.pasteboard->contents, userClipboard);
}

TEST(SelectionServiceTest, FrontmostAppComesFromTheProvider)
{
    SelectionFixture f;
    EXPECT_EQ(f.service.frontmostApp(), std::nullopt);
    f.frontmost->app = editor;
    EXPECT_EQ(f.service.frontmostApp(), editor);
}

} // namespace
} // namespace ww::test
