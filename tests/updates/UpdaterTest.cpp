// The updater against a real HTTP server on 127.0.0.1, standing in for the update feed.
#include "app/updates/StandardUpdaterController.h"
#include "tests/support/fixtures/LocalHttpServer.h"
#include "tests/support/fixtures/RefusedPort.h"

#include <QCryptographicHash>
#include <QDir>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;
using namespace std::chrono_literals;

namespace {

// 20 bytes repeated 500 times, so 10,000 bytes.
const QByteArray package = QByteArray("the package's bytes\n").repeated(500);

// Gives each test its own folder, settings file, server and clock, so nothing carries over between
// tests. The updater gets plain pointers to the session and settings and callbacks that capture
// the fixture, so it must be destroyed first; tests ensure this by holding it in a local variable.
class UpdaterTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // usable folder.
        ASSERT_TRUE(folder.isValid());
        settings = std::make_unique<QSettings>(folder.filePath("settings.ini"), QSettings::IniFormat);
    }

    // The default delay of two minutes outlasts the 10 second waits, so an automatic check cannot
    // take a reply queued for a user's check. Tests of the automatic check pass 0ms instead.
    std::unique_ptr<StandardUpdaterController> makeUpdater(QUrl feed, std::chrono::milliseconds firstCheck = 2min)
    {
        StandardUpdaterController::Setup setup;
        setup.session = &session;
        setup.feed = std::move(feed);
        // The installed version each feed is measured against: 1.3.0 is newer, 1.2.0 the same and
        // 1.1.9 older.
        setup.current = QVersionNumber(1, 2, 0);
        setup.downloadFolder = downloads();
        setup.settings = settings.get();
        setup.texts = [] { return Localizer(QStringLiteral("en"), {}); };
        // Records the address instead of opening it, so no browser or file manager starts during
        // the tests.
        setup.open = [this](const QUrl &url) { opened.append(url); };
        // Reads the member on every call, so a test moves the updater's clock by assigning to now.
        setup.now = [this] { return now; };
        setup.firstCheckDelay = firstCheck;
        return std::make_unique<StandardUpdaterController>(std::move(setup));
    }

    // Takes the digest as raw bytes and writes it as hex. The download address keeps its 1.3.0
    // file name whatever version is passed, and that last path segment is the name the tests
    // expect on disk.
    QByteArray feedFor(const QByteArray &version, const QByteArray &sha256) const
    {
        return "{\"version\":\"" + version + "\",\"releaseNotes\":\"" + server.url("/notes").toEncoded() +
               "\",\"download\":\"" + server.url("/wordwarden_1.3.0_amd64.deb").toEncoded() + "\",\"sha256\":\"" +
               sha256.toHex() + "\"}";
    }

    static QByteArray packageHash() { return QCryptographicHash::hash(package, QCryptographicHash::Sha256); }

    // The fixture never creates this folder, so a saved file also shows that the updater made it.
    QString downloads() const { return folder.filePath("cache/updates"); }
    QStringList downloadedFiles() const
    {
        // Hidden files are listed too, so a leftover temporary file with a leading dot would be
        // noticed. A folder that does not exist gives an empty list.
        return QDir(downloads()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Runs a check the user asked for and gives the dialog's final message.
    QString userCheck(StandardUpdaterController &updater)
    {
        // The updater must have been started, because canCheck() is false before that. It turns
        // false again while a check runs, so waiting for true means waiting for the check to end.
        updater.checkForUpdates();
        // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
        // returning void.
        EXPECT_TRUE(updater.dialog() && updater.dialog()->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return updater.canCheck(); }, 10000));
        return updater.dialog()->message();
    }

    // Expected wording comes from the same Localizer the updater is given, so tests pin down which
    // message appears and not its exact words.
    static QString text(const char *key) { return Localizer(QStringLiteral("en"), {}).text(QString::fromLatin1(key)); }

    QTemporaryDir folder;
    std::unique_ptr<QSettings> settings;
    LocalHttpServer server;
    QNetworkAccessManager session;
    QList<QUrl> opened;
    // A fixed time on a whole second, so it survives being stored as milliseconds and can be
    // compared exactly.
    QDateTime now = QDateTime(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC);
};

struct CheckCase {
    const char *name;
    ScriptedReply reply;
    const char *messageKey;
    bool answered; // learnt whether a newer release exists: "last checked" moves
};

// UpdaterTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class UpdateCheckCases : public UpdaterTest, public testing::WithParamInterface<CheckCase> {};

TEST_P(UpdateCheckCases, TheDialogTellsWhatTheFeedSaid)
{
    server.enqueue("/feed.json", GetParam().reply);
    auto updater = makeUpdater(server.url("/feed.json"));
    updater->start();

    const QString message = userCheck(*updater);

    const Localizer english(QStringLiteral("en"), {});
    const QString key = QString::fromLatin1(GetParam().messageKey);
    // The messages take different arguments: the available one names the new version and then the
    // installed one, the up-to-date one names only the installed version, and the failures take
    // none.
    if (key == "updateCheck.available")
        EXPECT_EQ(message, english.format(key, {QStringLiteral("1.3.0"), QStringLiteral("1.2.0")}));
    else if (key == "updateCheck.upToDate")
        EXPECT_EQ(message, english.format(key, {QStringLiteral("1.2.0")}));
    else
        EXPECT_EQ(message, english.text(key));
    // The settings start empty, so an unanswered check must leave no date at all, while an
    // answered one stores exactly the fixture's time.
    EXPECT_EQ(updater->lastCheckDate(), GetParam().answered ? std::optional(now) : std::nullopt);
    EXPECT_TRUE(downloadedFiles().isEmpty()) << "a check never downloads";
}

// Both 1.2.0 and 1.1.9 count as up to date, so an older feed never offers a downgrade. A reply
// that arrives whole but cannot be used is an invalid feed, whereas an error status or a broken
// transfer counts as unreachable. The tooLarge body is one byte over the limit.
const CheckCase checkCases[] = {
    {"newer", ScriptedReply::json(200, "{\"version\":\"1.3.0\",\"releaseNotes\":\"http://127.0.0.1/n\",\"download\":"
                                       "\"http://127.0.0.1/d.deb\",\"sha256\":\"" + QByteArray(64, 'b') + "\"}"),
     "updateCheck.available", true},
    {"same", ScriptedReply::json(200, "{\"version\":\"1.2.0\",\"releaseNotes\":\"http://127.0.0.1/n\",\"download\":"
                                      "\"http://127.0.0.1/d.deb\",\"sha256\":\"" + QByteArray(64, 'b') + "\"}"),
     "updateCheck.upToDate", true},
    {"older", ScriptedReply::json(200, "{\"version\":\"1.1.9\",\"releaseNotes\":\"http://127.0.0.1/n\",\"download\":"
                                       "\"http://127.0.0.1/d.deb\",\"sha256\":\"" + QByteArray(64, 'b') + "\"}"),
     "updateCheck.upToDate", true},
    {"malformed", ScriptedReply::json(200, "{\"version\": \"1.3.0\", "), "updateCheck.invalidFeed", false},
    {"tooLarge", ScriptedReply::json(200, QByteArray(UpdateFeedClient::maximumFeedBytes + 1, ' ')), "updateCheck.invalidFeed", false},
    {"serverError", ScriptedReply::json(503, "{}"), "updateCheck.unreachable", false},
    {"cutShort", ScriptedReply::cutMidBody(200, QByteArray(4000, ' ')), "updateCheck.unreachable", false},
};

INSTANTIATE_TEST_SUITE_P(Feeds, UpdateCheckCases, testing::ValuesIn(checkCases),
                         [](const testing::TestParamInfo<CheckCase> &info) { return std::string(info.param.name); });

// A failed connection gives the same message as an error status or a reply cut off midway.
TEST_F(UpdaterTest, AFeedNobodyAnswersEndsInAClearMessage)
{
    const RefusedPort nobody;
    auto updater = makeUpdater(nobody.url(QStringLiteral("/feed.json")));
    updater->start();
    EXPECT_EQ(userCheck(*updater), text("updateCheck.unreachable"));
}

TEST_F(UpdaterTest, ADownloadIsKeptOnlyWhenItsHashMatched)
{
    server.enqueue("/feed.json", ScriptedReply::json(200, feedFor("1.3.0", packageHash())));
    server.enqueue("/wordwarden_1.3.0_amd64.deb", ScriptedReply::text(200, package));
    auto updater = makeUpdater(server.url("/feed.json"));
    updater->start();
    // The check has to finish first, because the release it finds is what the download request
    // acts on.
    userCheck(*updater);

    // Emitting the dialog's signal takes the place of a click on its button.
    emit updater->dialog()->downloadRequested();
    const QString saved = QDir(downloads()).filePath("wordwarden_1.3.0_amd64.deb");
    // The message is read straight after this wait without running the event loop again, so it
    // must already be set by the time the file is seen under its final name.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(saved); }, 10000));
    EXPECT_EQ(updater->dialog()->message(),
              Localizer(QStringLiteral("en"), {}).format(QStringLiteral("updateCheck.downloaded"), {saved}));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), package);
    // The mask picks out the three execute bits and read access for others; a single one of them
    // set makes the result non-zero.
    EXPECT_EQ(file.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther | QFile::ReadOther), 0)
        << "a downloaded file is never executable, nor readable by others";
    // Comparing the whole list also proves that no temporary file was left beside the package.
    EXPECT_EQ(downloadedFiles(), QStringList{"wordwarden_1.3.0_amd64.deb"});

    // This opens the folder that holds the package, not the package itself.
    emit updater->dialog()->showFolderRequested();
    emit updater->dialog()->releaseNotesRequested();
    EXPECT_EQ(opened, (QList<QUrl>{QUrl::fromLocalFile(downloads()), server.url("/notes")}));
}

TEST_F(UpdaterTest, ADownloadWithTheWrongHashLeavesNothingBehind)
{
    // 32 bytes of 0x11 make a well-formed digest, so the feed is accepted and the failure comes
    // only when the downloaded bytes are compared with it.
    server.enqueue("/feed.json", ScriptedReply::json(200, feedFor("1.3.0", QByteArray(32, '\x11'))));
    server.enqueue("/wordwarden_1.3.0_amd64.deb", ScriptedReply::text(200, package));
    auto updater = makeUpdater(server.url("/feed.json"));
    updater->start();
    userCheck(*updater);

    emit updater->dialog()->downloadRequested();
    // Waits on the message because a refused download leaves no file to wait for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return updater->dialog()->message() == text("updateCheck.hashMismatch"); }, 10000));
    EXPECT_TRUE(downloadedFiles().isEmpty()) << downloadedFiles().join(", ").toStdString();
}

TEST_F(UpdaterTest, ADownloadCutShortLeavesNothingBehind)
{
    server.enqueue("/feed.json", ScriptedReply::json(200, feedFor("1.3.0", packageHash())));
    // The announced hash is the right one here, so it is the broken transfer that fails, and the
    // user sees a different message from that of a mismatch.
    server.enqueue("/wordwarden_1.3.0_amd64.deb", ScriptedReply::cutMidBody(200, package));
    auto updater = makeUpdater(server.url("/feed.json"));
    updater->start();
    userCheck(*updater);

    emit updater->dialog()->downloadRequested();
    ASSERT_TRUE(QTest::qWaitFor([&] { return updater->dialog()->message() == text("updateCheck.downloadFailed"); }, 10000));
    EXPECT_TRUE(downloadedFiles().isEmpty());
}

TEST_F(UpdaterTest, AnAutomaticCheckThatFindsANewerReleaseDownloadsItWhenAllowed)
{
    server.enqueue("/feed.json", ScriptedReply::json(200, feedFor("1.3.0", packageHash())));
    server.enqueue("/wordwarden_1.3.0_amd64.deb", ScriptedReply::text(200, package));
    auto updater = makeUpdater(server.url("/feed.json"), 0ms);
    // Set before the start, so the choice is in place when the check with no delay fires.
    updater->setAutomaticallyDownloads(true);
    updater->start();

    ASSERT_TRUE(QTest::qWaitFor([&] { return !downloadedFiles().isEmpty(); }, 10000));
    // The dialog appears although nobody asked for a check, because there is a newer release to
    // tell about.
    EXPECT_TRUE(updater->dialog()->isVisible());
    // One request for the feed and one for the package.
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(UpdaterTest, AnAutomaticCheckThatFailsStaysSilent)
{
    server.enqueue("/feed.json", ScriptedReply::json(500, "{}"));
    auto updater = makeUpdater(server.url("/feed.json"), 0ms);
    updater->start();

    // A request that has arrived is not yet a reply that was handled, so the next wait goes on
    // until the timer has been set again. An absent timer counts as 0ms there and keeps the wait
    // going.
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return updater->nextAutomaticCheck().value_or(0ms) > 1h; }, 10000));
    // The dialog was never even created, not merely hidden.
    EXPECT_EQ(updater->dialog(), nullptr);
    EXPECT_FALSE(updater->lastCheckDate()) << "a failed check is no check";
    EXPECT_NEAR(updater->nextAutomaticCheck().value_or(0ms).count(), std::chrono::milliseconds(24h).count(), 2000)
        << "next look a day later";
}

TEST_F(UpdaterTest, AFailedCheckKeepsTheDateOfTheLastAnsweredOne)
{
    // Two replies queued for the same path are given out in order: the first check gets the 200
    // and the second the 503.
    server.enqueue("/feed.json", ScriptedReply::json(200, feedFor("1.2.0", packageHash())));
    server.enqueue("/feed.json", ScriptedReply::json(503, "{}"));
    auto updater = makeUpdater(server.url("/feed.json"));
    updater->start();
    // A copy taken before the clock moves, to compare with after the second check.
    const QDateTime answered = now;
    EXPECT_EQ(userCheck(*updater), Localizer(QStringLiteral("en"), {}).format(QStringLiteral("updateCheck.upToDate"), {QStringLiteral("1.2.0")}));

    now = now.addSecs(3600);
    EXPECT_EQ(userCheck(*updater), text("updateCheck.unreachable"));
    EXPECT_EQ(updater->lastCheckDate(), answered);
    // The day counts from the failed attempt. Counted from the last answered check an hour
    // earlier, the wait would be 23 hours, far outside the two second tolerance.
    EXPECT_NEAR(updater->nextAutomaticCheck().value_or(0ms).count(), std::chrono::milliseconds(24h).count(), 2000)
        << "the failed look waits a day as well, it does not retry at once";
}

TEST_F(UpdaterTest, AFeedOverHttpsLeadsToAnHttpsDownloadOnly)
{
    LocalHttpServer tls(LocalHttpServer::Scheme::Https);
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    // Copied before the test certificate is added, so that the last line can put back the
    // untouched default.
    const QSslConfiguration original = trusting;
    trusting.addCaCertificate(tls.certificate());
    // The default configuration applies to the whole process, so it must be restored before other
    // tests run. The checks in between use EXPECT, which lets a failing test still reach that
    // line.
    QSslConfiguration::setDefaultConfiguration(trusting);

    const QByteArray plainDownload = "{\"version\":\"1.3.0\",\"releaseNotes\":\"" + tls.url("/notes").toEncoded() +
                                     "\",\"download\":\"" + server.url("/w.deb").toEncoded() + "\",\"sha256\":\"" +
                                     packageHash().toHex() + "\"}";
    tls.enqueue("/feed.json", ScriptedReply::json(200, plainDownload));
    QByteArray secure = plainDownload;
    // Only the download address changes, so the scheme of that address alone decides between the
    // refused first feed and the accepted second one.
    secure.replace(server.url("/w.deb").toEncoded(), tls.url("/w.deb").toEncoded());
    tls.enqueue("/feed.json", ScriptedReply::json(200, secure));
    tls.enqueue("/w.deb", ScriptedReply::text(200, package));

    auto updater = makeUpdater(tls.url("/feed.json"));
    updater->start();
    EXPECT_EQ(userCheck(*updater), text("updateCheck.invalidFeed")) << "an https feed may not send the user to http";
    userCheck(*updater);
    emit updater->dialog()->downloadRequested();
    EXPECT_TRUE(QTest::qWaitFor([&] { return downloadedFiles() == QStringList{"w.deb"}; }, 10000));
    // The plain server was never contacted, so the first feed was turned down before its download
    // address was used.
    EXPECT_TRUE(server.requests().isEmpty());
    QSslConfiguration::setDefaultConfiguration(original);
}

// The settings window's check button follows these announcements alone.
TEST_F(UpdaterTest, WhetherACheckCanStartIsAnnouncedAsItChanges)
{
    server.enqueue("/feed.json", ScriptedReply::json(200, feedFor("1.2.0", packageHash())));
    auto updater = makeUpdater(server.url("/feed.json"));
    AppUpdates &updates = *updater;
    // Attached before the start so that the first announcement is recorded too.
    QSignalSpy announced(&updates, &AppUpdates::canCheckChanged);

    updates.start();
    updates.start();
    ASSERT_EQ(announced.size(), 1) << "a second start changes nothing";
    EXPECT_TRUE(announced.at(0).at(0).toBool());

    updates.checkForUpdates();
    // The event loop has not run since the call, so the check cannot have finished yet.
    EXPECT_FALSE(updates.canCheck()) << "while the check runs";
    // Three announcements in total: true from the start, false as the check begins and true once
    // it ends.
    EXPECT_TRUE(QTest::qWaitFor([&] { return announced.size() == 3; }, 10000));
    EXPECT_FALSE(announced.at(1).at(0).toBool());
    EXPECT_TRUE(announced.at(2).at(0).toBool());
    EXPECT_TRUE(updates.canCheck());
}

TEST_F(UpdaterTest, AutomaticChecksRunOnceADay)
{
    // No reply is queued and no event loop runs in this test; it only reads how long the timer
    // would wait.
    auto updater = makeUpdater(server.url("/feed.json"));
    EXPECT_FALSE(updater->canCheck()) << "not before the start";
    EXPECT_FALSE(updater->nextAutomaticCheck());
    EXPECT_TRUE(updater->automaticallyChecks());
    EXPECT_FALSE(updater->automaticallyDownloads());

    updater->start();
    EXPECT_TRUE(updater->canCheck());
    EXPECT_NEAR(updater->nextAutomaticCheck()->count(), std::chrono::milliseconds(2min).count(), 1000)
        << "never checked: a short while after the start";

    // Written straight into the settings to pretend a check happened an hour ago: 24 hours less
    // one leaves 23.
    settings->setValue("updateLastCheck", now.addSecs(-3600).toMSecsSinceEpoch());
    // Checks are already on, but setting them again makes the updater read the stored date and set
    // its timer anew.
    updater->setAutomaticallyChecks(true);
    EXPECT_NEAR(updater->nextAutomaticCheck()->count(), std::chrono::milliseconds(23h).count(), 1000);

    // A last check three days in the future would put the next one four days away if the plain sum
    // were used, so the wait has to be capped.
    settings->setValue("updateLastCheck", now.addDays(3).toMSecsSinceEpoch());
    updater->setAutomaticallyChecks(true);
    EXPECT_LE(*updater->nextAutomaticCheck(), 24h + 1s) << "a clock set back waits one day at most (a coarse timer's second aside)";

    updater->setAutomaticallyChecks(false);
    // Turning checks off removes the planned time altogether, and the choice is stored in the
    // settings.
    EXPECT_FALSE(updater->nextAutomaticCheck());
    EXPECT_FALSE(settings->value("updateAutomaticChecks").toBool());
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
