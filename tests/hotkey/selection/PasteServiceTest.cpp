#include "app/hotkey/selection/PasteService.h"
#include "core/async/RunToCompletion.h"
#include "tests/support/fakes/FakeSelectionCollaborators.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

namespace ww::test {
namespace {

constexpr qint32 ownPid = 100;
const TargetApp editor{"org.example.Editor", 200};
const TargetApp other{"org.example.Other", 300};
const TargetApp own{"org.wordwarden.Wordwarden", ownPid};

// The frontmost application is read once by each of the three stages: before the in-place write
// (read 0), before the paste's checks (read 1) and just before the paste (read 2). The target asks
// for the pasted text and, as a field does, types it over its selection.
struct PasteFixture : FakeSelectionCollaborators {
    PasteService service{parts(ownPid)};

    TargetApp app = editor;
    QString original = "teh";
    SelectionSource source = SelectionSource::accessibility;
    std::optional<FocusToken> focus = FocusToken{FakeTextField("", {}).id};
    std::shared_ptr<const PasteboardSnapshot> snapshot;
    CancellationSource cancel;
    QString pasted; // what reached the application through the paste shortcut
    QString taken; // what the target's windows took off the clipboard
    int takesAfterMs = 0; // how long after the shortcut the target asks for the text; -1: never
    qint32 asker = editor.pid; // whose window asks
    bool fieldShowsPaste = true; // false: the field shows none of what was taken (a terminal typing ^V)
    std::function<void(PasteFixture &)> shows; // what the target makes of the taken text, when not the usual
    std::optional<int> postedAt;

    PasteFixture()
    {
        frontmost->app = editor;
        accessibility->focusedPid = editor.pid;
        accessibility->field = std::make_shared<FakeTextField>("fix teh text", TextRange{4, 3});
        keys->onPost = [this](QChar) { recordPaste(); };
        pasteboard->onRequestsRead = [this] { takeWhenDue(); };
    }

    void recordPaste()
    {
        pasted = pasteboard->readString().value_or("<no text>");
        if (keys->succeeds)
            postedAt = sleeper->now;
    }

    void takeWhenDue()
    {
        if (!postedAt || takesAfterMs < 0 || sleeper->now - *postedAt < takesAfterMs || !taken.isNull())
            return;
        ++pasteboard->requests[asker];
        if (asker != app.pid)
            return;
        taken = pasteboard->readString().value_or("<no text>");
        if (shows)
            return shows(*this);
        if (FakeTextField *field = accessibility->field.get(); field && fieldShowsPaste) {
            field->text.replace(field->selection.location, field->selection.length, taken);
            field->selection = {field->selection.location + taken.size(), 0};
        }
    }

    // Just before frontmost read `read`, the focus goes to the window around the field, as an
    // application getting the keyboard back tells it, and comes back to the field on the next wait,
    // when the user does `meanwhile` too.
    void focusRestsOnWindow(int read, std::function<void()> meanwhile = {})
    {
        frontmost->onRead = [this, read, meanwhile](int now) {
            if (now != read)
                return;
            sleeper->onSleep = [this, field = accessibility->field, meanwhile](int) {
                accessibility->field = field;
                if (meanwhile)
                    meanwhile();
            };
            accessibility->field = std::make_shared<FakeTextField>("", TextRange{});
            accessibility->field->id = {":1.7", "/org/a11y/atspi/accessible/3"};
        };
    }
    // The focus moves to a new paragraph that shows `text`.
    void focusesNewParagraph(const QString &text)
    {
        auto next = std::make_shared<FakeTextField>(text, TextRange{0, 0});
        next->id = {":1.7", "/org/a11y/atspi/accessible/8"};
        accessibility->field = next;
    }
    // The paste splits the field's paragraph: it then shows `first` (nothing: as it was), and the
    // focus moves to a new paragraph that shows `next`.
    void splitsParagraph(const std::optional<QString> &first, const QString &next)
    {
        shows = [first, next](PasteFixture &f) {
            if (first)
                f.accessibility->field->text = *first;
            f.focusesNewParagraph(next);
        };
    }
    // The selection runs from "fix teh" into "txet here"; the field is the last paragraph, whose
    // selected text alone reads as nothing (as a word processor's does).
    void selectsIntoNextParagraph()
    {
        original = "teh\ntxet";
        accessibility->field->text = "txet here";
        accessibility->field->selection = {0, 4};
        accessibility->field->selectedTextUnreadable = true;
        focus->selection = TextRange{0, 4};
    }
    // The field is a page's two paragraphs, each an object whose words are not told before the paste
    // and read as `after` once it is taken.
    void showsParagraphs(const QStringList &after)
    {
        original = "Teh first.\n\nTeh second.";
        source = SelectionSource::clipboardFallback;
        accessibility->field->text = QString(2, QChar(0xFFFC));
        accessibility->field->selection = {0, 2};
        focus->selection = TextRange{0, 2};
        shows = [after](PasteFixture &f) {
            f.accessibility->field->objects = {{0, std::make_shared<FakeTextField>(after[0], TextRange{0, 0})},
                                               {1, std::make_shared<FakeTextField>(after[1], TextRange{0, 0})}};
        };
    }

    int slept() const { return std::accumulate(sleeper->sleeps.begin(), sleeper->sleeps.end(), 0); }

    std::string replace(const QString &newText) { return replace(Replacement(newText)); }
    // The outcome's name, or the error's.
    std::string replace(const Replacement &newText)
    {
        try {
            const ReplaceOutcome outcome = runToCompletion(
                service.replaceSelection(app, original, source, focus, newText, snapshot, cancel.token()));
            return std::string(outcome == ReplaceOutcome::applied       ? "applied"
                               : outcome == ReplaceOutcome::unchanged   ? "unchanged"
                               : outcome == ReplaceOutcome::notWritten  ? "notWritten"
                               : outcome == ReplaceOutcome::notRestored ? "notRestored"
                                                                        : "unverified");
        } catch (const PasteError &error) {
            switch (error.kind()) {
            case PasteError::Kind::focusChanged:
                return "focusChanged";
            case PasteError::Kind::eventPostFailed:
                return "eventPostFailed";
            case PasteError::Kind::clipboardUnreadable:
                return "clipboardUnreadable";
            case PasteError::Kind::notTaken:
                return "notTaken";
            }
            return "?";
        } catch (const OperationCancelled &) {
            return "cancelled";
        }
    }
};

enum class Path { none, inPlace, pasted };

const QString untouched = "fix teh text";
const QString corrected = "fix the text";
const QString correction = "the";

TEST(PasteServiceTest, WritesBackInPlaceOrByPasteAndNeverIntoAnotherPlace)
{
    struct Case {
        const char *label;
        std::function<void(PasteFixture &)> arrange;
        const char *outcome;
        Path path;
        QString fieldText; // the field's text afterwards
    };
    const Case cases[] = {
        {"a native field takes the text in place", [](PasteFixture &) {}, "applied", Path::inPlace, corrected},
        {"the selection already equals the text", [](PasteFixture &f) {
             f.original = "the";
             f.accessibility->field->text = corrected;
         },
         "unchanged", Path::none, corrected},
        {"set in place without confirmation", [](PasteFixture &f) { f.accessibility->inPlace = AXReplaceResult::unverified; },
         "unverified", Path::none, untouched},
        {"a write in place that could not be taken back is never pasted over",
         [](PasteFixture &f) { f.accessibility->inPlace = AXReplaceResult::notRestored; }, "notRestored", Path::none,
         untouched},
        {"the field says the selection changed", [](PasteFixture &f) { f.accessibility->inPlace = AXReplaceResult::selectionChanged; },
         "focusChanged", Path::none, untouched},
        {"a field in a web page is pasted into", [](PasteFixture &f) { f.accessibility->field->web = WebContentState::web; },
         "applied", Path::pasted, corrected},
        {"a listed browser is pasted into without an attempt in place", [](PasteFixture &f) { f.accessibility->manual = true; },
         "applied", Path::pasted, corrected},
        {"a native Wayland window's field takes the text in place", [](PasteFixture &f) { f.keyReach = KeyReach::nativeWayland; },
         "applied", Path::inPlace, corrected},
        {"a native Wayland window's field that refuses it in place: no paste reaches it, nothing is written",
         [](PasteFixture &f) {
             f.keyReach = KeyReach::nativeWayland;
             f.accessibility->inPlace = AXReplaceResult::unsupported;
         },
         "notWritten", Path::none, untouched},
        {"a listed browser in a native Wayland window: neither in place nor by a paste",
         [](PasteFixture &f) {
             f.keyReach = KeyReach::nativeWayland;
             f.accessibility->manual = true;
         },
         "notWritten", Path::none, untouched},
        {"a native Wayland window is still checked to be the one in front",
         [](PasteFixture &f) {
             f.keyReach = KeyReach::nativeWayland;
             f.frontmost->app = other;
         },
         "focusChanged", Path::none, untouched},
        {"another application is frontmost", [](PasteFixture &f) { f.frontmost->app = other; }, "focusChanged", Path::none, untouched},
        {"no application is frontmost", [](PasteFixture &f) { f.frontmost->app = std::nullopt; }, "focusChanged", Path::none,
         untouched},
        {"another element has the focus", [](PasteFixture &f) { f.accessibility->field->id = {":1.9", "/other"}; },
         "focusChanged", Path::none, untouched},
        {"no focused field to compare the token with", [](PasteFixture &f) {
             f.accessibility->field = nullptr;
         },
         "applied", Path::pasted, untouched},
        {"the user switches away before the paste's checks",
         [](PasteFixture &f) {
             f.accessibility->manual = true;
             f.frontmost->onRead = [&f](int read) {
                 if (read == 1)
                     f.frontmost->app = other;
             };
         },
         "focusChanged", Path::none, untouched},
        {"the user switches away before the paste",
         [](PasteFixture &f) {
             f.accessibility->manual = true;
             f.frontmost->onRead = [&f](int read) {
                 if (read == 2)
                     f.frontmost->app = other;
             };
         },
         "focusChanged", Path::none, untouched},
        {"the focus moves to another element before the paste's checks",
         [](PasteFixture &f) {
             f.accessibility->manual = true;
             f.frontmost->onRead = [&f](int read) {
                 if (read == 1)
                     f.accessibility->field->id = {":1.9", "/other"};
             };
         },
         "focusChanged", Path::none, untouched},
        {"the focus rests a moment on the window around the field before the write in place",
         [](PasteFixture &f) { f.focusRestsOnWindow(0); }, "applied", Path::inPlace, corrected},
        {"the focus rests a moment on the window around a web page's field before the paste's checks",
         [](PasteFixture &f) {
             f.accessibility->field->web = WebContentState::web;
             f.focusRestsOnWindow(1);
         },
         "applied", Path::pasted, corrected},
        {"another application comes in front while the focus rests on the window",
         [](PasteFixture &f) { f.focusRestsOnWindow(0, [&f] { f.frontmost->app = other; }); },
         "focusChanged", Path::none, untouched},
        {"accessibility names another application focused",
         [](PasteFixture &f) {
             f.accessibility->manual = true;
             f.accessibility->focusedPid = other.pid;
         },
         "focusChanged", Path::none, untouched},
        {"an unknown accessibility focus does not count", [](PasteFixture &f) {
             f.accessibility->manual = true;
             f.accessibility->focusedPid = std::nullopt;
         },
         "applied", Path::pasted, corrected},
        {"the user changed the selection",
         [](PasteFixture &f) {
             f.accessibility->manual = true;
             f.accessibility->field->selection = {0, 3};
         },
         "focusChanged", Path::none, untouched},
        {"a copied selection that now reads empty was left: the user clicked elsewhere",
         [](PasteFixture &f) {
             f.accessibility->manual = true;
             f.source = SelectionSource::clipboardFallback;
             f.focus->selection = TextRange{4, 3};
             f.accessibility->field->selection = {4, 0};
         },
         "focusChanged", Path::none, untouched},
        {"an empty selection without a token is a change too",
         [](PasteFixture &f) {
             f.accessibility->manual = true;
             f.source = SelectionSource::clipboardFallback;
             f.focus = std::nullopt;
             f.accessibility->field->selection = {9, 0};
         },
         "focusChanged", Path::none, untouched},
        {"a field that hid the selection when it was read is not judged by its empty selection",
         [](PasteFixture &f) {
             f.accessibility->manual = true;
             f.source = SelectionSource::clipboardFallback;
             f.focus->selection = TextRange{4, 0};
             f.accessibility->field->selection = {4, 0};
             f.shows = [](PasteFixture &f) { f.accessibility->field->text.replace(4, 3, f.taken); };
         },
         "applied", Path::pasted, corrected},
        {"the same words selected in another place",
         [](PasteFixture &f) {
             f.accessibility->manual = true;
             f.accessibility->field->text = "teh teh";
             f.focus->selection = TextRange{0, 3};
             f.accessibility->field->selection = {4, 3};
         },
         "focusChanged", Path::none, "teh teh"},
        {"a copied selection is compared loosely",
         [](PasteFixture &f) {
             f.accessibility->manual = true;
             f.source = SelectionSource::clipboardFallback;
             f.original = "teh\n";
         },
         "applied", Path::pasted, corrected},
        {"a read selection is compared exactly",
         [](PasteFixture &f) {
             f.accessibility->manual = true;
             f.original = "teh\n";
         },
         "focusChanged", Path::none, untouched},
        {"this application's own window: only the frontmost checks and the paste",
         [](PasteFixture &f) {
             f.app = own;
             f.frontmost->app = own;
             f.accessibility->field->id = {":1.9", "/other"};
             f.accessibility->focusedPid = other.pid;
         },
         "applied", Path::pasted, untouched},
        {"the paste's key events cannot be made", [](PasteFixture &f) {
             f.accessibility->manual = true;
             f.keys->succeeds = false;
         },
         "eventPostFailed", Path::pasted, untouched},
        {"the poster gave up because another window took the focus",
         [](PasteFixture &f) {
             f.accessibility->manual = true;
             f.keys->succeeds = false;
             f.keys->onPost = [&f](QChar) {
                 f.recordPaste();
                 f.frontmost->app = other;
             };
         },
         "focusChanged", Path::pasted, untouched},
        {"the user's clipboard cannot be read: it is not borrowed for a paste",
         [](PasteFixture &f) {
             f.accessibility->manual = true;
             f.pasteboard->silent = true;
         },
         "clipboardUnreadable", Path::none, untouched},
        {"an unreadable clipboard does not stop a write in place", [](PasteFixture &f) { f.pasteboard->silent = true; },
         "applied", Path::inPlace, corrected},
        {"cancelled before anything", [](PasteFixture &f) { f.cancel.cancel(); }, "cancelled", Path::none, untouched},
        {"cancelled before the paste's checks",
         [](PasteFixture &f) {
             f.accessibility->manual = true;
             f.frontmost->onRead = [&f](int read) {
                 if (read == 0)
                     f.cancel.cancel();
             };
         },
         "cancelled", Path::none, untouched},
        {"cancelled just before the paste",
         [](PasteFixture &f) {
             f.accessibility->manual = true;
             f.frontmost->onRead = [&f](int read) {
                 if (read == 1)
                     f.cancel.cancel();
             };
         },
         "cancelled", Path::none, untouched},
        {"cancelled while the application reads the clipboard: the paste runs to its end",
         [](PasteFixture &f) {
             f.accessibility->manual = true;
             f.sleeper->onSleep = [&f](int) { f.cancel.cancel(); };
         },
         "applied", Path::pasted, corrected},
    };
    for (const Case &c : cases) {
        PasteFixture f;
        c.arrange(f);
        EXPECT_EQ(f.replace(correction), c.outcome) << c.label;
        EXPECT_EQ(f.accessibility->field ? f.accessibility->field->text : untouched, c.fieldText) << c.label;
        // The user's clipboard is back in full on every path; it was not even borrowed unless pasted.
        EXPECT_EQ(f.pasteboard->contents, userClipboard) << c.label;
        if (c.path == Path::pasted) {
            EXPECT_EQ(f.keys->posts, (QList<FakeKeyPoster::Post>{{u'v', 55}})) << c.label;
            EXPECT_EQ(f.pasted, correction) << c.label;
            EXPECT_EQ(f.pasteboard->count, 2) << c.label; // the transient text, then the restore
            if (f.keys->succeeds)
                EXPECT_GE(f.slept(), 450) << c.label;
            else
                EXPECT_EQ(f.slept(), 0) << c.label;
        } else {
            EXPECT_TRUE(f.keys->posts.isEmpty()) << c.label;
            EXPECT_EQ(f.pasteboard->count, 0) << c.label;
        }
    }
}

// The user's clipboard goes back only once the target's own windows took the correction, and
// `applied` needs that evidence and, where the field can be read, the correction in it.
TEST(PasteServiceTest, TheClipboardIsPutBackOnlyAfterTheTargetTookThePaste)
{
    struct Case {
        const char *label;
        std::function<void(PasteFixture &)> arrange;
        const char *outcome;
        QString fieldText;
        int leastSlept;
        int mostSlept;
    };
    const Case cases[] = {
        {"taken at once: the least wait", [](PasteFixture &) {}, "applied", corrected, 450, 480},
        {"taken late, well past the least wait", [](PasteFixture &f) { f.takesAfterMs = 2500; }, "applied", corrected,
         2500 + 150, 2500 + 200},
        {"taken only while the correction is held past the take wait: the correction, never the user's clipboard",
         [](PasteFixture &f) { f.takesAfterMs = 9000; }, "applied", corrected, 9000 + 150, 9000 + 200},
        {"never asked for: nothing replaced, the hold bounded", [](PasteFixture &f) { f.takesAfterMs = -1; }, "notTaken",
         untouched, 15000, 15000},
        {"only a clipboard manager asked", [](PasteFixture &f) { f.asker = other.pid; }, "notTaken", untouched, 15000, 15000},
        {"never asked for, and the field does not answer once pasted into: held to the bound",
         [](PasteFixture &f) {
             f.takesAfterMs = -1;
             f.keys->onPost = [&f](QChar) {
                 f.recordPaste();
                 f.accessibility->field->selectionUnreadable = true;
             };
         },
         "notTaken", untouched, 15000, 15000},
        {"while held, the field shows another selection: the target answers and took nothing",
         [](PasteFixture &f) {
             f.takesAfterMs = -1;
             f.sleeper->onSleep = [&f](int now) {
                 if (now == 6000)
                     f.accessibility->field->selection = {0, 0};
             };
         },
         "notTaken", untouched, 6000, 6500},
        {"while held, another element has the focus",
         [](PasteFixture &f) {
             f.takesAfterMs = -1;
             f.sleeper->onSleep = [&f](int now) {
                 if (now == 6000) {
                     f.accessibility->field = std::make_shared<FakeTextField>(untouched, TextRange{4, 3});
                     f.accessibility->field->id = {":1.9", "/other"};
                 }
             };
         },
         "notTaken", untouched, 6000, 6500},
        {"taken, but the field does not show it", [](PasteFixture &f) { f.fieldShowsPaste = false; }, "notWritten",
         untouched, 450 + 1000, 480 + 1000},
        {"a field that cannot be read is not confirmed", [](PasteFixture &f) { f.accessibility->field->valueReadsLeft = 0; },
         "unverified", corrected, 450, 480},
    };
    for (const Case &c : cases) {
        PasteFixture f;
        f.accessibility->manual = true;
        c.arrange(f);
        EXPECT_EQ(f.replace(correction), c.outcome) << c.label;
        EXPECT_EQ(f.accessibility->field->text, c.fieldText) << c.label;
        EXPECT_EQ(f.pasteboard->contents, userClipboard) << c.label;
        if (f.asker == editor.pid && f.takesAfterMs >= 0) {
            EXPECT_EQ(f.taken, correction) << c.label << ": the target took the correction, not the user's clipboard";
        }
        EXPECT_GE(f.slept(), c.leastSlept) << c.label;
        EXPECT_LE(f.slept(), c.mostSlept) << c.label;
    }
}

// While the correction is held for a busy target, the user's clipboard still goes back at once on
// a cancel, and another application's copy meanwhile is the user's: it stays.
TEST(PasteServiceTest, AHeldCorrectionEndsOnACancelOrAnotherApplicationsCopy)
{
    const PasteboardSnapshot theirs{{{{"text/plain", "copied elsewhere"}}}};
    struct Case {
        const char *label;
        std::function<void(PasteFixture &)> atSixSeconds;
        const char *outcome;
        PasteboardSnapshot after;
        int slept;
    };
    const Case cases[] = {
        {"cancelled", [](PasteFixture &f) { f.cancel.cancel(); }, "cancelled", userClipboard, 6000},
        {"another application copies", [](PasteFixture &f) { f.pasteboard->copiedBy(other.pid, "copied elsewhere"); },
         "notTaken", theirs, 6000},
        {"a change this program's own process still owns holds on",
         [](PasteFixture &f) {
             ++f.pasteboard->count;
             f.pasteboard->owner = ownPid;
         },
         "notTaken", userClipboard, 15000},
    };
    for (const Case &c : cases) {
        PasteFixture f;
        f.accessibility->manual = true;
        f.takesAfterMs = -1;
        f.sleeper->onSleep = [&f, &c](int now) {
            if (now == 6000)
                c.atSixSeconds(f);
        };
        EXPECT_EQ(f.replace(correction), c.outcome) << c.label;
        EXPECT_EQ(f.pasteboard->contents, c.after) << c.label;
        EXPECT_EQ(f.accessibility->field->text, untouched) << c.label;
        EXPECT_EQ(f.slept(), c.slept) << c.label;
    }
}

// A paste is `applied` only where the field shows its text before with the selection replaced by the
// correction; one that reads otherwise is `notWritten`, one that cannot tell `unverified`.
TEST(PasteServiceTest, APasteCountsOnlyAsTheFieldsTextWithTheSelectionReplaced)
{
    struct Case {
        const char *label;
        std::function<void(PasteFixture &)> arrange;
        QString newText;
        const char *outcome;
    };
    const Case cases[] = {
        {"pasted beside the original",
         [](PasteFixture &f) { f.shows = [](PasteFixture &f) { f.accessibility->field->text.insert(4, f.taken); }; },
         correction, "notWritten"},
        {"pasted over more than the selection",
         [](PasteFixture &f) { f.shows = [](PasteFixture &f) { f.accessibility->field->text = "fix the"; }; }, correction,
         "notWritten"},
        {"the correction starts where the selection did, the text after it is another's",
         [](PasteFixture &f) { f.shows = [](PasteFixture &f) { f.accessibility->field->text = "fix the texts"; }; },
         correction, "notWritten"},
        {"shown, then the field can no longer be read",
         [](PasteFixture &f) {
             f.shows = [](PasteFixture &f) {
                 f.accessibility->field->text = corrected;
                 f.accessibility->field->valueReadsLeft = 0;
             };
         },
         correction, "unverified"},
        {"a busy field that answers no read for two seconds, then shows the paste",
         [](PasteFixture &f) {
             f.shows = [](PasteFixture &f) {
                 f.accessibility->field->text = corrected;
                 f.accessibility->field->valueReadsLeft = 0;
                 f.sleeper->onSleep = [&f, takenAt = f.sleeper->now](int now) {
                     if (now >= takenAt + 2000)
                         f.accessibility->field->valueReadsLeft = -1;
                 };
             };
         },
         correction, "applied"},
        {"another element focused after the paste, even one showing the text",
         [](PasteFixture &f) {
             f.shows = [](PasteFixture &f) {
                 auto elsewhere = std::make_shared<FakeTextField>(corrected, TextRange{7, 0});
                 elsewhere->id = {":1.9", "/other"};
                 f.accessibility->field = elsewhere;
             };
         },
         correction, "unverified"},
        {"a browser whose field is not found: nothing shows the paste",
         [](PasteFixture &f) {
             f.focus = std::nullopt;
             f.accessibility->field = nullptr;
         },
         correction, "unverified"},
        {"a pasted link reads as its words",
         [](PasteFixture &f) {
             f.shows = [](PasteFixture &f) {
                 FakeTextField &field = *f.accessibility->field;
                 field.text = QString("fix ") + QChar(0xFFFC) + " text";
                 field.objects = {{4, std::make_shared<FakeTextField>("the", TextRange{0, 0})}};
             };
         },
         correction, "applied"},
        {"a field that does not say where its selection is: read back where the original stands",
         [](PasteFixture &f) {
             f.accessibility->field->selectionUnreadable = true;
             f.focus->selection = std::nullopt;
         },
         correction, "applied"},
        {"a field that does not say where its selection is, holding the original twice: it cannot tell",
         [](PasteFixture &f) {
             f.accessibility->field->text = "teh teh";
             f.accessibility->field->selectionUnreadable = true;
             f.focus->selection = std::nullopt;
         },
         correction, "unverified"},
        // A page may hold each paragraph as an object of its own, read without the breaks between them.
        {"a page's paragraphs, each an object, show the paste",
         [](PasteFixture &f) { f.showsParagraphs({"The first.", "The second."}); }, "The first.\n\nThe second.",
         "applied"},
        {"a page's paragraphs, each an object, still show the original",
         [](PasteFixture &f) { f.showsParagraphs({"Teh first.", "Teh second."}); }, "The first.\n\nThe second.",
         "notWritten"},
        // A document holds each paragraph as an element of its own: the first line ends the one the
        // paste began in, the last starts the one focused after it.
        {"two lines into a paragraph: each paragraph shows its part",
         [](PasteFixture &f) { f.splitsParagraph("fix the", "new text"); }, "the\nnew", "applied"},
        {"two lines into a paragraph: the first paragraph still shows the original",
         [](PasteFixture &f) { f.splitsParagraph(std::nullopt, "new text"); }, "the\nnew", "notWritten"},
        {"two lines into a paragraph: the focused one lost the text after the selection",
         [](PasteFixture &f) { f.splitsParagraph("fix the", "new"); }, "the\nnew", "unverified"},
        {"two lines into a field that holds lines", [](PasteFixture &) {}, "the\nnew", "applied"},
        {"a selection over two paragraphs, read in the last: the one focused after starts with the last line",
         [](PasteFixture &f) {
             f.selectsIntoNextParagraph();
             f.shows = [](PasteFixture &f) { f.focusesNewParagraph("text here"); };
         },
         "the\ntext", "applied"},
        {"a selection over two paragraphs, read in the last, which still holds its part",
         [](PasteFixture &f) {
             f.selectsIntoNextParagraph();
             f.shows = [](PasteFixture &) {};
         },
         "the\ntext", "notWritten"},
    };
    for (const Case &c : cases) {
        PasteFixture f;
        f.accessibility->manual = true;
        c.arrange(f);
        EXPECT_EQ(f.replace(c.newText), c.outcome) << c.label;
        EXPECT_EQ(f.pasteboard->contents, userClipboard) << c.label;
        EXPECT_EQ(f.pasted, c.newText) << c.label;
    }
}

TEST(PasteServiceTest, TheTextOnTheClipboardIsMarkedTransientWhileItIsPasted)
{
    struct Case {
        const char *label;
        Replacement text;
        PasteboardSnapshot during;
    };
    const Case cases[] = {
        {"plain text", Replacement("the"), {{{{"text/plain", "the"}, {FakePasteboard::transientMark, {}}}}}},
        {"the text with its HTML beside it", Replacement("the", QByteArray("<b>the</b>")),
         {{{{"text/plain", "the"}, {"text/html", "<b>the</b>"}, {FakePasteboard::transientMark, {}}}}}},
    };
    for (const Case &c : cases) {
        PasteFixture f;
        f.accessibility->manual = true;
        PasteboardSnapshot during;
        f.keys->onPost = [&f, &during](QChar) {
            during = f.pasteboard->contents;
            f.recordPaste();
        };
        EXPECT_EQ(f.replace(c.text), "applied") << c.label;
        EXPECT_EQ(during, c.during) << c.label;
        EXPECT_EQ(f.pasteboard->contents, userClipboard) << c.label << ": the user's clipboard is back";
    }
}

TEST(PasteServiceTest, AGivenSnapshotIsWhatIsPutBack)
{
    PasteFixture f;
    f.accessibility->manual = true;
    const PasteboardSnapshot earlier{{{{"text/plain", "earlier"}}}};
    f.snapshot = std::make_shared<const PasteboardSnapshot>(earlier);
    EXPECT_EQ(f.replace("the"), "applied");
    EXPECT_EQ(f.pasteboard->contents, earlier);
}

// A cancel while the target has not asked for the pasted text ends the wait at once, as the
// program's end does: the user's clipboard is back, the field untouched. A target that asked keeps
// its paste, which runs to its end.
TEST(PasteServiceTest, ACancelBeforeTheTargetAskedEndsTheTakeWaitAtOnce)
{
    PasteFixture f;
    f.accessibility->manual = true;
    f.takesAfterMs = -1;
    f.sleeper->onSleep = [&f](int now) {
        if (now == 100)
            f.cancel.cancel();
    };
    EXPECT_EQ(f.replace(correction), "cancelled");
    EXPECT_EQ(f.pasteboard->contents, userClipboard);
    EXPECT_EQ(f.accessibility->field->text, untouched);
    EXPECT_EQ(f.slept(), 100) << "seen at the next poll";
    EXPECT_EQ(f.loans->heldCount(), 0);
}

// The program ends while the correction is on the clipboard for a target that has not taken it:
// the user's clipboard is back at once and the write ends as cancelled within a poll, the field
// untouched; a target that took the text by then keeps what it pasted.
TEST(PasteServiceTest, TheProgramsEndDuringThePasteWaitPutsTheUsersClipboardBack)
{
    const struct {
        const char *label;
        int takesAfterMs;
        QString fieldText;
    } cases[] = {
        {"a target that never asks", -1, untouched},
        {"a target that took the text just before", 300, corrected},
    };
    for (const auto &c : cases) {
        PasteFixture f;
        f.accessibility->manual = true;
        f.takesAfterMs = c.takesAfterMs;
        std::optional<PasteboardSnapshot> atTheEnd;
        f.sleeper->onSleep = [&](int now) {
            if (now == 400) {
                f.loans->endProgram();
                atTheEnd = f.pasteboard->contents;
            }
        };
        EXPECT_EQ(f.replace(correction), "cancelled") << c.label;
        EXPECT_EQ(atTheEnd, std::optional(userClipboard)) << c.label;
        EXPECT_EQ(f.pasteboard->contents, userClipboard) << c.label;
        EXPECT_EQ(f.accessibility->field->text, c.fieldText) << c.label;
        EXPECT_LE(f.slept(), 400) << c.label;
        EXPECT_EQ(f.loans->heldCount(), 0) << c.label;
    }
}

// A paste that would start once the program is ending sends no key: the target would take what the
// end puts back, the user's clipboard, for the correction.
TEST(PasteServiceTest, NoPasteIsSentOnceTheProgramIsEnding)
{
    PasteFixture f;
    f.accessibility->manual = true;
    f.loans->endProgram();
    EXPECT_EQ(f.replace(correction), "cancelled");
    EXPECT_TRUE(f.pasted.isNull()) << "a paste was sent";
    EXPECT_EQ(f.pasteboard->contents, userClipboard);
    EXPECT_EQ(f.pasteboard->count, 0) << "the clipboard was written";
}

TEST(PasteServiceTest, ChecksOnTheirOwn)
{
    PasteFixture f;
    const FocusToken token{f.accessibility->field->id};
    EXPECT_NO_THROW(f.service.verifyFocus(editor, token));
    EXPECT_NO_THROW(f.service.verifyFocus(editor, std::nullopt));
    EXPECT_THROW(f.service.verifyFocus(editor, FocusToken{{":1.9", "/other"}}), PasteError);
    EXPECT_NO_THROW(f.service.verifyFrontmost(editor.pid, true));
    EXPECT_THROW(f.service.verifyFrontmost(other.pid, true), PasteError);
    f.accessibility->focusedPid = other.pid;
    EXPECT_THROW(f.service.verifyFrontmost(editor.pid, true), PasteError);
    EXPECT_NO_THROW(f.service.verifyFrontmost(editor.pid, false));
}

} // namespace
} // namespace ww::test
