// Documents richer than a plain field, corrected through the shortcut on the test desktop: a link in
// a real browser's rich editor, an image in a GTK text view, and a real word processor's document
// whose paragraphs are accessible texts of their own. Each keeps the words the user sees and never
// gets the object character that accessibility shows in place of a link or an image. A browser's
// textarea is said to be replaced only where it shows the correction in place of the selection.
#include "tests/desktop/atspi/AccessibleTree.h"
#include "tests/desktop/hotkey/FlowGraph.h"
#include "tests/support/fixtures/NetworkFixture.h"
#include "tests/support/fixtures/SetupWait.h"

#include "platform/linux/atspi/AtspiTextField.h"
#include "platform/linux/x11/FrontmostWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <atspi/atspi.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace ww::test {
namespace {

// A browser or a word processor starts in well over ten seconds on a loaded machine.
constexpr int startDeadlineMs = 90'000;
// The word processor's first answers over accessibility take seconds even on a quiet machine (it
// builds its accessible paragraphs then), many more on a loaded one.
const int writerDeadlineMs = setupWaitMs(60'000);
const QString objectCharacter = QString(QChar(0xFFFC));

bool requestHolds(const LocalHttpServer &server, const QString &text)
{
    return server.requests().size() == 1 && QString::fromUtf8(server.requests()[0].body).contains(text);
}

bool requestHoldsNoObject(const LocalHttpServer &server)
{
    const QByteArray body = server.requests().value(0).body;
    return !body.contains("\xEF\xBF\xBC") && !body.toLower().contains("\\ufffc");
}

// Nor the U+FEFF that Firefox's accessibility puts after each character outside the Basic Multilingual Plane.
bool requestHoldsNoPadding(const LocalHttpServer &server)
{
    const QByteArray body = server.requests().value(0).body;
    return !body.contains("\xEF\xBB\xBF") && !body.toLower().contains("\\ufeff");
}

// What the flow logged, for a failure message.
std::string logged(const Graph &g)
{
    QStringList lines;
    for (const HotkeyLogEvent &event : g.logger->events)
        lines << logLine(event).text;
    return lines.join(QLatin1String(" | ")).toStdString();
}

// Closes the indicator, so that no dismissal is left waiting when the test ends.
void closeIndicator(Graph &g)
{
    g.indicator->dismiss();
    QTest::qWait(100);
}

bool replaced(const IndicatorState &state)
{
    return std::holds_alternative<Indicator::Done>(state) && std::get<Indicator::Done>(state).kind == DoneKind::replaced;
}

QString windowTitle(quint32 window)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(window)});
    return tool.waitForFinished(10'000) ? QString::fromUtf8(tool.readAllStandardOutput()).trimmed() : QString();
}

// The browsers whose rich editors the tests write into.
enum class BrowserKind { chromium, firefox };

const char *nameOf(BrowserKind kind) { return kind == BrowserKind::chromium ? "Chromium" : "Firefox"; }

// A page whose rich editor holds `line` (markup) and a second line, the first line selected. The page
// names in its title what the editor holds after each change: its text, lines joined by " / ", then
// each run of linked words with its address and each run of bold words.
QByteArray richEditorPage(const QByteArray &line)
{
    return R"(<!doctype html><html><head><meta charset="utf-8"><title>loading</title></head><body>
<div id="editor" contenteditable="true">)" + line + R"(<br>Second line stays.</div>
<script>
const editor = document.getElementById('editor');
const runs = (inRun, describe) => {
  const found = [];
  let run = null;
  const walker = document.createTreeWalker(editor, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const key = inRun(node.parentElement);
    if (key && run && run.key === key) { run.text += node.data; continue; }
    run = key ? { key, text: node.data } : null;
    if (run) found.push(run);
  }
  return found.map(describe).join(', ');
};
const report = () => {
  const links = runs(e => { const a = e.closest('a'); return a && a.getAttribute('href'); }, r => r.key + '=' + r.text);
  const bold = runs(e => Number(getComputedStyle(e).fontWeight) >= 600 ? 'bold' : null, r => r.text);
  document.title = 'holds: ' + editor.innerText.replace(/\n+$/, '').replace(/\n/g, ' / ') + ' | links: ' + links + ' | bold: ' + bold;
};
editor.addEventListener('input', report);
editor.focus();
const line = document.createRange();
const br = editor.querySelector('br');
line.setStart(editor.firstChild, 0);
line.setEnd(br.previousSibling, br.previousSibling.length !== undefined ? br.previousSibling.length : br.previousSibling.childNodes.length);
getSelection().removeAllRanges();
getSelection().addRange(line);
report();
</script></body></html>)";
}

// A page whose textarea holds `text` ("fix teh text" with "teh" selected by default), and a second one
// holding "fix the text"; its title names what the first holds. `onPaste`, where given, runs in place
// of the paste (`event` and `field` at hand). `selection` is the selected range's JavaScript offsets.
QByteArray textareaPage(const QByteArray &onPaste = {}, const QByteArray &text = "fix teh text",
                        const QByteArray &selection = "4, 7")
{
    return R"(<!doctype html><html><head><meta charset="utf-8"><title>loading</title></head><body>
<textarea id="field" cols="40" rows="3">)" + text + R"(</textarea><textarea id="other">fix the text</textarea>
<script>
const field = document.getElementById('field');
const report = () => { document.title = 'holds: ' + field.value.replace(/\n/g, ' / '); };
field.addEventListener('input', report);
)" + (onPaste.isEmpty() ? QByteArray()
                       : "field.addEventListener('paste', event => { event.preventDefault(); " + onPaste + " report(); });\n")
           + R"(field.focus();
field.setSelectionRange()" + selection + R"();
report();
</script></body></html>)";
}

// A browser showing `page`, whose title says what its field holds. Chromium shows its web content on
// the accessibility bus.
class Browser {
public:
    Browser(const QString &folder, BrowserKind kind, const QByteArray &html)
    {
        QFile page(folder + QStringLiteral("/editor.html"));
        page.open(QIODevice::WriteOnly);
        page.write(html);
        page.close();
        const QString url = QUrl::fromLocalFile(page.fileName()).toString();
        if (kind == BrowserKind::chromium) {
            process_ = std::make_unique<TargetProcess>(
                QStringLiteral("chromium"),
                QStringList{QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"), QStringLiteral("--no-first-run"),
                            QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
                            QStringLiteral("--disable-sync"), QStringLiteral("--force-renderer-accessibility"),
                            QStringLiteral("--user-data-dir=") + folder + QStringLiteral("/profile"), url});
            return;
        }
        // A profile of its own that asks nothing at its first start and reaches for no network.
        QDir().mkpath(folder + QStringLiteral("/profile"));
        QFile prefs(folder + QStringLiteral("/profile/user.js"));
        prefs.open(QIODevice::WriteOnly);
        prefs.write(R"(user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.aboutwelcome.enabled", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.auto", false);
user_pref("app.normandy.enabled", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
user_pref("browser.safebrowsing.update.enabled", false);
user_pref("extensions.update.enabled", false);
user_pref("browser.tabs.warnOnClose", false);
)");
        prefs.close();
        process_ = std::make_unique<TargetProcess>(
            QStringLiteral("firefox-esr"), QStringList{QStringLiteral("--no-remote"), QStringLiteral("--new-instance"),
                                                       QStringLiteral("--profile"), folder + QStringLiteral("/profile"), url});
    }

    qint64 pid() const { return process_->pid(); }

    // What the rich editor holds, by the page's title; empty while the browser has no window in front.
    QString holds() const
    {
        const std::optional<x11::WindowOwner> window = x11::frontmostWindow();
        const QString title = window && window->pid == pid() ? windowTitle(window->window) : QString();
        const qsizetype from = title.indexOf(QLatin1String("holds: "));
        if (from < 0)
            return QString();
        return title.mid(from + 7).section(QLatin1String(" - Chromium"), 0, 0).section(QStringLiteral(" — Mozilla Firefox"), 0, 0);
    }

    bool waitUntilItHolds(const QString &text, int timeoutMs) const
    {
        return QTest::qWaitFor([&] { return holds() == text; }, timeoutMs);
    }

private:
    std::unique_ptr<TargetProcess> process_;
};

// A browser, and what stands in the selected line beside its link and bold word: nothing, or a
// character outside the Basic Multilingual Plane, which Firefox's accessibility pads with one of its
// own and beside which Chromium's accessibility tells a selection shorter than the user's.
struct RichEditorCase {
    BrowserKind browser;
    QString emoji;
};

void PrintTo(const RichEditorCase &c, std::ostream *out) { *out << nameOf(c.browser) << (c.emoji.isEmpty() ? "" : " with an emoji"); }

class BrowserRichEditor : public ::testing::TestWithParam<RichEditorCase> {};

// A line holding a link and a bold word in a browser's rich editor (which offers no editable text
// over accessibility), corrected by the shortcut: the copy reads it, and the paste brings the line's
// own HTML with only its words changed, so the link keeps its address and takes the corrected words,
// and the bold word stays bold.
TEST_P(BrowserRichEditor, KeepsItsLinkAndBoldWordThroughThePaste)
{
    const BrowserKind kind = GetParam().browser;
    const QString emoji = GetParam().emoji;
    const QString line = QStringLiteral("Please visit teh site%1 and realy tomorow.").arg(emoji);
    Graph g;
    g.server.enqueue("/v1/chat/completions",
                     ScriptedReply::json(200, chatReply(QStringLiteral("Please visit the site%1 and really tomorrow.").arg(emoji))));
    UserClipboard user;
    QTemporaryDir folder;
    Browser browser(folder.path(), kind,
                    richEditorPage(QStringLiteral(R"(Please visit <a href="https://example.org/">teh site</a>%1 and <b>realy</b> tomorow.)")
                                       .arg(emoji)
                                       .toUtf8()));
    const QString before = line + QStringLiteral(" / Second line stays. | links: https://example.org/=teh site | bold: realy");
    ASSERT_TRUE(QTest::qWaitFor([&] { return activateWindowOf(browser.pid(), 1000) && browser.holds() == before; },
                                startDeadlineMs))
        << browser.holds().toStdString();
    // A browser tells accessibility of its editor's focus and selection some time after the page
    // shows them: the user's shortcut comes once it did. The link reads there as an object
    // character, so that read is no use and the copy is made. Chromium's selection beside an emoji
    // is not read at all: its editor, focused, is what it tells.
    const bool selectionReadable = kind == BrowserKind::firefox || emoji.isEmpty();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::shared_ptr<AXTextField> field = g.tracker.focusedTextField(static_cast<std::int32_t>(browser.pid()));
            const std::optional<QString> shown
                = !field ? std::nullopt : selectionReadable ? field->selectedText() : field->value();
            return shown && shown->contains(objectCharacter);
        },
        startDeadlineMs));

    Graph::pressShortcut();
    const QString corrected = QStringLiteral("Please visit the site%1 and really tomorrow. / Second line stays."
                                             " | links: https://example.org/=the site | bold: really")
                                  .arg(emoji);
    EXPECT_TRUE(browser.waitUntilItHolds(corrected, deadlineMs)) << browser.holds().toStdString();
    // Firefox offers its editor's text as editable over accessibility, and the page it sits in says
    // that no write there may be trusted. Where Chromium's selection is not read, the copied line is
    // found in the editor's text by its words, the link's among them, and so is the paste.
    const std::string read = "hotkey received | selection read source=clipboardFallback length="
                             + std::to_string(line.size()) + " | ";
    const std::string expected = read + (kind == BrowserKind::chromium ? "" : "in place write refused reason=webContent | ")
                                 + "paste outcome=";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !g.coordinator.isRunning() && logged(g).starts_with(expected); }, deadlineMs))
        << logged(g);
    EXPECT_TRUE(requestHolds(g.server, line));
    EXPECT_TRUE(requestHoldsNoObject(g.server));
    EXPECT_TRUE(requestHoldsNoPadding(g.server));
    // On a busy machine the browser may show the paste only after the read-back gave up: that is said
    // unverified, not said replaced, and the correction waits on the clipboard.
    if (logged(g) == expected + "unverified") {
        ASSERT_TRUE(g.indicator->state());
        EXPECT_TRUE(std::holds_alternative<Indicator::Failed>(*g.indicator->state()));
        EXPECT_EQ(X11Clipboard().readString(), QStringLiteral("Please visit the site%1 and really tomorrow.").arg(emoji))
            << "the correction waits on the clipboard";
        closeIndicator(g);
        return;
    }
    ASSERT_EQ(logged(g), expected + "applied");
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original) << "the user's clipboard is as it was";

    // The undo pastes the original's own HTML back: the link's words and the bold word as they were.
    // Firefox's accessible text can lag behind its page on a loaded machine, and Undo is offered only
    // where the field is seen to show the correction: there it must put everything back.
    ASSERT_TRUE(std::holds_alternative<Indicator::Done>(*g.indicator->state()));
    const bool undoOffered = std::get<Indicator::Done>(*g.indicator->state()).canUndo;
    if (kind == BrowserKind::firefox && !undoOffered) {
        closeIndicator(g);
        return;
    }
    // Nor can Chromium's selection beside an emoji be read back, which the undo needs to be sure of
    // what it writes over.
    if (!selectionReadable) {
        EXPECT_FALSE(undoOffered);
        closeIndicator(g);
        return;
    }
    ASSERT_TRUE(undoOffered);
    g.indicator->onUndo();
    EXPECT_TRUE(browser.waitUntilItHolds(before, deadlineMs)) << browser.holds().toStdString();
    ASSERT_TRUE(g.idleWith([](const IndicatorState &s) {
        return std::holds_alternative<Indicator::Done>(s) && std::get<Indicator::Done>(s).kind == DoneKind::restored;
    }));
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original) << "the user's clipboard is as it was";
    closeIndicator(g);
}

INSTANTIATE_TEST_SUITE_P(RichDocuments, BrowserRichEditor,
                         ::testing::Values(RichEditorCase{BrowserKind::chromium, {}}, RichEditorCase{BrowserKind::firefox, {}},
                                           RichEditorCase{BrowserKind::chromium, QStringLiteral(" 😀")},
                                           RichEditorCase{BrowserKind::firefox, QStringLiteral(" 😀")}),
                         [](const ::testing::TestParamInfo<RichEditorCase> &info) {
                             return std::string(nameOf(info.param.browser)) + (info.param.emoji.isEmpty() ? "" : "WithAnEmoji");
                         });

// The documents a test process corrects through the local server, the GTK views and the word processor's.
class RichDocuments : public NetworkFixture {};

// Runs a process and its descendants in turns, as a busy machine may: stopped 15 ms of every 715,
// from a thread of its own, so that a call this thread makes to a stopped process still returns.
class RunInTurns {
public:
    explicit RunInTurns(qint64 pid)
        : thread_([this, pid] {
              while (!done_) {
                  signalTree(pid, SIGSTOP);
                  std::this_thread::sleep_for(std::chrono::milliseconds(15));
                  signalTree(pid, SIGCONT);
                  std::this_thread::sleep_for(std::chrono::milliseconds(700));
              }
          })
    {
    }
    ~RunInTurns()
    {
        done_ = true;
        thread_.join();
    }

private:
    static void signalTree(qint64 root, int signal)
    {
        QList<qint64> pids{root};
        const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
        for (qsizetype i = 0; i < pids.size(); ++i) {
            for (const QString &entry : entries) {
                QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
                bool number = false;
                const qint64 pid = entry.toLongLong(&number);
                if (!number || !stat.open(QIODevice::ReadOnly))
                    continue;
                // "pid (name) state ppid ...": the name may hold spaces, never a ") ".
                const QByteArray line = stat.readAll();
                const QList<QByteArray> after = line.mid(line.lastIndexOf(')') + 2).split(' ');
                if (after.size() > 1 && after[1].toLongLong() == pids[i] && !pids.contains(pid))
                    pids.append(pid);
            }
        }
        for (const qint64 pid : pids)
            ::kill(static_cast<pid_t>(pid), signal);
    }

    std::atomic<bool> done_ = false;
    std::thread thread_;
};

// Chromium in front, its textarea showing "fix teh text" with "teh" selected, as the focus tracker sees it.
bool showTextarea(Graph &g, const Browser &browser)
{
    return QTest::qWaitFor([&] { return activateWindowOf(browser.pid(), 1000) && browser.holds() == shown; },
                           startDeadlineMs)
           && QTest::qWaitFor(
               [&] {
                   const std::shared_ptr<AXTextField> field =
                       g.tracker.focusedTextField(static_cast<std::int32_t>(browser.pid()));
                   return field && field->selectedText() == QStringLiteral("teh");
               },
               startDeadlineMs);
}

// The flow's log once it told how the paste ended.
std::string pasteLogged(Graph &g)
{
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !g.coordinator.isRunning() && logged(g).find("paste outcome=") != std::string::npos; },
        writerDeadlineMs))
        << logged(g);
    return logged(g);
}

struct TextareaCase {
    const char *name;
    QByteArray onPaste;
    const char *outcome; // as logged
    QString holds;
};

void PrintTo(const TextareaCase &c, std::ostream *out) { *out << c.name; }

class BrowserTextarea : public ::testing::TestWithParam<TextareaCase> {};

// Chromium's textarea is pasted into (as a listed browser always is): the correction replaced the
// selection only when the textarea shows its text with the selection replaced. A textarea that shows
// it beside the original did not take it; one that gave the focus to another element cannot say.
TEST_P(BrowserTextarea, IsSaidReplacedOnlyWhenItShowsItsTextWithTheSelectionReplaced)
{
    const TextareaCase &c = GetParam();
    Graph g;
    g.server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatReply(QStringLiteral("the"))));
    UserClipboard user;
    QTemporaryDir folder;
    Browser browser(folder.path(), BrowserKind::chromium, textareaPage(c.onPaste));
    ASSERT_TRUE(showTextarea(g, browser)) << browser.holds().toStdString();

    Graph::pressShortcut();
    const std::string log = pasteLogged(g);
    EXPECT_TRUE(log.ends_with(std::string("paste outcome=") + c.outcome)) << log;
    EXPECT_TRUE(browser.waitUntilItHolds(c.holds, deadlineMs)) << browser.holds().toStdString();
    closeIndicator(g);
}

INSTANTIATE_TEST_SUITE_P(
    RichDocuments, BrowserTextarea,
    ::testing::Values(
        TextareaCase{"TakesThePaste", {}, "applied", QStringLiteral("fix the text")},
        TextareaCase{"ShowsItBesideTheOriginal",
                     "field.setRangeText(event.clipboardData.getData('text/plain'), field.selectionStart, field.selectionStart, 'end');",
                     "copied", QStringLiteral("fix theteh text")},
        TextareaCase{"GivesTheFocusToAnotherField", "document.getElementById('other').focus();", "unverified", shown}),
    [](const auto &info) { return std::string(info.param.name); });

// Chromium's textarea, pasted into while the browser runs in turns: the outcome is `applied` only when
// the textarea shows the correction in place of the selection.
TEST_F(RichDocuments, ABrowserRunInTurnsIsSaidReplacedOnlyWhenItsTextareaShowsTheCorrection)
{
    Graph g;
    g.server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatReply(QStringLiteral("the"))));
    UserClipboard user;
    QTemporaryDir folder;
    Browser browser(folder.path(), BrowserKind::chromium, textareaPage());
    ASSERT_TRUE(showTextarea(g, browser)) << browser.holds().toStdString();

    std::optional<RunInTurns> turns(std::in_place, browser.pid());
    Graph::pressShortcut();
    const std::string log = pasteLogged(g);
    turns.reset();
    if (log.ends_with("paste outcome=applied")) {
        EXPECT_EQ(browser.holds(), QStringLiteral("fix the text")) << log;
        EXPECT_TRUE(g.idleWith(replaced));
        EXPECT_EQ(formatsSeenByAnotherApplication(), user.original) << "the user's clipboard is as it was";
    } else {
        EXPECT_FALSE(g.indicator->state() && replaced(*g.indicator->state())) << log;
    }
    closeIndicator(g);
}

void PrintTo(BrowserKind kind, std::ostream *out) { *out << nameOf(kind); }

class BrowserTextareaLine : public ::testing::TestWithParam<BrowserKind> {};

// A browser's textarea, its line with an emoji selected whole: the model gets the line as the user
// typed it, and the textarea shows the correction with nothing beside the emoji that the user never
// typed and nothing of the line lost, said replaced. Firefox's accessibility tells the line and its
// selection; Chromium's tells a selection short of the line's end beside an emoji, so the line is copied.
TEST_P(BrowserTextareaLine, WithAnEmojiTakesTheCorrectionAndNothingMore)
{
    const BrowserKind kind = GetParam();
    const QString line = QStringLiteral("I will recieve teh package tomorow 😀.");
    const QString correction = QStringLiteral("I will receive the package tomorrow 😀.");
    Graph g;
    g.server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatReply(correction)));
    UserClipboard user;
    QTemporaryDir folder;
    Browser browser(folder.path(), kind, textareaPage({}, line.toUtf8(), "0, field.value.length"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return activateWindowOf(browser.pid(), 1000) && browser.holds() == line; },
                                startDeadlineMs))
        << browser.holds().toStdString();
    std::shared_ptr<AXTextField> field;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            field = g.tracker.focusedTextField(static_cast<std::int32_t>(browser.pid()));
            if (kind == BrowserKind::chromium)
                return field && field->value() == line;
            const std::optional<TextRange> range = field ? field->selectedTextRange() : std::nullopt;
            return range && range->location == 0 && range->length > 0;
        },
        startDeadlineMs));
    // Read over accessibility, the field holds the user's text, counted as its own.
    EXPECT_EQ(field->value(), line);
    if (kind == BrowserKind::firefox) {
        EXPECT_EQ(field->selectedText(), line);
        EXPECT_EQ(field->selectedTextRange(), (TextRange{0, line.size()}));
    }

    Graph::pressShortcut();
    const std::string log = pasteLogged(g);
    EXPECT_TRUE(browser.waitUntilItHolds(correction, deadlineMs)) << browser.holds().toStdString();
    EXPECT_TRUE(requestHolds(g.server, line));
    EXPECT_TRUE(requestHoldsNoPadding(g.server));
    // On a busy machine the browser may show the paste only after the read-back gave up: that is said
    // unverified, never copied or moved, and the correction waits on the clipboard.
    if (log.ends_with("paste outcome=applied")) {
        EXPECT_TRUE(g.idleWith(replaced)) << log;
        EXPECT_EQ(formatsSeenByAnotherApplication(), user.original) << "the user's clipboard is as it was";
    } else {
        EXPECT_TRUE(log.ends_with("paste outcome=unverified")) << log;
        EXPECT_FALSE(g.indicator->state() && replaced(*g.indicator->state())) << log;
        EXPECT_EQ(X11Clipboard().readString(), correction) << "the correction waits on the clipboard";
    }
    closeIndicator(g);
}

INSTANTIATE_TEST_SUITE_P(RichDocuments, BrowserTextareaLine,
                         ::testing::Values(BrowserKind::chromium, BrowserKind::firefox),
                         [](const ::testing::TestParamInfo<BrowserKind> &info) { return std::string(nameOf(info.param)); });

TEST_F(RichDocuments, AnImageInAGtkTextViewIsNeverWrittenAsACharacter)
{
    Graph g;
    g.server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatReply(QStringLiteral("The  cat sat."))));
    UserClipboard user;
    TextTarget target(TextTarget::Toolkit::gtk);
    const QString line = QStringLiteral("Teh ") + objectCharacter + QStringLiteral(" cat sat.");
    ASSERT_TRUE(target.start());
    ASSERT_TRUE(target.show(QStringLiteral("view"), line + QStringLiteral("\nStays."), line));
    ASSERT_TRUE(activateWindowOf(target.pid()));
    // GTK leaves the image out of the view's accessible text but counts it: the selection reads as
    // nothing there.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::shared_ptr<AXTextField> field = g.tracker.focusedTextField(target.pid());
            return field && field->value().value_or(QString()).endsWith(QLatin1String("Stays."));
        },
        deadlineMs));

    Graph::pressShortcut();
    EXPECT_TRUE(target.waitForText(QStringLiteral("view"), QStringLiteral("The  cat sat.\nStays."), deadlineMs))
        << target.state(QStringLiteral("view")).text.toStdString();
    ASSERT_TRUE(g.idleWith(replaced)) << logged(g);
    EXPECT_TRUE(requestHolds(g.server, QStringLiteral("Teh  cat sat.")));
    EXPECT_TRUE(requestHoldsNoObject(g.server));
    EXPECT_FALSE(target.state(QStringLiteral("view")).text.contains(objectCharacter));
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original);
    closeIndicator(g);
}

TEST_F(RichDocuments, ATaggedWordInAGtkTextViewKeepsItsTagAndTheUndoPutsItAllBack)
{
    Graph g;
    g.server.enqueue("/v1/chat/completions",
                     ScriptedReply::json(200, chatReply(QStringLiteral("The really good cat sat."))));
    UserClipboard user;
    TextTarget target(TextTarget::Toolkit::gtk);
    const QString line = QStringLiteral("Teh realy good cat sat.");
    const QString shown = line + QStringLiteral("\nStays.");
    ASSERT_TRUE(target.start());
    ASSERT_TRUE(target.show(QStringLiteral("view"), shown, line, QStringLiteral("realy")));
    ASSERT_TRUE(activateWindowOf(target.pid()));
    ASSERT_TRUE(trackerSeesSelection(g.tracker, target, line, deadlineMs));

    Graph::pressShortcut();
    EXPECT_TRUE(target.waitForText(QStringLiteral("view"), QStringLiteral("The really good cat sat.\nStays."), deadlineMs))
        << target.state(QStringLiteral("view")).text.toStdString();
    ASSERT_TRUE(g.idleWith(replaced)) << logged(g);
    EXPECT_EQ(logged(g), "hotkey received | selection read source=accessibility length=23 | paste outcome=applied");
    EXPECT_EQ(target.state(QStringLiteral("view")).bold, QStringLiteral("really"));
    ASSERT_TRUE(std::get<Indicator::Done>(*g.indicator->state()).canUndo);

    g.indicator->onUndo();
    EXPECT_TRUE(target.waitForText(QStringLiteral("view"), shown, deadlineMs))
        << target.state(QStringLiteral("view")).text.toStdString();
    ASSERT_TRUE(g.idleWith([](const IndicatorState &s) {
        return std::holds_alternative<Indicator::Done>(s) && std::get<Indicator::Done>(s).kind == DoneKind::restored;
    }));
    EXPECT_EQ(target.state(QStringLiteral("view")).bold, QStringLiteral("realy"));
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original) << "no clipboard was borrowed";
    closeIndicator(g);
}

// AbiWord showing a text document. Its page offers no text over accessibility, so its correction is
// pasted; its copy brings, as HTML, a whole document that holds the selected words in a paragraph.
class AbiWordDocument {
public:
    AbiWordDocument(const QString &folder, const QByteArray &text)
    {
        QFile document(folder + QStringLiteral("/letter.txt"));
        document.open(QIODevice::WriteOnly);
        document.write(text);
        document.close();
        process_ = std::make_unique<TargetProcess>(QStringLiteral("abiword"), QStringList{document.fileName()});
    }

    qint64 pid() const { return process_->pid(); }

    // Selects the first line from its start to its end, as the user would with the keys; true once
    // the primary selection holds it.
    bool selectFirstLine(const QString &line)
    {
        const X11Clipboard primary(QClipboard::Selection);
        return QTest::qWaitFor(
            [&] {
                runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+Home"), QStringLiteral("shift+End")});
                return QTest::qWaitFor([&] { return primary.readString() == line; }, 1000);
            },
            setupWaitMs(deadlineMs));
    }

    // The whole document's text, as its copy gives it (the clipboard is the document's afterwards).
    std::optional<QString> text()
    {
        X11Clipboard clipboard;
        const int before = clipboard.changeCount();
        runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
        if (!QTest::qWaitFor([&] { return clipboard.changeCount() != before && clipboard.ownerPid() == pid(); },
                             setupWaitMs(deadlineMs)))
            return std::nullopt;
        return clipboard.readString();
    }

private:
    std::unique_ptr<TargetProcess> process_;
};

// A line of a word processor's document, copied as a whole document whose paragraph holds it, comes
// back as the corrected line alone: no paragraph and no space more (the copy's HTML would bring both),
// and the line after it stays where it was.
TEST_F(RichDocuments, ALineCopiedAsAWholeDocumentIsPastedAsItsCorrectedTextAlone)
{
    Graph g;
    g.server.enqueue("/v1/chat/completions",
                     ScriptedReply::json(200, chatReply(QStringLiteral("I will receive the package in Zürich tomorrow."))));
    UserClipboard user;
    QTemporaryDir folder;
    const QString corrected = QStringLiteral("I will receive the package in Zürich tomorrow.");
    const QString line = QStringLiteral("I will recieve teh package in Zürich tomorow.");
    AbiWordDocument abiword(folder.path(), line.toUtf8() + "\nThis second line stays.\n");
    ASSERT_TRUE(activateWindowOf(abiword.pid(), setupWaitMs(startDeadlineMs)));
    ASSERT_TRUE(abiword.selectFirstLine(line));

    Graph::pressShortcut();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !g.coordinator.isRunning() && g.indicator->state(); }, deadlineMs)) << logged(g);
    // Nothing tells whether the page took the paste: the correction waits on the clipboard too.
    EXPECT_EQ(logged(g), "hotkey received | selection read source=clipboardFallback length=45 | html not edited: pasting "
                         "plain text reason=bringsMoreThanItsText | in place write refused reason=notSettable | paste "
                         "outcome=unverified");
    EXPECT_EQ(X11Clipboard().readString(), corrected);
    closeIndicator(g);
    EXPECT_EQ(abiword.text(), corrected + QStringLiteral("\nThis second line stays.\n"));
}

// Starts Writer with a profile of its own and its temporary files in `temporary` (a stopped Writer
// leaves them behind); `document` empty for a new one.
void launchWriter(QProcess &launcher, const QString &profile, const QString &temporary, const QString &document)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SAL_USE_VCLPLUGIN"), QStringLiteral("gtk3"));
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    launcher.setProcessEnvironment(environment);
    launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                          QStringLiteral("--norestore"), QStringLiteral("--nologo"), QStringLiteral("--writer")};
    if (!document.isEmpty())
        arguments << document;
    launcher.start(QStringLiteral("soffice"), arguments);
}

// The process of the first window whose title holds `title`; 0 while there is none.
qint64 windowProcess(const QString &title)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), title, QStringLiteral("getwindowpid")});
    return search.waitForFinished(setupWaitMs(10'000))
               ? QString::fromUtf8(search.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).toLongLong()
               : 0;
}

// Stops the Writer that `launcher` started, its window's process `pid` first: the launcher runs the
// program in a process of its own (again, after a first start has set up the profile).
void stopWriter(QProcess &launcher, qint64 pid)
{
    if (pid > 0)
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    if (!launcher.waitForFinished(setupWaitMs(20'000))) {
        launcher.kill();
        launcher.waitForFinished(5000);
    }
}

// A profile in which Writer has started once, kept next to the test program for every test desktop:
// a first start builds the profile and starts the program again, several times as long as a start in
// a built one, and many seconds more on a loaded machine. The first test that needs it builds it
// while the others wait; empty when it could not be built.
QString preparedWriterProfile()
{
    const QString profile = QCoreApplication::applicationDirPath() + QStringLiteral("/writer-profile");
    const auto built = [&] { return QFile::exists(profile + QStringLiteral("/user/registrymodifications.xcu")); };
    QLockFile lock(profile + QStringLiteral(".lock"));
    lock.setStaleLockTime(0); // a lock whose holder is gone is stale, however old
    if (built() || !lock.tryLock(setupWaitMs(startDeadlineMs)))
        return built() ? profile : QString();
    if (built())
        return profile;
    QTemporaryDir building(profile + QStringLiteral(".building-XXXXXX"));
    QTemporaryDir temporary;
    if (!building.isValid() || !temporary.isValid())
        return QString();
    QProcess launcher;
    launchWriter(launcher, building.path(), temporary.path(), QString());
    qint64 pid = 0;
    const bool shown = QTest::qWaitFor([&] { return (pid = windowProcess(QStringLiteral("LibreOffice Writer"))) > 0; },
                                       setupWaitMs(startDeadlineMs));
    stopWriter(launcher, pid);
    // The lock of the stopped program would tell every copy that the profile is in use.
    QFile::remove(building.path() + QStringLiteral("/.lock"));
    if (!shown || !QFile::exists(building.path() + QStringLiteral("/user/registrymodifications.xcu"))
        || !QDir().rename(building.path(), profile))
        return QString();
    building.setAutoRemove(false);
    return profile;
}

// LibreOffice Writer through its GTK accessibility bridge, with a profile of its own (a copy of the
// prepared one), showing a document of three paragraphs, or of the paragraphs given (text:p
// elements, where the text style "Bold" is at hand).
class WordProcessor {
public:
    explicit WordProcessor(const QString &folder, const QByteArray &paragraphs = R"(
<text:p>Teh first paragraph has a mistake.</text:p>
<text:p>Teh second one too.</text:p>
<text:p>A third paragraph stays.</text:p>)")
        : folder_(folder)
    {
        QFile document(folder + QStringLiteral("/letter.fodt"));
        document.open(QIODevice::WriteOnly);
        document.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" office:version="1.3"
 office:mimetype="application/vnd.oasis.opendocument.text"><office:automatic-styles>
<style:style style:name="Bold" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
</office:automatic-styles><office:body><office:text>)" + paragraphs + R"(
</office:text></office:body></office:document>
)");
        document.close();
        const QString profile = folder + QStringLiteral("/profile");
        if (const QString prepared = preparedWriterProfile(); !prepared.isEmpty())
            runTool(QStringLiteral("cp"), {QStringLiteral("-a"), prepared, profile});
        launchWriter(launcher_, profile, folder, document.fileName());
    }
    ~WordProcessor() { stopWriter(launcher_, pid_); }

    // The process of the document's window, once it has one; looked for again when that process is
    // gone, as a first start in a new profile ends it.
    qint64 pid()
    {
        if (pid_ > 0 && ::kill(static_cast<pid_t>(pid_), 0) != 0) {
            pid_ = 0;
            document_.reset();
        }
        if (pid_ <= 0)
            pid_ = windowProcess(QStringLiteral("letter.fodt"));
        return pid_;
    }

    // The characters of a paragraph shown in bold, in order, as accessibility reads its attributes.
    QString bold(gint paragraph)
    {
        QString result;
        GError *error = nullptr;
        const std::shared_ptr<AtspiAccessible> element
            = document_ ? adoptAccessible(atspi_accessible_get_child_at_index(document_.get(), paragraph, &error)) : nullptr;
        g_clear_error(&error);
        AtspiText *text = element ? atspi_accessible_get_text_iface(element.get()) : nullptr;
        if (!text)
            return result;
        const QString words = wordsOf(text);
        for (gint at = 0; at < words.size();) {
            gint start = 0, end = 0;
            GHashTable *attributes = atspi_text_get_attribute_run(text, at, FALSE, &start, &end, &error);
            g_clear_error(&error);
            // Writer reports its bold as weight 600.
            const char *weight = attributes ? static_cast<const char *>(g_hash_table_lookup(attributes, "weight")) : nullptr;
            if (weight && (QByteArray(weight).toInt() >= 600 || QByteArray(weight) == "bold"))
                result += words.mid(start, end - start);
            if (attributes)
                g_hash_table_unref(attributes);
            at = end > at ? end : at + 1;
        }
        g_object_unref(text);
        return result;
    }

    // The document's paragraphs as accessibility reads them; none until it is on the bus.
    QStringList paragraphs()
    {
        QStringList texts;
        forEachParagraph([&](AtspiAccessible *, AtspiText *text) { texts << wordsOf(text); });
        return texts;
    }

    // The words each paragraph has selected, as accessibility reads them; none until the document is
    // on the bus.
    QStringList selectedTexts()
    {
        QStringList selected;
        forEachParagraph([&](AtspiAccessible *, AtspiText *text) {
            GError *error = nullptr;
            QString words;
            const gint selections = atspi_text_get_n_selections(text, &error);
            g_clear_error(&error);
            for (gint i = 0; i < selections; ++i) {
                AtspiRange *range = atspi_text_get_selection(text, i, &error);
                g_clear_error(&error);
                if (range)
                    words += wordsOf(text, range->start_offset, range->end_offset);
                g_free(range);
            }
            selected << words;
        });
        return selected;
    }

    // The paragraph with the keyboard focus, as accessibility reads it; -1 while none has it.
    int focusedParagraph()
    {
        int focused = -1;
        int index = 0;
        forEachParagraph([&](AtspiAccessible *paragraph, AtspiText *) {
            AtspiStateSet *states = atspi_accessible_get_state_set(paragraph);
            if (states && atspi_state_set_contains(states, ATSPI_STATE_FOCUSED))
                focused = index;
            if (states)
                g_object_unref(states);
            ++index;
        });
        return focused;
    }

    // Presses keys in the document (xdotool's names).
    static void press(const QStringList &keys) { runTool(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys); }

private:
    // The text from `start` to `end`, all of it by default.
    static QString wordsOf(AtspiText *text, gint start = 0, gint end = -1)
    {
        GError *error = nullptr;
        if (end < 0)
            end = atspi_text_get_character_count(text, &error);
        g_clear_error(&error);
        gchar *content = atspi_text_get_text(text, start, end, &error);
        g_clear_error(&error);
        const QString words = QString::fromUtf8(content);
        g_free(content);
        return words;
    }

    // Calls `visit` with each paragraph of the document and its text, in order. A document that no
    // longer answers is looked for again next time: Writer can replace it while it starts.
    void forEachParagraph(const std::function<void(AtspiAccessible *, AtspiText *)> &visit)
    {
        if (!document_)
            document_ = findDocument();
        if (!document_)
            return;
        GError *error = nullptr;
        const gint count = atspi_accessible_get_child_count(document_.get(), &error);
        if (error) {
            g_error_free(error);
            document_.reset();
            return;
        }
        for (gint i = 0; i < count; ++i) {
            const std::shared_ptr<AtspiAccessible> paragraph
                = adoptAccessible(atspi_accessible_get_child_at_index(document_.get(), i, &error));
            g_clear_error(&error);
            AtspiText *text = paragraph ? atspi_accessible_get_text_iface(paragraph.get()) : nullptr;
            if (!text)
                continue;
            visit(paragraph.get(), text);
            g_object_unref(text);
        }
    }

    std::shared_ptr<AtspiAccessible> findDocument()
    {
        return walkAccessibles(pid(), [](AtspiAccessible *element) {
            GError *error = nullptr;
            const bool document = atspi_accessible_get_role(element, &error) == ATSPI_ROLE_DOCUMENT_TEXT;
            g_clear_error(&error);
            return document ? Visit::stop : Visit::children;
        });
    }

    QString folder_;
    QProcess launcher_;
    qint64 pid_ = 0;
    std::shared_ptr<AtspiAccessible> document_;
};

// Selects by pressing `keys` from the start of the document, until the document reads back
// `selected` (each paragraph's selected words) with the focus in paragraph `focused`, and the focused
// field the program reads is that paragraph with those words selected. Keys pressed before the
// document has the keyboard are lost; on a loaded machine Writer takes many seconds to work through
// them, and keys pressed again meanwhile would move the focus during the correction, so they are
// pressed again only after the document has shown no sign of them for long.
bool selectInDocument(Graph &g, WordProcessor &writer, const QStringList &keys, const QStringList &selected, int focused)
{
    const auto pid = static_cast<std::int32_t>(writer.pid());
    if (!QTest::qWaitFor([&] { return writer.focusedParagraph() >= 0; }, setupWaitMs(deadlineMs)))
        return false;
    const auto documentShowsIt = [&] { return writer.focusedParagraph() == focused && writer.selectedTexts() == selected; };
    QElapsedTimer trying;
    trying.start();
    while (!documentShowsIt()) {
        if (trying.elapsed() > setupWaitMs(startDeadlineMs))
            return false;
        WordProcessor::press(QStringList{QStringLiteral("ctrl+Home")} + keys);
        if (QTest::qWaitFor(documentShowsIt, setupWaitMs(10'000)))
            break;
    }
    const QString paragraph = writer.paragraphs().value(focused);
    return QTest::qWaitFor(
        [&] {
            const std::shared_ptr<AXTextField> field = g.tracker.focusedTextField(pid);
            const std::optional<TextRange> range = field ? field->selectedTextRange() : std::nullopt;
            return range && field->value() == paragraph
                   && paragraph.mid(range->location, range->length) == selected.value(focused);
        },
        setupWaitMs(deadlineMs));
}

const QStringList letter{QStringLiteral("Teh first paragraph has a mistake."), QStringLiteral("Teh second one too."),
                         QStringLiteral("A third paragraph stays.")};

struct ParagraphCase {
    const char *name;
    QStringList select; // keys from the start of the document
    QStringList selected; // what each paragraph has selected then
    int focused; // the paragraph that has the focus then
    QString requested;
    QString answer;
    QStringList after;
};

void PrintTo(const ParagraphCase &c, std::ostream *out) { *out << c.name; }

class WordProcessorDocument : public NetworkFixture, public ::testing::WithParamInterface<ParagraphCase> {};

TEST_P(WordProcessorDocument, IsCorrectedWhereTheUserSelected)
{
    const ParagraphCase &c = GetParam();
    Graph g;
    g.server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatReply(c.answer)));
    UserClipboard user;
    QTemporaryDir folder;
    WordProcessor writer(folder.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return writer.paragraphs() == letter; }, setupWaitMs(startDeadlineMs))) << "no document";
    ASSERT_TRUE(activateWindowOf(writer.pid(), setupWaitMs(deadlineMs)));
    ASSERT_TRUE(selectInDocument(g, writer, c.select, c.selected, c.focused)) << writer.selectedTexts().join(" / ").toStdString();

    Graph::pressShortcut();
    EXPECT_TRUE(QTest::qWaitFor([&] { return writer.paragraphs() == c.after; }, writerDeadlineMs))
        << writer.paragraphs().join(" / ").toStdString();
    ASSERT_TRUE(g.idleWith(replaced)) << logged(g);
    EXPECT_TRUE(requestHolds(g.server, c.requested));
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original) << "the user's clipboard is as it was";
    closeIndicator(g);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, WordProcessorDocument,
    ::testing::Values(
        ParagraphCase{"OneParagraph", {QStringLiteral("shift+End")}, {letter[0], QString(), QString()}, 0,
                      QStringLiteral("Teh first paragraph has a mistake."),
                      QStringLiteral("The first paragraph has a mistake."),
                      {QStringLiteral("The first paragraph has a mistake."), QStringLiteral("Teh second one too."),
                       QStringLiteral("A third paragraph stays.")}},
        ParagraphCase{"TwoParagraphs", {QStringLiteral("shift+Down"), QStringLiteral("shift+End")}, {letter[0], letter[1], QString()}, 1,
                      QStringLiteral("Teh first paragraph has a mistake.\\nTeh second one too."),
                      QStringLiteral("The first paragraph has a mistake.\nThe second one too."),
                      {QStringLiteral("The first paragraph has a mistake."), QStringLiteral("The second one too."),
                       QStringLiteral("A third paragraph stays.")}},
        // Each paragraph keeps its words outside the selection, and shows its part of the paste.
        ParagraphCase{"FromWithinOneParagraphIntoTheNext",
                      {QStringLiteral("ctrl+Right"), QStringLiteral("shift+Down"), QStringLiteral("shift+ctrl+Right"),
                       QStringLiteral("shift+Left")},
                      {QStringLiteral("first paragraph has a mistake."), QStringLiteral("Teh second"), QString()}, 1,
                      QStringLiteral("first paragraph has a mistake.\\nTeh second"),
                      QStringLiteral("first paragraph has a mistake.\nThe second"),
                      {QStringLiteral("Teh first paragraph has a mistake."), QStringLiteral("The second one too."),
                       QStringLiteral("A third paragraph stays.")}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RichDocuments, ABoldWordInAWordProcessorsParagraphStaysBoldAndTheUndoPutsItAllBack)
{
    Graph g;
    g.server.enqueue("/v1/chat/completions",
                     ScriptedReply::json(200, chatReply(QStringLiteral("The first paragraph is really bold."))));
    UserClipboard user;
    QTemporaryDir folder;
    WordProcessor writer(folder.path(), R"(
<text:p>Teh first paragraph is <text:span text:style-name="Bold">realy</text:span> bold.</text:p>
<text:p>A second paragraph stays.</text:p>)");
    const QStringList before{QStringLiteral("Teh first paragraph is realy bold."), QStringLiteral("A second paragraph stays.")};
    ASSERT_TRUE(QTest::qWaitFor([&] { return writer.paragraphs() == before; }, setupWaitMs(startDeadlineMs))) << "no document";
    ASSERT_EQ(writer.bold(0), QStringLiteral("realy"));
    ASSERT_TRUE(activateWindowOf(writer.pid(), setupWaitMs(deadlineMs)));
    ASSERT_TRUE(selectInDocument(g, writer, {QStringLiteral("shift+End")}, {before[0], QString()}, 0));

    Graph::pressShortcut();
    const QStringList after{QStringLiteral("The first paragraph is really bold."), before[1]};
    EXPECT_TRUE(QTest::qWaitFor([&] { return writer.paragraphs() == after; }, writerDeadlineMs))
        << writer.paragraphs().join(" / ").toStdString();
    ASSERT_TRUE(g.idleWith(replaced)) << logged(g);
    // On a busy machine the paragraph may answer the selection read late, and the copy reads it
    // instead; either way the words are written in place.
    const std::string log = logged(g);
    EXPECT_TRUE(log == "hotkey received | selection read source=accessibility length=34 | paste outcome=applied"
                || log == "hotkey received | selection read source=clipboardFallback length=34 | html not edited: pasting "
                          "plain text reason=bringsMoreThanItsText | paste outcome=applied")
        << log;
    EXPECT_EQ(writer.bold(0), QStringLiteral("really"));
    ASSERT_TRUE(std::get<Indicator::Done>(*g.indicator->state()).canUndo);

    g.indicator->onUndo();
    EXPECT_TRUE(QTest::qWaitFor([&] { return writer.paragraphs() == before; }, writerDeadlineMs))
        << writer.paragraphs().join(" / ").toStdString();
    ASSERT_TRUE(g.idleWith([](const IndicatorState &s) {
        return std::holds_alternative<Indicator::Done>(s) && std::get<Indicator::Done>(s).kind == DoneKind::restored;
    }));
    EXPECT_EQ(writer.bold(0), QStringLiteral("realy"));
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original) << "no clipboard was borrowed";
    closeIndicator(g);
}

// A 4 by 4 PNG, for an image in a document.
const char *const tinyPng = "iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAEElEQVR4nGP4z8AARwzEcQCukw/x0F8jngAAAABJRU5ErkJggg==";

TEST_F(RichDocuments, AnImageInAWordProcessorsParagraphStaysAndTheUndoPutsTheWordsBackAroundIt)
{
    Graph g;
    g.server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatReply(QStringLiteral("The  cat sat."))));
    UserClipboard user;
    QTemporaryDir folder;
    WordProcessor writer(folder.path(), QByteArray(R"(
<text:p>Teh <draw:frame xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" draw:name="picture"
 text:anchor-type="as-char" svg:width="0.4cm" svg:height="0.4cm"><draw:image><office:binary-data>)")
                                                     + tinyPng + R"(</office:binary-data></draw:image></draw:frame> cat sat.</text:p>
<text:p>A second paragraph stays.</text:p>)");
    // The image stands in the paragraph's accessible text as one object character.
    const QStringList before{QStringLiteral("Teh ") + objectCharacter + QStringLiteral(" cat sat."),
                             QStringLiteral("A second paragraph stays.")};
    ASSERT_TRUE(QTest::qWaitFor([&] { return writer.paragraphs() == before; }, setupWaitMs(startDeadlineMs)))
        << writer.paragraphs().join(" / ").toStdString();
    ASSERT_TRUE(activateWindowOf(writer.pid(), setupWaitMs(deadlineMs)));
    ASSERT_TRUE(selectInDocument(g, writer, {QStringLiteral("shift+End")}, {before[0], QString()}, 0));

    Graph::pressShortcut();
    const QStringList after{QStringLiteral("The ") + objectCharacter + QStringLiteral(" cat sat."), before[1]};
    EXPECT_TRUE(QTest::qWaitFor([&] { return writer.paragraphs() == after; }, writerDeadlineMs))
        << writer.paragraphs().join(" / ").toStdString();
    ASSERT_TRUE(g.idleWith(replaced)) << logged(g);
    // Its copy's HTML is a whole document, its words in a paragraph: no paste would bring it.
    EXPECT_EQ(logged(g), "hotkey received | selection read source=clipboardFallback length=13 | html not edited: pasting "
                         "plain text reason=bringsMoreThanItsText | paste outcome=applied");
    EXPECT_TRUE(requestHolds(g.server, QStringLiteral("Teh  cat sat.")));
    EXPECT_TRUE(requestHoldsNoObject(g.server));
    ASSERT_TRUE(std::get<Indicator::Done>(*g.indicator->state()).canUndo);

    g.indicator->onUndo();
    EXPECT_TRUE(QTest::qWaitFor([&] { return writer.paragraphs() == before; }, writerDeadlineMs))
        << writer.paragraphs().join(" / ").toStdString();
    ASSERT_TRUE(g.idleWith([](const IndicatorState &s) {
        return std::holds_alternative<Indicator::Done>(s) && std::get<Indicator::Done>(s).kind == DoneKind::restored;
    }));
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original) << "the user's clipboard is as it was";
    closeIndicator(g);
}

} // namespace
} // namespace ww::test
