// The clipboard on a real X server, owned by another application: every format copied and put
// back byte for byte, the transient write marked for clipboard managers, and an owner that answers
// late or never giving no snapshot within the wait instead of stalling.
#include "X11TestSupport.h"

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

    const std::optional<PasteboardSnapshot> saved = clipboard.snapshot();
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
    EXPECT_EQ(clipboard.snapshot(), std::nullopt) << "a busy owner gives no snapshot";
    ASSERT_EQ(::kill(static_cast<pid_t>(owner.pid()), SIGCONT), 0);

    // A resumed owner first works through what it was asked while stopped; on a busy machine that
    // can outlast one read's wait, so reads are repeated until it has caught up.
    std::optional<PasteboardSnapshot> saved;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (saved = clipboard.snapshot()).has_value(); }, 10'000))
        << "the owner answers again";
    std::map<QString, QByteArray> entries;
    for (const PasteboardSnapshot::Entry &entry : saved->items.value(0))
        entries[entry.type] = entry.data;
    EXPECT_EQ(entries[QStringLiteral("text/plain")], "plain words");
    EXPECT_EQ(entries[QStringLiteral("image/png")], png);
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

    QElapsedTimer sinceTick;
    qint64 longestGapMs = 0;
    QTimer ticks;
    ticks.setInterval(20);
    QObject::connect(&ticks, &QTimer::timeout, [&] { longestGapMs = std::max(longestGapMs, sinceTick.restart()); });
    sinceTick.start();
    ticks.start();
    constexpr int requests = 20'000;
    QElapsedTimer took;
    took.start();
    TargetProcess flood(QStringLiteral(WORDWARDEN_CLIPBOARD_PEER), {QStringLiteral("flood"), QString::number(requests)});
    const std::optional<QString> counts = flood.waitForLine(QStringLiteral("answered "), 120'000);
    ticks.stop();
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
    EXPECT_EQ(clipboard.readString(), std::nullopt);
    EXPECT_EQ(clipboard.snapshot(), PasteboardSnapshot{}) << "an empty clipboard is read, and empty";
}

// An owner that answers later than the half second waited for it, or never, gives no snapshot (not
// an empty one, which a restore would put back as an empty clipboard) and no text, without
// stalling; it keeps the clipboard.
TEST(ClipboardTest, OwnerThatAnswersLateOrNeverGivesNoSnapshotWithinTheWait)
{
    const auto noSnapshotQuickly = [](X11Clipboard &clipboard) {
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(clipboard.snapshot(), std::nullopt);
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
        std::optional<PasteboardSnapshot> saved = clipboard.snapshot();
        for (int asked = 1; !saved && c.borrowed && asked < 20; ++asked)
            saved = clipboard.snapshot();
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

} // namespace
} // namespace ww::test
