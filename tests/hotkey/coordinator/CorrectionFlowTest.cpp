// The correction flow from the shortcut to the editor's field through the real selection and paste
// services: what the field holds afterwards, what the user's clipboard holds, which shortcuts reached
// the editor and what the indicator said.
#include "tests/hotkey/coordinator/FlowWorld.h"

#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

const QString selected = QStringLiteral("  Teh cat sat.\n");
const QString written = QStringLiteral("  The cat sat.\n");
const QString writtenForATerminal = QStringLiteral("  The cat sat.");
const QString untouched = QStringLiteral("Note:  Teh cat sat.\n");
const QString corrected = QStringLiteral("Note:  The cat sat.\n");
constexpr std::int64_t duration = 1235;

const QString received = QStringLiteral("hotkey received");
const QString readInPlace = QStringLiteral("selection read source=accessibility length=15");
const QString readByCopy = QStringLiteral("selection read source=clipboardFallback length=15");

const FakeKeyPoster::Post copyKeys{u'c', 54};
const FakeKeyPoster::Post pasteKeys{u'v', 55};

PasteboardSnapshot plainText(const QString &text) { return {{{{"text/plain", text.toUtf8()}}}}; }

// One way a press of the shortcut can go. `arrange` shapes the world; the model always answers
// "The cat sat." for the editor's selection.
struct FlowCase {
    const char *name;
    std::function<void(FlowWorld &)> arrange;
    QStringList lines;
    std::vector<IndicatorState> states;
    QString field; // the editor's text afterwards
    PasteboardSnapshot clipboard; // the user's clipboard afterwards
    QList<FakeKeyPoster::Post> keys; // the shortcuts the editor was sent
    bool corrected = true; // a correction was made, so Review can show it
};

std::vector<FlowCase> flowCases(const IndicatorStrings &s)
{
    return {
    {"read and written in place: the clipboard is never borrowed", nullptr, {received, readInPlace, "paste outcome=applied"},
     {workingState(), doneState(DoneKind::replaced, duration, 1)}, corrected, userClipboard, {}},
    {"read in place, pasted into a listed browser: the clipboard is put back",
     [](FlowWorld &f) { f.system.accessibility->manual = true; }, {received, readInPlace, "paste outcome=applied"},
     {workingState(), doneState(DoneKind::replaced, duration, 1)}, corrected, userClipboard, {pasteKeys}},
    {"copied and pasted: the clipboard is put back after both",
     [](FlowWorld &f) {
         f.field().selectionUnreadable = true;
         f.system.accessibility->manual = true;
     },
     {received, readByCopy, "paste outcome=applied"}, {workingState(), doneState(DoneKind::replaced, duration, 1)},
     corrected, userClipboard, {copyKeys, pasteKeys}},

    // An owner that does not answer in time: its clipboard cannot be saved, so it is never borrowed.
    {"the clipboard owner does not answer the copy road: unreadable, nothing sent",
     [](FlowWorld &f) {
         f.field().selectionUnreadable = true;
         f.system.pasteboard->silent = true;
     },
     {received, "selection could not be read"}, {failedState(s.unreadableClipboard)}, untouched, userClipboard, {}, false},
    {"the clipboard owner does not answer the paste road: nothing pasted, the correction in Review",
     [](FlowWorld &f) {
         f.system.accessibility->manual = true;
         f.system.pasteboard->silent = true;
     },
     {received, readInPlace, "paste outcome=failed"},
     {workingState(), failedState(s.clipboardUnreadable, IndicatorAction::review)}, untouched, userClipboard, {}},
    {"the clipboard owner does not answer, the field is written in place", [](FlowWorld &f) { f.system.pasteboard->silent = true; },
     {received, readInPlace, "paste outcome=applied"}, {workingState(), doneState(DoneKind::replaced, duration, 1)},
     corrected, userClipboard, {}},

    // A terminal types a paste at its prompt and Ctrl+C interrupts what runs there: no key reaches
    // it, its selection comes from its primary selection, the correction only left on the clipboard,
    // without the line break its line ended in (a paste of it would run the line).
    {"a terminal: read without a key, the correction left on the clipboard",
     [](FlowWorld &f) {
         f.system.keyReach = KeyReach::terminal;
         f.field().selectionUnreadable = true;
         f.system.primary = f.field().text.mid(f.field().selection.location, f.field().selection.length);
     },
     {received, readByCopy, "paste outcome=copied"}, {workingState(), doneState(DoneKind::copied, duration, 1)}, untouched,
     plainText(writtenForATerminal), {}},
    {"a terminal whose selection reads in place: still only copied",
     [](FlowWorld &f) { f.system.keyReach = KeyReach::terminal; }, {received, readInPlace, "paste outcome=copied"},
     {workingState(), doneState(DoneKind::copied, duration, 1)}, untouched, plainText(writtenForATerminal), {}},
    {"a terminal that gives no selection: told so, nothing sent",
     [](FlowWorld &f) {
         f.system.keyReach = KeyReach::terminal;
         f.field().selectionUnreadable = true;
     },
     {received, "selection could not be read"}, {failedState(s.unreadableTerminal)}, untouched, userClipboard, {}, false},

    // The paste is judged by what the editor did with it.
    {"the editor never asks for the pasted text: nothing replaced, the user's clipboard back, the correction in Review",
     [](FlowWorld &f) {
         f.system.accessibility->manual = true;
         f.system.keys->onPost = [](QChar) {};
     },
     {received, readInPlace, "paste outcome=failed"},
     {workingState(), failedState(s.pasteNotTaken, IndicatorAction::review)}, untouched, userClipboard, {pasteKeys}},
    {"the editor takes the paste but its field does not show it: the correction waits on the clipboard",
     [](FlowWorld &f) {
         f.system.accessibility->manual = true;
         f.system.keys->onPost = [&f](QChar) { ++f.system.pasteboard->requests[editorApp.pid]; };
     },
     {received, readInPlace, "paste outcome=copied"}, {workingState(), doneState(DoneKind::copied, duration, 1)},
     untouched, plainText(written), {pasteKeys}},
    };
}

TEST(CorrectionFlow, EndsEveryPressWithTheFieldClipboardKeysAndIndicatorOfItsCase)
{
    for (const FlowCase &row : flowCases(englishStrings())) {
        SCOPED_TRACE(row.name);
        FlowWorld f;
        f.world.correctors->thenAnswer(QStringLiteral("The cat sat."));
        if (row.arrange)
            row.arrange(f);
        runToCompletion(f.world.coordinator->handleHotkey());

        EXPECT_EQ(f.world.logLines(), row.lines);
        EXPECT_EQ(f.world.states(), row.states);
        EXPECT_EQ(f.field().text, row.field);
        EXPECT_EQ(f.system.pasteboard->contents, row.clipboard);
        EXPECT_EQ(f.system.keys->posts, row.keys);
        EXPECT_EQ(f.world.coordinator->lastReview().has_value(), row.corrected);
        if (row.corrected) {
            EXPECT_EQ(f.world.coordinator->lastReview()->corrected, written);
        }
        EXPECT_FALSE(f.world.coordinator->isRunning());
    }
}

// A selection copied with its HTML (a browser's rich editor) is pasted with that HTML, its words
// corrected, beside the plain text; HTML whose words cannot be placed is left out, and the log says why.
TEST(CorrectionFlow, ASelectionCopiedAsHtmlIsPastedAsItsOwnHtmlWithTheWordsCorrected)
{
    struct Case {
        const char *name;
        QString text;
        QByteArray copied;
        std::optional<QByteArray> pasted;
        QStringList lines;
    };
    const QString read = QStringLiteral("selection read source=clipboardFallback length=12");
    const Case cases[] = {
        {"the words edited in their element", "Teh cat sat.", "<b>Teh</b> cat <i>sat</i>.",
         QByteArray("<b>The</b> cat <i>sat</i>."), {received, read, "paste outcome=applied"}},
        {"HTML that does not hold the copied text", "Teh cat sat.", "<span>Something else entirely</span>", std::nullopt,
         {received, read, "html not edited: pasting plain text reason=notAligned", "paste outcome=applied"}},
        // A word processor makes a paragraph of the copy's own, and a space of its source's line break.
        {"a whole document's copy around the line goes as plain text", "Teh cat sat.",
         "<html><body><div><p>\nTeh cat <i>sat</i>.\n    </p></div></body></html>", std::nullopt,
         {received, read, "html not edited: pasting plain text reason=bringsMoreThanItsText", "paste outcome=applied"}},
        // A word processor makes a paragraph more of a pasted run of paragraphs.
        {"a selection over two lines goes as plain text", "Teh cat\nsat.", "<p><b>Teh</b> cat</p><p>sat.</p>", std::nullopt,
         {received, read, "paste outcome=applied"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FlowWorld f;
        f.world.correctors->thenAnswer(QStringLiteral("The cat sat."));
        f.field().selectionUnreadable = true;
        f.system.accessibility->manual = true;
        f.copies = c.text;
        f.copiesHtml = c.copied;
        // The field shows what its copy gives: the paste is read back there.
        f.field().text = c.text;
        f.field().selection = {0, c.text.size()};
        runToCompletion(f.world.coordinator->handleHotkey());

        EXPECT_EQ(f.world.logLines(), c.lines);
        EXPECT_EQ(f.pastedHtml, c.pasted);
        EXPECT_EQ(f.system.pasteboard->contents, userClipboard);
    }
}

} // namespace
