// `wordwarden --correct-selection` on the test desktop's session bus: with a copy holding the
// program's bus name it hands the correction over and succeeds; without one it says so on stderr,
// fails at once and starts nothing, although the bus could activate the program.
#include "platform/linux/dbus/ServicesBus.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace ww;

namespace {

struct CommandRun {
    int exitCode = -1;
    QString errors;
    qint64 milliseconds = 0;
};

// Runs the command while this process keeps serving the bus.
CommandRun correctSelectionCommand()
{
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral(WORDWARDEN_PROGRAM), {QStringLiteral("--correct-selection")});
    EXPECT_TRUE(QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; }, 60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError()), clock.elapsed()};
}

class CorrectSelectionCommandTest : public testing::Test {
protected:
    QDBusConnection bus = QDBusConnection::sessionBus();
};

TEST_F(CorrectSelectionCommandTest, TheRunningCopyRunsTheCorrection)
{
    int corrections = 0;
    int reopened = 0;
    CorrectionServiceProvider provider([](QString, WritingStyle) { return true; });
    ASSERT_EQ(ServicesBus::registerProvider(provider, [&reopened] { ++reopened; }, [&corrections] { ++corrections; }, bus),
              ServicesRegistration::registered);

    const CommandRun run = correctSelectionCommand();
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.toStdString();
    EXPECT_EQ(corrections, 1);
    EXPECT_EQ(reopened, 0) << "the command does not open the editor";

    bus.unregisterObject(ServicesBus::objectPath);
    bus.interface()->unregisterService(ServicesBus::serviceName);
}

TEST_F(CorrectSelectionCommandTest, WithoutARunningCopyItFailsAtOnceAndStartsNothing)
{
    // The bus could start the program: a service file whose program would leave a mark.
    const QString services = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("dbus-1/services"));
    ASSERT_TRUE(QDir().mkpath(services));
    QTemporaryDir marks;
    const QString mark = marks.filePath(QStringLiteral("started"));
    QFile service(QDir(services).filePath(ServicesBus::serviceName + QStringLiteral(".service")));
    ASSERT_TRUE(service.open(QIODevice::WriteOnly));
    service.write(QStringLiteral("[D-BUS Service]\nName=%1\nExec=/bin/sh -c 'touch %2; sleep 30'\n")
                      .arg(ServicesBus::serviceName, mark)
                      .toUtf8());
    service.close();
    bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReloadConfig")));
    ASSERT_TRUE(bus.interface()->activatableServiceNames().value().contains(ServicesBus::serviceName));

    const CommandRun run = correctSelectionCommand();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("Wordwarden is not running"))) << run.errors.toStdString();
    EXPECT_LT(run.milliseconds, 10000) << "it does not wait for a copy to come";
    QTest::qWait(300);
    EXPECT_FALSE(QFile::exists(mark)) << "the bus was asked to start the program";
    EXPECT_FALSE(bus.interface()->isServiceRegistered(ServicesBus::serviceName).value());
}

} // namespace
