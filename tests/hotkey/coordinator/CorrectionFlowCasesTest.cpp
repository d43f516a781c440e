// The hotkey flow from the shortcut to the text back in the field, with the real selection and
// paste services over an application, its key events and the clipboard in memory: the cases where
// a correction could lose or misplace the user's text, in one table.
#include "app/hotkey/selection/PasteService.h"
#include "app/hotkey/selection/SelectionService.h"
#include "tests/hotkey/coordinator/CoordinatorWorld.h"
#include "tests/support/fakes/FakeSelectionCollaborators.h"

#include <gtest/gtest.h>

namespace ww::test {
namespace {

constexpr qint32 ownPid = 100;

// The editor of the coordinator's world, reached through the two real services. The field's text
// is what accessibility reads, each embedded object as U+FFFC; the application's copy puts
// `copied` on the clipboard (by default the selected text), and its paste replaces the selection
// with the clipboard's text.
struct FlowWorld {
    FakeSelectionCollaborators desk;
    CoordinatorWorld world{std::make_shared<SelectionService>(desk.parts(ownPid)),
                           std::make_shared<PasteService>(desk.parts(ownPid))};
    std::optional<QString> copied;

    FlowWorld()
    {
        desk.frontmost->app = editorApp;
        desk.accessibility->field = world.field;
        desk.accessibility->focusedPid = editorApp.pid;
        desk.keys->onPost = [this](QChar key) { key == u'c' ? copy() : paste(); };
        world.settings->storedKeepOnClipboard = false; // what is left there is the flow's doing
    }

    FakeTextField &field() const { return *world.field; }
    // The field holds `text` with its first `selected` selected.
    void show(const QString &text, const QString &selected) const
    {
        field().text = text;
        field().selection = {text.indexOf(selected), selected.size()};
    }

    void copy()
    {
        const QString text = copied.value_or(field().text.mid(field().selection.location, field().selection.length));
        desk.pasteboard->contents = {{{{"text/plain", text.toUtf8()}}}};
        ++desk.pasteboard->count;
    }
    void paste() const
    {
        ++desk.pasteboard->requests[editorApp.pid];
        const QString text = desk.pasteboard->readString().value_or(QString());
        field().text.replace(field().selection.location, field().selection.length, text);
        field().selection = {field().selection.location + text.size(), 0};
    }
};

enum class Clipboard { users, correction, original };

const QList<FakeKeyPoster::Post> noKeys{};
const QList<FakeKeyPoster::Post> copiedAndPasted{{u'c', 54}, {u'v', 55}};

TEST(CorrectionFlow, NeverLosesOrMisplacesTheUsersText)
{
    struct Case {
        const char *label;
        std::function<void(FlowWorld &)> arrange;
        QString answer; // the model's
        QString requested; // the text the model was asked to correct
        QString fieldAfter;
        const char *outcome; // of the write-back, as logged
        QList<FakeKeyPoster::Post> keys; // copy and paste shortcuts pressed
        Clipboard clipboard; // what the clipboard holds afterwards
        std::function<void(FlowWorld &)> whileCorrecting = {};
    };
    const Case cases[] = {
        {"a plain field is read and written in place",
         [](FlowWorld &f) { f.show("Note: Teh cat sat.", "Teh cat sat."); }, "The cat sat.", "Teh cat sat.",
         "Note: The cat sat.", "applied", noKeys, Clipboard::users},
        {"a link in a rich editor's line reads as an object: copied, and pasted with its words",
         [](FlowWorld &f) {
             f.show(QStringLiteral("Visit \uFFFC tomorow.\nNext line."), QStringLiteral("Visit \uFFFC tomorow."));
             f.field().web = WebContentState::web;
             f.copied = "Visit teh site tomorow.";
         },
         "Visit the site tomorrow.", "Visit teh site tomorow.", "Visit the site tomorrow.\nNext line.", "applied",
         copiedAndPasted, Clipboard::users},
        {"the same in a browser that is never written in place",
         [](FlowWorld &f) {
             f.show(QStringLiteral("Visit \uFFFC tomorow."), QStringLiteral("Visit \uFFFC tomorow."));
             f.desk.accessibility->manual = true;
             f.copied = "Visit teh site tomorow.";
         },
         "Visit the site tomorrow.", "Visit teh site tomorow.", "Visit the site tomorrow.", "applied", copiedAndPasted,
         Clipboard::users},
        {"paragraphs of a page read as objects only",
         [](FlowWorld &f) {
             f.show(QStringLiteral("\uFFFC\uFFFC"), QStringLiteral("\uFFFC\uFFFC"));
             f.field().web = WebContentState::web;
             f.copied = "Teh first.\n\nTeh second.";
         },
         "The first.\n\nThe second.", "Teh first.\n\nTeh second.", "The first.\n\nThe second.", "applied",
         copiedAndPasted, Clipboard::users},
        {"an image in a native text view is never written over in place: pasted",
         [](FlowWorld &f) {
             f.show(QStringLiteral("Teh \uFFFC cat sat.\nStays."), QStringLiteral("Teh \uFFFC cat sat."));
             f.copied = "Teh  cat sat."; // the image copies as nothing
         },
         "The  cat sat.", "Teh  cat sat.", "The  cat sat.\nStays.", "applied", copiedAndPasted, Clipboard::users},
        {"a line with a link changed while the model worked: nothing written",
         [](FlowWorld &f) {
             f.show(QStringLiteral("Visit \uFFFC tomorow."), QStringLiteral("Visit \uFFFC tomorow."));
             f.desk.accessibility->manual = true;
             f.copied = "Visit teh site tomorow.";
         },
         "Visit the site tomorrow.", "Visit teh site tomorow.", QStringLiteral("Visit \uFFFC today."), "focusChanged", {{u'c', 54}},
         Clipboard::correction, [](FlowWorld &f) { f.show(QStringLiteral("Visit \uFFFC today."), QStringLiteral("Visit \uFFFC today.")); }},
        {"an object elsewhere in the field is left alone by the write in place",
         [](FlowWorld &f) { f.show(QStringLiteral("\uFFFC Teh cat sat."), "Teh cat sat."); }, "The cat sat.", "Teh cat sat.",
         QStringLiteral("\uFFFC The cat sat."), "applied", noKeys, Clipboard::users},
        {"a field that takes the insert but not the delete gets it taken back out: pasted",
         [](FlowWorld &f) {
             f.show("Note: Teh cat sat.", "Teh cat sat.");
             f.field().deletes = false;
         },
         "The cat sat.", "Teh cat sat.", "Note: The cat sat.", "applied", {{u'v', 55}}, Clipboard::users},
        // The word replaced goes in whole behind the "T" that stays, and the old one cannot go.
        {"neither delete nor a new whole text: every word of the user's stays whole, their original on the clipboard",
         [](FlowWorld &f) {
             f.show("Note: Teh cat sat.", "Teh cat sat.");
             f.field().deletes = false;
             f.field().replacesWhole = false;
         },
         "The cat sat.", "Teh cat sat.", "Note: The Teh cat sat.", "notRestored", noKeys, Clipboard::original},
        {"an undeletable insert next to an object is not undone by writing the object over",
         [](FlowWorld &f) {
             f.show(QStringLiteral("\uFFFC Teh cat sat."), "Teh cat sat.");
             f.field().deletes = false;
         },
         "The cat sat.", "Teh cat sat.", QStringLiteral("\uFFFC The Teh cat sat."), "notRestored", noKeys,
         Clipboard::original},
        {"a selection across a document's paragraphs cannot be read whole there: copied and pasted",
         [](FlowWorld &f) {
             f.show("Teh second.", "Teh second."); // the focused paragraph
             f.field().selectionUnreadable = true;
             f.copied = "Teh first.\nTeh second.";
         },
         "The first.\nThe second.", "Teh first.\nTeh second.", "The first.\nThe second.", "applied",
         copiedAndPasted, Clipboard::users},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        FlowWorld f;
        c.arrange(f);
        CoordinatorWorld &w = f.world;
        if (c.whileCorrecting) {
            FakeCorrectors::Gate gate;
            w.correctors->then(gate);
            QCoro::Task<> run = w.coordinator->handleHotkey();
            CoordinatorWorld::waitFor([&] { return !w.correctors->calls().empty(); });
            c.whileCorrecting(f);
            gate.resume(CorrectionOutput{c.answer, {}, {}});
            runToCompletion(std::move(run));
        } else {
            w.correctors->thenAnswer(c.answer);
            runToCompletion(w.coordinator->handleHotkey());
        }

        ASSERT_EQ(w.correctors->calls().size(), 1u);
        EXPECT_EQ(w.correctors->calls()[0].input.text, c.requested);
        EXPECT_EQ(f.field().text, c.fieldAfter);
        EXPECT_EQ(w.logLines().back(), QStringLiteral("paste outcome=") + c.outcome);
        EXPECT_EQ(f.desk.keys->posts, c.keys);
        for (const QString &edit : f.field().edits)
            EXPECT_FALSE(holdsEmbeddedObject(edit)) << "written in place: " << edit.toStdString();
        // The services give the user's clipboard back on every road; the coordinator leaves the
        // correction there only where it could not be written, and the original where the field
        // could not be brought back to it.
        EXPECT_EQ(f.desk.pasteboard->contents, userClipboard);
        const std::vector<QString> written = c.clipboard == Clipboard::correction ? std::vector<QString>{c.answer}
                                             : c.clipboard == Clipboard::original ? std::vector<QString>{c.requested}
                                                                                  : std::vector<QString>{};
        EXPECT_EQ(w.clipboard->written, written);
    }
}

} // namespace
} // namespace ww::test
