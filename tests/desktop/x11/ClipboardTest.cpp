// The clipboard on a real X server, owned by another application: every format copied and put
// back byte for byte, the transient write marked for clipboard managers, and an owner that answers
// late or never giving no snapshot within the wait instead of stalling.
#include "X11TestSupport.h"

#include "core/async/RunToCompletion.h"
#include "platform/linux/x11/X11Clipboard.h"
#include "tests/support/fixtures/SetupWait.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>

#include <map>

#include <signal.h>

namespace ww::test {
namespace {

TEST(ClipboardTest, SnapshotOfTextHtmlAndImageIsRestoredByteForByte)
{
    const QByteArray png = noisePng();
    ASSERT_GT(png.size(), 300'000);
    TemporarySettings folder; // a temporary folder for the picture
    const QString pngPath = folder.folder.filePath(QStringLiteral("noise.png"));
    QFile file(pngPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
    file.close();

    X11Clipboard clipboard;
    const int before = clipboard.changeCount();
    TargetProcess owner(QStringLiteral(WORDWARDEN_CLIPBOARD_PEER),
                        {QStringLiteral("own"), QStringLiteral("plain words"), QStringLiteral("<b>bold</b> words"), pngPath});
    ASSERT_TRUE(owner.waitForLine(QStringLiteral("owned")).has_value());
    EXPECT_TRUE(QTest::qWaitFor([&] { return clipboard.changeCount() != before; }, 5000)) << "another owner is a change";
    const Formats original = formatsSeenByAnotherApplication();
    ASSERT_EQ(original.count(QStringLiteral("image/png")), 1u);
    EXPECT_EQ(original.at(QStringLiteral("image/png")), fingerprint(png));

    const std::optional<PasteboardSnapshot> saved = runToCompletion(clipboard.snapshot());
    ASSERT_TRUE(saved);
    const PasteboardSnapshot &snapshot = *saved;
    ASSERT_EQ(snapshot.items.size(), 1);
    std::map<QString, QByteArray> entries;
    for (const PasteboardSnapshot::Entry &entry : snapshot.items[0])
        entries[entry.type] = entry.data;
    EXPECT_EQ(entries[QStringLiteral("text/plain")], "plain words");
    EXPECT_EQ(entries[QStringLiteral("text/html")], "<b>bold</b> words");
    EXPECT_EQ(entries[QStringLiteral("image/png")], png);
    EXPECT_EQ(entries.count(QStringLiteral("TARGETS")), 0u);

    const int beforeWrite = clipboard.changeCount();
    clipboard.writeTransient(QStringLiteral("borrowed"));
    EXPECT_NE(clipboard.changeCount(), beforeWrite);
    EXPECT_EQ(clipboard.readString(), "borrowed");
    const Formats borrowed = formatsSeenByAnotherApplication();
    EXPECT_EQ(borrowed.count(QStringLiteral("image/png")), 0u) << "the borrowed clipboard holds only the text";
    EXPECT_EQ(borrowed.count(QStringLiteral("org.nspasteboard.TransientType")), 1u);
    EXPECT_EQ(borrowed.count(QStringLiteral("x-kde-passwordManagerHint")), 1u);
    EXPECT_EQ(borrowed.at(QStringLiteral("x-kde-passwordManagerHint")), fingerprint("secret"));

    clipboard.restore(snapshot);
    const Formats restored = formatsSeenByAnotherApplication();
    for (const auto &[type, print] : original) {
        ASSERT_EQ(restored.count(type), 1u) << type.toStdString();
        EXPECT_EQ(restored.at(type), print) << type.toStdString();
    }
}

// An owner that was too busy to answer once is asked again on the next read: once it answers, its
// clipboard is read whole.
TEST(ClipboardTest, AnOwnerBusyOnceIsAskedAgainAndReadWhole)
{
    const QByteArray png = noisePng();
    TemporarySettings folder;
    const QString pngPath = folder.folder.filePath(QStringLiteral("noise.png"));
    QFile file(pngPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
    file.close();

    X11Clipboard clipboard;
    const int before = clipboard.changeCount();
    TargetProcess owner(QStringLiteral(WORDWARDEN_CLIPBOARD_PEER),
                        {QStringLiteral("own"), QStringLiteral("plain words"), QStringLiteral("<b>bold</b> words"), pngPath});
    ASSERT_TRUE(owner.waitForLine(QStringLiteral("owned")).has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return clipboard.changeCount() != before; }, 5000));

    ASSERT_EQ(::kill(static_cast<pid_t>(owner.pid()), SIGSTOP), 0);
    EXPECT_EQ(runToCompletion(clipboard.snapshot()), std::nullopt) << "a busy owner gives no snapshot";
    ASSERT_EQ(::kill(static_cast<pid_t>(owner.pid()), SIGCONT), 0);

    // A resumed owner first works through what it was asked while stopped; on a busy machine that
    // can outlast one read's wait, so reads are repeated until it has caught up.
    std::optional<PasteboardSnapshot> saved;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (saved = runToCompletion(clipboard.snapshot())).has_value(); }, 10'000))
        << "the owner answers again";
    std::map<QString, QByteArray> entries;
    for (const PasteboardSnapshot::Entry &entry : saved->items.value(0))
        entries[entry.type] = entry.data;
    EXPECT_EQ(entries[QStringLiteral("text/plain")], "plain words");
    EXPECT_EQ(entries[QStringLiteral("image/png")], png);
}

// An owner catching up after a stall first answers an earlier request of a window with the same id,
// whose property is gone: the snapshot and the copy's read wait for the answer to their own request
// instead of taking that one for an owner with nothing on offer.
TEST(ClipboardTest, AnAnswerToAnEarlierRequestIsNotTakenForThisOne)
{
    X11Clipboard clipboard;
    const int before = clipboard.changeCount();
    TargetProcess owner(QStringLiteral(WORDWARDEN_CLIPBOARD_PEER), {QStringLiteral("own-late"), QStringLiteral("plain words")});
    ASSERT_TRUE(owner.waitForLine(QStringLiteral("owned")).has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return clipboard.changeCount() != before; }, setupWaitMs(5000)));

    // A busy machine may keep the owner from answering within its half second: it is asked again.
    std::optional<PasteboardSnapshot> saved = runToCompletion(clipboard.snapshot());
    for (int asked = 1; !saved && asked < 20; ++asked)
        saved = runToCompletion(clipboard.snapshot());
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->items.size(), 1) << "the owner's offer is in the snapshot";
    std::map<QString, QByteArray> entries;
    for (const PasteboardSnapshot::Entry &entry : saved->items[0])
        entries[entry.type] = entry.data;
    EXPECT_EQ(entries[QStringLiteral("text/plain")], "plain words");

    CopiedContents copied = runToCompletion(clipboard.readCopy(0));
    for (int asked = 1; !copied.text && asked < 5; ++asked)
        copied = runToCompletion(clipboard.readCopy(0));
    EXPECT_EQ(copied.text, QStringLiteral("plain words"));
}

// The text left for the user replaces whatever another application offered, and is plain text alone.
TEST(ClipboardTest, WriteLeavesOnlyThePlainTextForTheUser)
{
    TemporarySettings folder;
    const QString pngPath = folder.folder.filePath(QStringLiteral("dot.png"));
    QImage dot(2, 2, QImage::Format_RGB32);
    dot.fill(Qt::red);
    ASSERT_TRUE(dot.save(pngPath));
    X11Clipboard clipboard;
    for (const QString &text : {QStringLiteral("The cat sat."), QString()}) {
        SCOPED_TRACE(text.toStdString());
        const int before = clipboard.changeCount();
        TargetProcess owner(QStringLiteral(WORDWARDEN_CLIPBOARD_PEER),
                            {QStringLiteral("own"), QStringLiteral("old words"), QStringLiteral("<i>old</i>"), pngPath});
        ASSERT_TRUE(owner.waitForLine(QStringLiteral("owned")).has_value());
        ASSERT_TRUE(QTest::qWaitFor([&] { return clipboard.changeCount() != before; }, 5000));

        clipboard.write(text);
        const Formats seen = formatsSeenByAnotherApplication();
        ASSERT_EQ(seen.count(QStringLiteral("text/plain")), 1u);
        EXPECT_EQ(seen.at(QStringLiteral("text/plain")), fingerprint(text.toUtf8()));
        for (const auto &[type, print] : seen) {
            const bool plainText = type.startsWith("text/plain") || type == "UTF8_STRING" || type == "STRING" ||
                                   type == "TEXT" || type == "COMPOUND_TEXT" || type == "TARGETS" ||
                                   type == "MULTIPLE" || type == "TIMESTAMP" || type == "SAVE_TARGETS";
            EXPECT_TRUE(plainText) << type.toStdString() << " is not plain text";
        }
        EXPECT_EQ(clipboard.readString(), text);
    }
}

// A client that asks for the clipboard this program owns thousands of times at once has its first
// requests answered and the rest refused at once, and the program's event loop goes on meanwhile:
// looking up each request's process on the server, and Qt answering each, once held it for tens of
// seconds.
TEST(ClipboardTest, AFloodOfRequestsIsRefusedPastItsBoundWhileTheProgramGoesOn)
{
    X11Clipboard clipboard;
    clipboard.write(QStringLiteral("The corrected text."));
    ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::clipboard()->ownsClipboard(); }, 5000));

    const EventLoopPauses pauses;
    constexpr int requests = 20'000;
    QElapsedTimer took;
    took.start();
    TargetProcess flood(QStringLiteral(WORDWARDEN_CLIPBOARD_PEER), {QStringLiteral("flood"), QString::number(requests)});
    const std::optional<QString> counts = flood.waitForLine(QStringLiteral("answered "), 120'000);
    const qint64 longestGapMs = pauses.longestMs();
    ASSERT_TRUE(counts) << "the flood was not answered within two minutes";
    const QStringList numbers = counts->split(u' ');
    ASSERT_EQ(numbers.size(), 3);
    const int answered = numbers[0].toInt();
    const int refused = numbers[2].toInt();
    std::printf("%d requests: %d answered, %d refused in %lld ms; the longest pause of the event loop %lld ms\n",
                requests, answered, refused, static_cast<long long>(took.elapsed()), static_cast<long long>(longestGapMs));
    EXPECT_EQ(answered + refused, requests) << "every request has its answer";
    EXPECT_GT(answered, 0);
    EXPECT_GT(refused, requests / 2) << "most of the flood is refused";
    // A second on an idle machine; on a loaded one the program has its share of a core only.
    EXPECT_LT(longestGapMs, setupWaitMs(1000)) << "the program went on with its other events";
    EXPECT_EQ(clipboard.readString(), QStringLiteral("The corrected text.")) << "the clipboard is still the program's";
}

TEST(ClipboardTest, EmptySnapshotClearsTheClipboard)
{
    X11Clipboard clipboard;
    clipboard.writeTransient(QStringLiteral("borrowed"));
    clipboard.restore(PasteboardSnapshot{});
    EXPECT_EQ(clipboard.readString(), QString()) << "an empty clipboard holds no text";
    EXPECT_EQ(runToCompletion(clipboard.snapshot()), PasteboardSnapshot{}) << "an empty clipboard is read, and empty";
}

// An owner that answers later than the half second waited for it, or never, gives no snapshot (not
// an empty one, which a restore would put back as an empty clipboard) and no text, without
// stalling; it keeps the clipboard.
TEST(ClipboardTest, OwnerThatAnswersLateOrNeverGivesNoSnapshotWithinTheWait)
{
    const auto noSnapshotQuickly = [](X11Clipboard &clipboard) {
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(runToCompletion(clipboard.snapshot()), std::nullopt);
        EXPECT_EQ(clipboard.readString(), std::nullopt);
        EXPECT_LT(timer.elapsed(), 1500) << "half a second for the owner to answer, once";
        EXPECT_FALSE(QGuiApplication::clipboard()->ownsClipboard());
    };
    {
        OtherClient hung;
        hung.ownClipboardWithoutAnswering();
        X11Clipboard clipboard;
        noSnapshotQuickly(clipboard);
    }
    X11Clipboard clipboard;
    const int before = clipboard.changeCount();
    SlowClipboardOwner slow(QStringLiteral("slow words"), 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return clipboard.changeCount() != before; }, 5000));
    noSnapshotQuickly(clipboard);
    EXPECT_EQ(formatsSeenByAnotherApplication().count(QStringLiteral("text/plain")), 1u) << "the owner still answers, late";
}

// Each format is read on its own: one the owner refuses has nothing to put back, one it gives with
// no bytes goes back empty, and one it never answers leaves the clipboard unborrowed.
TEST(ClipboardTest, TheSnapshotTakesEachFormatAsItsOwnerAnswersIt)
{
    const QString format = QStringLiteral("application/x-wordwarden-extra");
    const struct {
        const char *answer;
        bool borrowed; // a snapshot to put back
        bool keptEmpty; // the format in it, with no bytes
    } cases[] = {
        {"refuse", true, false},
        {"empty", true, true},
        {"silent", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        X11Clipboard clipboard;
        const int before = clipboard.changeCount();
        TargetProcess owner(QStringLiteral(WORDWARDEN_CLIPBOARD_PEER),
                            {QStringLiteral("own-partly"), QStringLiteral("plain words"), format, QString::fromLatin1(c.answer)});
        ASSERT_TRUE(owner.waitForLine(QStringLiteral("owned")).has_value());
        ASSERT_TRUE(QTest::qWaitFor([&] { return clipboard.changeCount() != before; }, 5000));

        // A busy machine may keep the owner from answering within its half second: it is asked again.
        std::optional<PasteboardSnapshot> saved = runToCompletion(clipboard.snapshot());
        for (int asked = 1; !saved && c.borrowed && asked < 20; ++asked)
            saved = runToCompletion(clipboard.snapshot());
        ASSERT_EQ(saved.has_value(), c.borrowed);
        if (!saved) {
            EXPECT_FALSE(QGuiApplication::clipboard()->ownsClipboard()) << "the owner keeps its clipboard";
            continue;
        }
        ASSERT_EQ(saved->items.size(), 1);
        std::map<QString, QByteArray> entries;
        for (const PasteboardSnapshot::Entry &entry : saved->items[0])
            entries[entry.type] = entry.data;
        EXPECT_EQ(entries[QStringLiteral("text/plain")], "plain words");
        EXPECT_EQ(entries.count(format), c.keptEmpty ? 1u : 0u);
        if (c.keptEmpty) {
            EXPECT_EQ(entries[format], QByteArray());
        }

        clipboard.writeTransient(QStringLiteral("borrowed"));
        clipboard.restore(*saved);
        EXPECT_EQ(clipboard.readString(), "plain words");
        EXPECT_EQ(formatsSeenByAnotherApplication().count(format), c.keptEmpty ? 1u : 0u);
    }
}

// Owners that answer each format late, offer thousands of formats, hand more bytes than a snapshot
// holds (announced or not) or never answer: no snapshot within about a second, while the event loop
// goes on and the memory the program takes stays bounded.
TEST(ClipboardTest, HostileOwnersGiveNoSnapshotWithoutStallingTheProgram)
{
    const struct {
        const char *owner;
        QStringList arguments;
    } cases[] = {
        {"answers each of 16 formats after 300 ms", {"own-slowly", "words", "300", "12"}},
        {"offers 2,000 formats", {"own-many", "2000"}},
        {"hands 200 MiB announced as 1 MiB", {"own-stream", "200", "1"}},
        {"announces 200 MiB", {"own-stream", "200", "200"}},
        {"never answers", {"own-slowly", "words", "never"}},
    };
    constexpr qint64 mib = 1024 * 1024;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.owner);
        X11Clipboard clipboard;
        handleServerEventsSoFar(); // the last owner's end is no change of this one
        const int before = clipboard.changeCount();
        TargetProcess owner(QStringLiteral(WORDWARDEN_CLIPBOARD_PEER), c.arguments);
        ASSERT_TRUE(owner.waitForLine(QStringLiteral("owned")).has_value());
        ASSERT_TRUE(QTest::qWaitFor([&] { return clipboard.changeCount() != before; }, setupWaitMs(5000)));

        resetResidentPeak();
        const qint64 residentBefore = residentBytes();
        const EventLoopPauses pauses;
        QElapsedTimer took;
        took.start();
        const std::optional<PasteboardSnapshot> saved = runToCompletion(clipboard.snapshot());
        const qint64 tookMs = took.elapsed();
        const qint64 longestPauseMs = pauses.longestMs();
        const qint64 grewMib = (residentPeakBytes() - residentBefore) / mib;
        std::printf("an owner that %s: no snapshot after %lld ms, the event loop's longest pause %lld ms, "
                    "memory at most %lld MiB more\n",
                    c.owner, static_cast<long long>(tookMs), static_cast<long long>(longestPauseMs),
                    static_cast<long long>(grewMib));
        EXPECT_EQ(saved, std::nullopt);
        EXPECT_LT(tookMs, 1000 + setupWaitMs(500)) << "a second for the whole snapshot";
        EXPECT_LT(longestPauseMs, setupWaitMs(250)) << "the program went on meanwhile";
        EXPECT_LT(grewMib, 100) << "no more than a snapshot's bound of 64 MiB is taken";
    }
}

// A format handed in pieces (INCR), larger than its announcement yet within the bound, is read whole
// and byte for byte while the event loop goes on.
TEST(ClipboardTest, AFormatInPiecesIsReadWholeOffTheEventLoop)
{
    X11Clipboard clipboard;
    const int before = clipboard.changeCount();
    TargetProcess owner(QStringLiteral(WORDWARDEN_CLIPBOARD_PEER), {QStringLiteral("own-stream"), QStringLiteral("8"), QStringLiteral("1")});
    ASSERT_TRUE(owner.waitForLine(QStringLiteral("owned")).has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return clipboard.changeCount() != before; }, setupWaitMs(5000)));

    // A busy machine may keep the owner from answering within its time: it is asked again.
    std::optional<PasteboardSnapshot> saved;
    qint64 longestPauseMs = 0;
    for (int asked = 0; !saved && asked < 10; ++asked) {
        const EventLoopPauses pauses;
        saved = runToCompletion(clipboard.snapshot());
        longestPauseMs = std::max(longestPauseMs, pauses.longestMs());
    }
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->items.size(), 1);
    ASSERT_EQ(saved->items[0].size(), 1);
    EXPECT_EQ(saved->items[0][0].type, QStringLiteral("application/x-wordwarden-stream"));
    EXPECT_EQ(saved->items[0][0].data, QByteArray(8 * 1024 * 1024, 'w'));
    EXPECT_LT(longestPauseMs, setupWaitMs(250)) << "the program went on meanwhile";
}

// After a copy its text and then its HTML are read from the owner off the event loop, each within a
// bound of time and the HTML within its bytes: an owner that stalls, answers each format late, stops
// handing its HTML over or hands over far too much gives what came in time, the program going on
// meanwhile and its memory no more than the bound. Without a text the read says why: none offered,
// none handed over in time, or too much of it.
TEST(ClipboardTest, ACopysTextAndHtmlAreReadWithinTheirBoundsWhileTheProgramGoesOn)
{
    constexpr qsizetype htmlBound = qsizetype{2} * 1024 * 1024;
    const QString text = QStringLiteral("Ein Büro für 😀 ünd Öl");
    const QByteArray html = QStringLiteral("<b>Büro</b> für 😀").toUtf8();
    using NoText = CopiedContents::NoText;
    const struct {
        const char *owner;
        QStringList mode;
        bool textRead;
        bool htmlRead;
        NoText noText = NoText::notOffered; // where no text is read
    } cases[] = {
        {"answers at once", {"prompt"}, true, true},
        {"answers each format after 300 ms", {"slow", "300"}, true, true},
        {"stalls after naming its formats", {"stall"}, false, false, NoText::notHandedOver},
        {"answers each format after 4 s", {"slow", "4000"}, false, false, NoText::notHandedOver},
        {"stops its HTML after two pieces", {"html-stops"}, true, false},
        {"hands 50 MiB of HTML", {"html-huge", "50"}, true, false},
        {"hands 20 MiB of text", {"text-huge", "20"}, false, false, NoText::tooLarge},
        {"offers its HTML without a text", {"html-only"}, false, false, NoText::notOffered},
    };
    constexpr qint64 mib = 1024 * 1024;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.owner);
        X11Clipboard clipboard;
        handleServerEventsSoFar(); // the last owner's end is no change of this one
        const int before = clipboard.changeCount();
        TargetProcess owner(QStringLiteral(WORDWARDEN_CLIPBOARD_PEER),
                            QStringList{QStringLiteral("own-copy"), text, QString::fromUtf8(html)} + c.mode);
        ASSERT_TRUE(owner.waitForLine(QStringLiteral("owned")).has_value());
        ASSERT_TRUE(QTest::qWaitFor([&] { return clipboard.changeCount() != before; }, setupWaitMs(5000)));

        // A busy machine may keep a prompt owner from answering in time: it is asked again.
        CopiedContents copied;
        qint64 tookMs = 0;
        qint64 longestPauseMs = 0;
        qint64 grewMib = 0;
        for (int asked = 0; asked < (c.textRead ? 5 : 1) && (asked == 0 || !copied.text); ++asked) {
            resetResidentPeak();
            const qint64 residentBefore = residentBytes();
            const EventLoopPauses pauses;
            QElapsedTimer took;
            took.start();
            copied = runToCompletion(clipboard.readCopy(htmlBound));
            tookMs = took.elapsed();
            longestPauseMs = pauses.longestMs();
            grewMib = std::max(grewMib, (residentPeakBytes() - residentBefore) / mib);
        }
        std::printf("an owner that %s: read after %lld ms, the event loop's longest pause %lld ms, "
                    "memory at most %lld MiB more\n",
                    c.owner, static_cast<long long>(tookMs), static_cast<long long>(longestPauseMs),
                    static_cast<long long>(grewMib));
        EXPECT_EQ(copied.text, c.textRead ? std::optional(text) : std::nullopt);
        EXPECT_EQ(copied.html, c.htmlRead ? std::optional(html) : std::nullopt);
        if (!c.textRead)
            EXPECT_EQ(copied.noText, c.noText);
        EXPECT_LT(tookMs, 3000 + setupWaitMs(500)) << "three seconds for the text and the HTML";
        EXPECT_LT(longestPauseMs, setupWaitMs(250)) << "the program went on meanwhile";
        EXPECT_LT(grewMib, 20) << "no more of the HTML is taken than its bound of 2 MiB";
        EXPECT_FALSE(QGuiApplication::clipboard()->ownsClipboard()) << "the owner keeps its clipboard";
    }
}

// Without HTML asked for, the text alone is read.
TEST(ClipboardTest, ACopysTextIsReadAloneWhenNoHtmlIsAskedFor)
{
    X11Clipboard clipboard;
    handleServerEventsSoFar();
    const int before = clipboard.changeCount();
    TargetProcess owner(QStringLiteral(WORDWARDEN_CLIPBOARD_PEER),
                        {QStringLiteral("own-copy"), QStringLiteral("plain words"), QStringLiteral("<i>plain</i> words"),
                         QStringLiteral("prompt")});
    ASSERT_TRUE(owner.waitForLine(QStringLiteral("owned")).has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return clipboard.changeCount() != before; }, setupWaitMs(5000)));
    CopiedContents copied = runToCompletion(clipboard.readCopy(0));
    for (int asked = 1; !copied.text && asked < 5; ++asked)
        copied = runToCompletion(clipboard.readCopy(0));
    EXPECT_EQ(copied.text, QStringLiteral("plain words"));
    EXPECT_EQ(copied.html, std::nullopt);
}

} // namespace
} // namespace ww::test
