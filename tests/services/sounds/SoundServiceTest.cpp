/*
 * Runs SoundService over a small bundle in a temporary folder, with fake players in place of real
 * audio, and ends with the real QtSoundPlayer and the default factory. SetUp() writes the sound
 * files; a test then calls play() and reads in players.made what was made, with which path and
 * volume. An entry there can still be read after its player is gone, which is how the tests check
 * for leftovers. Players may be freed by deferred deletion, so processEvents() has to run before
 * destroyed is checked.
 */
#include "app/services/sounds/QtSoundPlayer.h"
#include "app/services/sounds/SoundService.h"

#include "tests/support/fakes/FakeSoundPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ww;
using ww::test::FakeSoundPlayers;

// Qt's libraries have no frame pointers: without the slow unwinder the sample cache's own leak
// (see tests/lsan.supp) has no stack to match.
extern "C" const char *__asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace {

void processEvents()
{
    // Sent explicitly because processEvents() alone does not handle DeferredDelete events when no
    // event loop is running, as in these tests; deleteLater() would otherwise have no effect here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class SoundServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here or in putSound() makes gtest skip the test body.
        ASSERT_TRUE(folder.isValid());
        settings.setSoundEnabled(true);
        settings.setSoundVolume(0.4);
        // Opening a QFile for writing does not create missing folders, so the path has to exist
        // before putSound() runs.
        QDir(folder.path()).mkpath(QStringLiteral("bundle/Sounds"));
        putSound(QStringLiteral("Sounds/completed.wav"));
        putSound(QStringLiteral("Sounds/empty.wav"));
        putSound(QStringLiteral("processing.wav")); // at the bundle's top level only
    }

    // Four bytes are enough for a lookup to find the file; they are not a playable sound.
    void putSound(const QString &name)
    {
        QFile file(bundle + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("RIFF");
    }

    QTemporaryDir folder;
    // The order of these members matters: settings and bundle need folder, and service needs all
    // that stand above it. The service is built before SetUp() writes the files, so paths must be
    // looked up at the call, not at construction.
    SettingsStore settings{folder.path() + QStringLiteral("/settings.json")};
    QString bundle = folder.path() + QStringLiteral("/bundle");
    FakeSoundPlayers players;
    SoundService service{settings, bundle, players.factory()};
};

TEST_F(SoundServiceTest, LooksInSoundsThenAtTheTopOfTheBundle)
{
    EXPECT_EQ(service.soundPath(SoundEvent::completed), bundle + QStringLiteral("/Sounds/completed.wav"));
    EXPECT_EQ(service.soundPath(SoundEvent::processing), bundle + QStringLiteral("/processing.wav"));
    // SetUp() put this file in Sounds and nowhere else, so removing it leaves no place to find it:
    // the path is empty.
    QFile::remove(bundle + QStringLiteral("/Sounds/empty.wav"));
    EXPECT_EQ(service.soundPath(SoundEvent::empty), QString());

    service.play(SoundEvent::processing);
    service.play(SoundEvent::empty); // no file: no player
    ASSERT_EQ(players.made.size(), 1u);
    EXPECT_EQ(players.made[0]->path, bundle + QStringLiteral("/processing.wav"));
    EXPECT_TRUE(players.made[0]->played);
}

TEST_F(SoundServiceTest, TheProgramsOwnSoundsAreCompiledIn)
{
    // A bundle of ":" is the root of Qt's resource system, so the same lookup yields paths such as
    // ":/Sounds/completed.wav".
    SoundService own(settings, QStringLiteral(":"), players.factory());
    for (SoundEvent event : allCases<SoundEvent>()) {
        const QString path = own.soundPath(event);
        EXPECT_EQ(path, QStringLiteral(":/Sounds/") + rawValue(event) + QStringLiteral(".wav"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray header = file.read(44);
        // A WAV file starts with "RIFF", then four bytes of size, then "WAVE" at bytes 8 to 11.
        EXPECT_TRUE(header.startsWith("RIFF") && header.mid(8, 4) == "WAVE") << path.toStdString();
        EXPECT_LT(file.size(), 64 * 1024) << path.toStdString();
    }
}

TEST_F(SoundServiceTest, SoundOffLooksNothingUpAndMakesNoPlayer)
{
    settings.setSoundEnabled(false);
    service.play(SoundEvent::completed);
    EXPECT_TRUE(players.made.empty());
}

TEST_F(SoundServiceTest, TheVolumeIsClampedToZeroToOne)
{
    // Each pair is the stored setting and the volume the player must get: 1.7 is cut to 1.0 and
    // -0.2 raised to 0.0, while both limits and 0.4 pass unchanged.
    const std::pair<double, float> cases[] = {{1.7, 1.0f}, {-0.2, 0.0f}, {0.4, 0.4f}, {0.0, 0.0f}, {1.0, 1.0f}};
    for (const auto &[setting, volume] : cases) {
        settings.setSoundVolume(setting);
        service.play(SoundEvent::completed);
        // Each play() makes a new player, so the last one made belongs to this case.
        EXPECT_FLOAT_EQ(players.made.back()->volume, volume) << setting;
    }
}

TEST_F(SoundServiceTest, EachPlayerStaysUntilItEndsAndIsThenFreed)
{
    service.play(SoundEvent::completed);
    service.play(SoundEvent::processing);
    EXPECT_EQ(service.activeCount(), 2u);

    // Ending the first player while the second still plays shows that only the ended one is let
    // go: the count drops from 2 to 1.
    players.made[0]->finish();
    processEvents();
    EXPECT_EQ(service.activeCount(), 1u);
    // Its own finish handler does not keep it alive.
    EXPECT_TRUE(players.made[0]->destroyed);
    EXPECT_FALSE(players.made[1]->destroyed);

    players.made[1]->finish();
    processEvents();
    EXPECT_EQ(service.activeCount(), 0u);
    EXPECT_TRUE(players.made[1]->destroyed);
}

TEST_F(SoundServiceTest, APlayerThatDoesNotStartIsNotKept)
{
    // The player is still made, so made has one entry, but its failed start must not leave it in
    // the active count.
    players.playersStart = false;
    service.play(SoundEvent::completed);
    processEvents();
    EXPECT_EQ(service.activeCount(), 0u);
    ASSERT_EQ(players.made.size(), 1u);
    EXPECT_TRUE(players.made[0]->destroyed);
}

TEST_F(SoundServiceTest, AServiceGoneWhileASoundPlaysLeavesNothingBehind)
{
    auto shortLived = std::make_unique<SoundService>(settings, bundle, players.factory());
    shortLived->play(SoundEvent::completed);
    // The service goes while its player has not finished; the player must go too, without a
    // finish() call.
    shortLived.reset();
    processEvents();
    EXPECT_TRUE(players.made.back()->destroyed);
}

// The real player over a file that went missing: it reports its end instead of waiting forever.
TEST_F(SoundServiceTest, AnUnloadableFileEndsThePlayer)
{
    auto player = std::make_unique<QtSoundPlayer>(bundle + QStringLiteral("/Sounds/gone.wav"), std::chrono::milliseconds(300));
    bool finished = false;
    // Set before play(), so that an end reported early is not missed.
    player->onFinish = [&] { finished = true; };
    QElapsedTimer clock;
    clock.start();
    // A player that refuses to start is accepted as well: there is then no end to wait for. Once
    // started, it must report its end within the 3000 ms limit of the loop.
    if (player->play()) {
        while (!finished && clock.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(finished);
    }
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST_F(SoundServiceTest, WithoutAnAudioOutputNothingPlaysAndNothingWaits)
{
    if (!QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "this machine has an audio output";
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(SoundService::defaultPlayerFactory(QStringLiteral(":/Sounds/completed.wav")), nullptr);
    // Built without a bundle or factory, so the service runs on its defaults; with no output,
    // play() must keep no player and return quickly.
    SoundService real(settings);
    real.play(SoundEvent::completed);
    EXPECT_EQ(real.activeCount(), 0u);
    EXPECT_LT(clock.elapsed(), 1000);
}

} // namespace
