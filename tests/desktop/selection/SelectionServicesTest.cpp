// Reading the selection of real applications and writing the correction back, through accessibility
// and through the clipboard, with the user's clipboard (text, HTML and an image) put back byte for
// byte by both roads, also when the target answers the copy or the paste late or never, and
// nothing written once another window took the focus. A window that claims another process is not
// that process taking the paste.
#include "app/hotkey/keyboard/KeyboardLayoutResolver.h"
#include "app/hotkey/selection/PasteService.h"
#include "app/hotkey/selection/SelectionService.h"
#include "core/async/RunToCompletion.h"
#include "platform/linux/atspi/AtspiAccessibilityTrust.h"
#include "platform/linux/atspi/ElectronApp.h"
#include "platform/linux/atspi/FocusTracker.h"
#include "platform/linux/x11/FocusInFront.h"
#include "platform/linux/x11/FrontmostWindow.h"
#include "platform/linux/x11/TargetKeyReach.h"
#include "platform/linux/x11/PrimarySelection.h"
#include "platform/linux/x11/X11Clipboard.h"
#include "platform/linux/x11/X11FrontmostProvider.h"
#include "platform/linux/x11/XTestKeyEventPoster.h"
#include "platform/linux/x11/XkbKeyboardLayout.h"
#include "tests/desktop/atspi/TextTarget.h"
#include "tests/desktop/x11/X11TestSupport.h"
#include "tests/support/fixtures/SelectionReadResultPrinter.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

// libdbus has no frame pointers: without the slow unwinder a leak inside it has no stack to match.
extern "C" const char *__asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace ww::test {
namespace {

using Toolkit = TextTarget::Toolkit;

constexpr int deadlineMs = 10'000;
const QString shown = QStringLiteral("fix teh text");
const QString corrected = QStringLiteral("fix the text");

// The two services as the application builds them, each with a key poster of its own.
struct Services {
    LeftoverWorkEnds leftovers; // after the services
    FocusTracker tracker;
    FocusInFront focus{tracker};
    ElectronInstallations electronApps;
    std::shared_ptr<SystemAccessibility> accessibility = std::make_shared<SystemAccessibility>(focus, electronApps);
    std::shared_ptr<X11FrontmostProvider> frontmost = std::make_shared<X11FrontmostProvider>();
    std::shared_ptr<X11Clipboard> clipboard = std::make_shared<X11Clipboard>();
    std::shared_ptr<TaskSleeper> sleeper = std::make_shared<TaskSleeper>();
    KeyboardLayoutResolver copyKeys{XkbKeyboardLayout::loader()};
    KeyboardLayoutResolver pasteKeys{XkbKeyboardLayout::loader()};
    const qint32 ownPid = static_cast<qint32>(QCoreApplication::applicationPid());
    SelectionService selection{parts(copyKeys)};
    PasteService paste{parts(pasteKeys)};

    SelectionCollaborators parts(KeyboardLayoutResolver &keys)
    {
        SelectionCollaborators parts{frontmost, accessibility, clipboard, std::make_shared<XTestKeyEventPoster>(keys),
                                     sleeper, ownPid};
        parts.keyReach = std::make_shared<TargetKeyReach>(frontmost, tracker);
        parts.primarySelection = std::make_shared<X11PrimarySelection>(frontmost);
        return parts;
    }

    // The frontmost application once it is the process `pid`.
    std::optional<TargetApp> frontmostIs(qint64 pid)
    {
        if (!activateWindowOf(pid))
            return std::nullopt;
        return selection.frontmostApp();
    }
    // Starts the target showing `shown` in `field` with "teh" selected, in front; with `seenByTracker`
    // also once the focus tracker sees that selection.
    std::optional<TargetApp> showInFront(TextTarget &target, const QString &field, bool seenByTracker)
    {
        if (!target.start() || !target.show(field, shown, "teh"))
            return std::nullopt;
        const std::optional<TargetApp> app = frontmostIs(target.pid());
        if (!app || app->pid != target.pid())
            return std::nullopt;
        if (seenByTracker && !trackerSeesSelection(tracker, target, "teh", deadlineMs))
            return std::nullopt;
        return app;
    }
    ReplaceOutcome write(const TargetApp &app, const SelectionReadResult &read, const QString &text)
    {
        // A paste nobody takes holds the correction for 15 s before it gives up.
        return runToCompletion(paste.replaceSelection(app, read.text(), read.source(), read.focus(), text, nullptr),
                               std::chrono::seconds(30));
    }
};

// The user's clipboard, holding each of its three formats once.
struct ThreeFormatClipboard : UserClipboard {
    ThreeFormatClipboard()
    {
        EXPECT_EQ(original.count(QStringLiteral("text/plain")), 1u);
        EXPECT_EQ(original.count(QStringLiteral("text/html")), 1u);
        EXPECT_EQ(original.count(QStringLiteral("image/png")), 1u);
    }
};

void switchAccessibilityOff()
{
    runTool(QStringLiteral("gdbus"), {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("-d"),
                                      QStringLiteral("org.a11y.Bus"), QStringLiteral("-o"), QStringLiteral("/org/a11y/bus"),
                                      QStringLiteral("-m"), QStringLiteral("org.freedesktop.DBus.Properties.Set"),
                                      QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled"), QStringLiteral("<false>")});
    ASSERT_FALSE(AtspiAccessibilityTrust().isTrusted());
}

class AccessibilityRoad : public ::testing::TestWithParam<ToolkitCase> {};

TEST_P(AccessibilityRoad, ReadsAndWritesTheFieldWithoutTouchingTheClipboard)
{
    const ToolkitCase &c = GetParam();
    Services s;
    ThreeFormatClipboard user;
    TextTarget target(c.toolkit);
    const std::optional<TargetApp> app = s.showInFront(target, c.field, true);
    ASSERT_TRUE(app);
    const int count = s.clipboard->changeCount();

    const SelectionReadResult read = runToCompletion(s.selection.read(*app));
    EXPECT_EQ(read.kind(), SelectionReadResult::Kind::selection);
    EXPECT_EQ(read.text(), "teh");
    EXPECT_EQ(read.source(), SelectionSource::accessibility);
    EXPECT_TRUE(read.focus().has_value());

    EXPECT_EQ(s.write(*app, read, "the"), ReplaceOutcome::applied);
    EXPECT_EQ(target.state(c.field).text, corrected);
    EXPECT_EQ(s.clipboard->changeCount(), count);
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original);
}

INSTANTIATE_TEST_SUITE_P(Toolkits, AccessibilityRoad,
                         ::testing::Values(ToolkitCase{"Qt", Toolkit::qt, "line"}, ToolkitCase{"Gtk", Toolkit::gtk, "entry"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ClipboardRoad, WithAccessibilityOffTheFieldIsCopiedAndPastedAndTheClipboardPutBack)
{
    switchAccessibilityOff();
    Services s;
    ThreeFormatClipboard user;
    TextTarget target(Toolkit::qt);
    const std::optional<TargetApp> app = s.showInFront(target, "line", false);
    ASSERT_TRUE(app);
    EXPECT_FALSE(s.tracker.focusedTextField(target.pid())) << "the target is not on the accessibility bus";

    const SelectionReadResult read = runToCompletion(s.selection.read(*app));
    EXPECT_EQ(read, SelectionReadResult::selection("teh", SelectionSource::clipboardFallback, std::nullopt));
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original) << "after the copy";

    EXPECT_EQ(s.write(*app, read, "the"), ReplaceOutcome::applied);
    EXPECT_TRUE(target.waitForText("line", corrected, deadlineMs)) << target.state("line").text.toStdString();
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original) << "after the paste";
}

// The program's own field had the focus last, as the editor window's has once it was open; the program
// never hears that it lost it. A target that is not on the accessibility bus, in front now, is still
// copied from and pasted into, and the user's clipboard put back.
TEST(ClipboardRoad, TheProgramsOwnEarlierFocusIsNoFocusOnceAnotherWindowIsInFront)
{
    Services s;
    ThreeFormatClipboard user;
    QWidget window;
    auto *field = new QLineEdit(QStringLiteral("own text"), &window);
    window.show();
    ASSERT_TRUE(activateWindowOf(s.ownPid));
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.tracker.focusedApplicationPID() == s.ownPid; }, deadlineMs))
        << "the tracker sees the program's own field focused";

    TextTarget target(Toolkit::gtk, {QStringLiteral("NO_AT_BRIDGE=1")});
    const std::optional<TargetApp> app = s.showInFront(target, "entry", false);
    ASSERT_TRUE(app);
    ASSERT_TRUE(QTest::qWaitFor([] { return !QGuiApplication::focusWindow(); }, deadlineMs));
    EXPECT_NE(s.tracker.focusedApplicationPID(), s.ownPid) << "the program's window lost the keyboard";

    const SelectionReadResult read = runToCompletion(s.selection.read(*app));
    EXPECT_EQ(read, SelectionReadResult::selection("teh", SelectionSource::clipboardFallback, std::nullopt));
    EXPECT_EQ(s.write(*app, read, "the"), ReplaceOutcome::applied);
    EXPECT_TRUE(target.waitForText("entry", corrected, deadlineMs)) << target.state("entry").text.toStdString();
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original) << "after the paste";
}

// Another application's field had the focus last and its window went behind just now; its toolkit
// tells that the field lost the focus only a while later (Qt), or never. A target in front that is
// not on the accessibility bus is still copied from and pasted into, and the user's clipboard put back.
TEST(ClipboardRoad, AnotherApplicationsEarlierFocusIsNoFocusOnceAnotherWindowIsInFront)
{
    Services s;
    ThreeFormatClipboard user;
    const std::pair<TextTarget::Toolkit, const char *> earlierFields[] = {{TextTarget::Toolkit::qt, "line"},
                                                                        {TextTarget::Toolkit::gtk, "entry"}};
    for (const auto &[toolkit, field] : earlierFields) {
        TextTarget earlier(toolkit);
        ASSERT_TRUE(s.showInFront(earlier, field, true)) << field << ": the tracker sees the earlier field";

        TextTarget target(TextTarget::Toolkit::gtk, {QStringLiteral("NO_AT_BRIDGE=1")});
        const std::optional<TargetApp> app = s.showInFront(target, "entry", false);
        ASSERT_TRUE(app);

        const SelectionReadResult read = runToCompletion(s.selection.read(*app));
        EXPECT_EQ(read, SelectionReadResult::selection("teh", SelectionSource::clipboardFallback, std::nullopt));
        EXPECT_EQ(s.write(*app, read, "the"), ReplaceOutcome::applied);
        EXPECT_TRUE(target.waitForText("entry", corrected, deadlineMs)) << target.state("entry").text.toStdString();
        EXPECT_EQ(formatsSeenByAnotherApplication(), user.original) << "after the paste";
    }
}

// A window of another client that claims this program's process, in front, is not the program's own:
// it gets no paste.
TEST(ClipboardRoad, AWindowClaimingThisProgramsProcessIsNotItsOwn)
{
    Services s;
    ThreeFormatClipboard user;
    TargetProcess claimant(QStringLiteral(WORDWARDEN_CLIPBOARD_PEER), {QStringLiteral("front-as"), QString::number(s.ownPid)});
    ASSERT_TRUE(claimant.waitForLine(QStringLiteral("shown")));
    ASSERT_TRUE(activateWindowOf(s.ownPid));
    EXPECT_FALSE(s.selection.frontmostApp()) << "a window that claims the program's process is no application";

    try {
        s.write(TargetApp{QString(), s.ownPid}, SelectionReadResult::selection("teh", SelectionSource::accessibility, std::nullopt),
                "the");
        ADD_FAILURE() << "pasted into a window that claims the program's process";
    } catch (const PasteError &error) {
        EXPECT_EQ(error.kind(), PasteError::Kind::focusChanged);
    }
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original);
}

struct ReadBackCase {
    const char *name;
    const char *field;
    const char *correction;
    ReplaceOutcome outcome;
};

void PrintTo(const ReadBackCase &c, std::ostream *out) { *out << c.name; }

class PasteReadBack : public ::testing::TestWithParam<ReadBackCase> {};

// Pasted into (as a listed browser always is), the field is read back: one that took the text but
// does not show it (it cuts what does not fit) is not written, and the correction waits on the clipboard.
TEST_P(PasteReadBack, APasteCountsOnlyWhereTheFieldShowsIt)
{
    const ReadBackCase &c = GetParam();
    // Every application is taken for a listed one, which is always pasted into.
    struct EveryAppListed final : ElectronAppRecognizing {
        bool isElectronApp(std::int32_t) const override { return true; }
    } const everyApp;
    Services s;
    s.accessibility = std::make_shared<SystemAccessibility>(s.tracker, everyApp);
    PasteService paste{s.parts(s.pasteKeys)};
    ThreeFormatClipboard user;
    TextTarget target(Toolkit::qt);
    const std::optional<TargetApp> app = s.showInFront(target, c.field, true);
    ASSERT_TRUE(app);
    const SelectionReadResult read = runToCompletion(s.selection.read(*app));
    ASSERT_EQ(read.text(), "teh");

    EXPECT_EQ(runToCompletion(paste.replaceSelection(*app, read.text(), read.source(), read.focus(), QString(c.correction), nullptr)),
              c.outcome);
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original);
}

INSTANTIATE_TEST_SUITE_P(Fields, PasteReadBack,
                         ::testing::Values(ReadBackCase{"ShowsIt", "line", "the", ReplaceOutcome::applied},
                                           ReadBackCase{"CutsIt", "limited", "the very", ReplaceOutcome::notWritten}),
                         [](const auto &info) { return std::string(info.param.name); });

struct TerminalCase {
    const char *name;
    bool afterAQtApplication; // whose focused element still reads focused on the accessibility bus
};

void PrintTo(const TerminalCase &c, std::ostream *out) { *out << c.name; }

class XtermRoad : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(XtermRoad, IsReadThroughPrimaryAndNeverPastedInto)
{
    Services s;
    ThreeFormatClipboard user;
    TextTarget before(Toolkit::qt);
    if (GetParam().afterAQtApplication) {
        ASSERT_TRUE(s.showInFront(before, "line", true));
    }
    Xterm xterm(user.folder.folder.path());
    ASSERT_TRUE(xterm.started());
    const std::optional<TargetApp> app = s.frontmostIs(xterm.pid());
    ASSERT_TRUE(app && app->pid == xterm.pid());
    ASSERT_TRUE(xterm.selectFirstLine());

    const SelectionReadResult read = runToCompletion(s.selection.read(*app));
    EXPECT_EQ(read.kind(), SelectionReadResult::Kind::selection);
    EXPECT_EQ(read.text().trimmed(), "teh text");
    EXPECT_EQ(read.source(), SelectionSource::clipboardFallback);
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original) << "after the read";

    // A paste would be typed at its prompt: none is sent, the correction is left for the user.
    EXPECT_EQ(s.write(*app, read, "the text\n"), ReplaceOutcome::notWritten);
    EXPECT_FALSE(QTest::qWaitFor([&] { return !xterm.received().isEmpty(); }, 1000)) << xterm.received().toStdString();
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original) << "after the refused paste";
}

INSTANTIATE_TEST_SUITE_P(Terminals, XtermRoad,
                         ::testing::Values(TerminalCase{"Alone", false}, TerminalCase{"AfterAQtApplication", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// A VTE terminal in a window no name marks as one is known by its accessible role alone (the
// pseudo-terminal it holds counts only where accessibility tells nothing): its selection is read
// without a key, and no paste is typed at its prompt.
TEST(TerminalRoad, ATerminalKnownOnlyByItsAccessibleRoleGetsNoKey)
{
    Services s;
    ThreeFormatClipboard user;
    VteTerminalTarget vte(QStringLiteral("ls teh files"), user.folder.folder.path());
    const std::optional<TargetApp> app = s.frontmostIs(vte.pid());
    ASSERT_TRUE(app && app->pid == vte.pid());
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.tracker.focusIsInTerminal(app->pid) == true; }, deadlineMs));
    EXPECT_EQ(s.parts(s.copyKeys).keyReach->reach(*app), KeyReach::terminal);

    const SelectionReadResult read = runToCompletion(s.selection.read(*app));
    EXPECT_EQ(read.kind(), SelectionReadResult::Kind::selection);
    EXPECT_EQ(read.text().trimmed(), "ls teh files");
    EXPECT_EQ(s.write(*app, read, QStringLiteral("ls the files\n")), ReplaceOutcome::notWritten);
    EXPECT_FALSE(QTest::qWaitFor([&] { return !vte.received().isEmpty(); }, 1000)) << vte.received().toStdString();
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original);
}

TEST(ClipboardRoad, AnXtermWithoutASelectionIsNotGivenAnotherApplicationsPrimary)
{
    Services s;
    ThreeFormatClipboard user;
    X11Clipboard primary(QClipboard::Selection);
    primary.writeTransient(QStringLiteral("selected somewhere else")); // this process owns PRIMARY
    Xterm xterm(user.folder.folder.path());
    ASSERT_TRUE(xterm.started());
    const std::optional<TargetApp> app = s.frontmostIs(xterm.pid());
    ASSERT_TRUE(app && app->pid == xterm.pid());

    EXPECT_EQ(runToCompletion(s.selection.read(*app)), SelectionReadResult::unreadable(UnreadableReason::terminalGaveNothing));
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original);
    EXPECT_FALSE(QTest::qWaitFor([&] { return !xterm.received().isEmpty(); }, 500)) << xterm.received().toStdString();
}

// A busy target: it takes the shortcut's keys only once it runs again, `lateMs` after they were
// sent, well past the least waits (600 ms for a copy, 450 ms for a paste, 4 s before a paste is
// only held for it), or not before the end.
struct BusyTarget {
    TextTarget &target;
    explicit BusyTarget(TextTarget &target, int lateMs) : target(target)
    {
        target.stop();
        if (lateMs >= 0)
            QTimer::singleShot(lateMs, [&target] { target.resume(); });
    }
    ~BusyTarget() { target.resume(); }
};

// The copy and paste road into a Qt field, with accessibility off.
class QtFieldByCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        switchAccessibilityOff();
        s.emplace();
        app = s->showInFront(target, "line", false);
        ASSERT_TRUE(app);
    }

    std::optional<Services> s;
    ThreeFormatClipboard user;
    TextTarget target{Toolkit::qt};
    std::optional<TargetApp> app;
};

// A target that takes the clipboard a second time for one copy, after the user's clipboard went
// back: that copy is taken back off too, and the paste afterwards still finds the user's clipboard
// to put back.
TEST_F(QtFieldByCopy, ATargetThatTakesTheClipboardTwiceForOneCopyLeavesTheUsersClipboard)
{
    ASSERT_TRUE(target.copyTwice(700));
    const SelectionReadResult read = runToCompletion(s->selection.read(*app));
    EXPECT_EQ(read, SelectionReadResult::selection("teh", SelectionSource::clipboardFallback, std::nullopt));
    ASSERT_TRUE(QTest::qWaitFor([&] { return target.copies() >= 2; }, deadlineMs)) << "the target's second copy";
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->clipboard->ownerPid() != app->pid; }, deadlineMs))
        << "the target kept the clipboard";
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original) << "after the second copy";

    EXPECT_EQ(s->write(*app, read, "the"), ReplaceOutcome::applied);
    EXPECT_TRUE(target.waitForText("line", corrected, deadlineMs)) << target.state("line").text.toStdString();
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original) << "after the paste";
}

// The same road into a target that is busy while it is pasted into.
class BusyTargetRoad : public QtFieldByCopy {
protected:
    // Pastes the correction of `read` while the target is busy for `lateMs`: it takes the correction
    // once it runs again, and the user's clipboard is back.
    void pastedWhileBusyFor(const SelectionReadResult &read, int lateMs)
    {
        {
            const BusyTarget busy(target, lateMs);
            EXPECT_EQ(s->write(*app, read, "the"), ReplaceOutcome::applied) << "busy for " << lateMs << " ms";
        }
        EXPECT_TRUE(target.waitForText("line", corrected, deadlineMs)) << target.state("line").text.toStdString();
        EXPECT_EQ(formatsSeenByAnotherApplication(), user.original) << "after the late paste";
    }
};

// A target that pastes late still gets the correction, never the user's clipboard; one that never
// takes it gets nothing, and the user's clipboard is theirs either way.
TEST_F(BusyTargetRoad, ThePasteWaitsForTheTargetToTakeIt)
{
    const SelectionReadResult read = runToCompletion(s->selection.read(*app));
    ASSERT_EQ(read, SelectionReadResult::selection("teh", SelectionSource::clipboardFallback, std::nullopt));
    pastedWhileBusyFor(read, 2000);

    ASSERT_TRUE(target.show("line", shown, "teh"));
    ASSERT_TRUE(s->frontmostIs(target.pid()));
    try {
        const BusyTarget never(target, -1);
        s->write(*app, read, "the");
        ADD_FAILURE() << "a paste nobody took was reported as written";
    } catch (const PasteError &error) {
        EXPECT_EQ(error.kind(), PasteError::Kind::notTaken);
    }
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original) << "after the paste nobody took";
}

// A target busy past the wait for the paste runs the queued paste once it runs again: the
// correction is still on the clipboard for it, never the user's old clipboard, and the user's
// clipboard goes back once it took it.
TEST_F(BusyTargetRoad, APasteTheTargetTakesPastTheWaitBringsTheCorrection)
{
    const SelectionReadResult read = runToCompletion(s->selection.read(*app));
    ASSERT_EQ(read, SelectionReadResult::selection("teh", SelectionSource::clipboardFallback, std::nullopt));
    pastedWhileBusyFor(read, 6000);
}

// A window of another client that claims the target's process takes the paste while the target
// does not: that is not the target taking it.
TEST_F(BusyTargetRoad, AWindowClaimingTheTargetsProcessIsNotTheTargetTakingThePaste)
{
    const SelectionReadResult read = runToCompletion(s->selection.read(*app));
    ASSERT_EQ(read, SelectionReadResult::selection("teh", SelectionSource::clipboardFallback, std::nullopt));
    TargetProcess claimant(QStringLiteral(WORDWARDEN_CLIPBOARD_PEER), {QStringLiteral("take-as"), QString::number(app->pid)});
    ASSERT_TRUE(claimant.waitForLine(QStringLiteral("watching")));

    try {
        const BusyTarget never(target, -1);
        s->write(*app, read, "the");
        ADD_FAILURE() << "a paste only another client took was reported as written";
    } catch (const PasteError &error) {
        EXPECT_EQ(error.kind(), PasteError::Kind::notTaken);
    }
    EXPECT_TRUE(claimant.linesStartingWith(QStringLiteral("took ")).contains(QStringLiteral("the")))
        << "the claimant took the paste";
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original);
}

// A target that answers the copy after the wait takes the user's clipboard for its copy: it is put
// back once that copy comes.
TEST_F(BusyTargetRoad, ALateCopyIsTakenBackOffTheUsersClipboard)
{
    const int before = s->clipboard->changeCount();
    {
        const BusyTarget busy(target, 2000);
        const SelectionReadResult read = runToCompletion(s->selection.read(*app));
        // Only a target that shows its selection in PRIMARY is waited for longer; a copy seen just
        // before its owner answers is one not handed over in time.
        if (read.kind() == SelectionReadResult::Kind::selection)
            EXPECT_EQ(read.text(), "teh");
        else if (read.kind() == SelectionReadResult::Kind::unreadable)
            EXPECT_EQ(read, SelectionReadResult::unreadable(UnreadableReason::copyNotHandedOver));
        else
            EXPECT_EQ(read, SelectionReadResult::empty());
    }
    // The target's copy, then the user's clipboard back.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return s->clipboard->changeCount() >= before + 2 && s->clipboard->ownerPid() != app->pid; }, deadlineMs));
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original);
}

struct SlowOwnerCase {
    const char *name;
    int delayMs; // negative: never
};

void PrintTo(const SlowOwnerCase &c, std::ostream *out) { *out << c.name; }

class SlowClipboardOwner : public ::testing::TestWithParam<SlowOwnerCase> {};

// An owner that answers after the half second the services wait for it, or never: its clipboard
// cannot be saved, so neither road borrows it. The copy sends no Ctrl+C and reads as unreadable,
// the paste sends nothing, and the owner keeps its clipboard with what it held.
TEST_P(SlowClipboardOwner, NeitherRoadBorrowsAClipboardThatCannotBePutBack)
{
    switchAccessibilityOff();
    Services s;
    TextTarget target(Toolkit::qt);
    const std::optional<TargetApp> app = s.showInFront(target, "line", false);
    ASSERT_TRUE(app);
    // Read before the owner comes: a write of this selection takes the paste road.
    const SelectionReadResult read = runToCompletion(s.selection.read(*app));
    ASSERT_EQ(read, SelectionReadResult::selection("teh", SelectionSource::clipboardFallback, std::nullopt));

    const int before = s.clipboard->changeCount();
    ww::test::SlowClipboardOwner owner(QStringLiteral("slow words"), GetParam().delayMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.clipboard->changeCount() != before; }, deadlineMs));
    const int owned = s.clipboard->changeCount();

    EXPECT_EQ(runToCompletion(s.selection.read(*app)), SelectionReadResult::unreadable(UnreadableReason::clipboardUnreadable));
    try {
        s.write(*app, read, "the");
        ADD_FAILURE() << "pasted over a clipboard that could not be put back";
    } catch (const PasteError &error) {
        EXPECT_EQ(error.kind(), PasteError::Kind::clipboardUnreadable);
    }

    EXPECT_FALSE(target.waitForText("line", corrected, 1000)) << "a paste reached the target";
    EXPECT_EQ(target.state("line").text, shown);
    EXPECT_EQ(s.clipboard->changeCount(), owned) << "a copy or a paste took the clipboard";
    if (GetParam().delayMs >= 0) {
        const Formats held = formatsSeenByAnotherApplication();
        ASSERT_EQ(held.count(QStringLiteral("text/plain")), 1u);
        EXPECT_EQ(held.at(QStringLiteral("text/plain")), fingerprint("slow words"));
    }
}

INSTANTIATE_TEST_SUITE_P(Owners, SlowClipboardOwner,
                         ::testing::Values(SlowOwnerCase{"AnsweringAfter700ms", 700}, SlowOwnerCase{"NeverAnswering", -1}),
                         [](const auto &info) { return std::string(info.param.name); });

struct SwitchCase {
    const char *name;
    bool accessibilityOn;
};

void PrintTo(const SwitchCase &c, std::ostream *out) { *out << c.name; }

class FocusTaken : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(FocusTaken, AnotherWindowInFrontBeforeTheWriteGetsNothing)
{
    if (!GetParam().accessibilityOn)
        switchAccessibilityOff();
    Services s;
    ThreeFormatClipboard user;
    TextTarget target(Toolkit::qt);
    const std::optional<TargetApp> app = s.showInFront(target, "line", GetParam().accessibilityOn);
    ASSERT_TRUE(app);
    const SelectionReadResult read = runToCompletion(s.selection.read(*app));
    ASSERT_EQ(read.text(), "teh");
    ASSERT_EQ(read.source(), GetParam().accessibilityOn ? SelectionSource::accessibility : SelectionSource::clipboardFallback);

    // While the model works the user goes to another application.
    GtkEntryTarget other(QStringLiteral("other words"));
    ASSERT_TRUE(s.frontmostIs(other.pid()));
    try {
        s.write(*app, read, "the");
        ADD_FAILURE() << "written although another window had the focus";
    } catch (const PasteError &error) {
        EXPECT_EQ(error.kind(), PasteError::Kind::focusChanged);
    }
    EXPECT_FALSE(other.waitForLine(QStringLiteral("text:"), 1000).has_value()) << "the other window was written to";
    EXPECT_EQ(target.state("line").text, shown);
    EXPECT_EQ(formatsSeenByAnotherApplication(), user.original);
}

INSTANTIATE_TEST_SUITE_P(Roads, FocusTaken,
                         ::testing::Values(SwitchCase{"AfterAnAccessibilityRead", true},
                                           SwitchCase{"AfterACopy", false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace ww::test
