// `wordwarden --correct-selection` on the test desktop's session bus: with a copy holding the
// program's bus name it hands the correction over and succeeds, and says so on stderr but still
// succeeds when that copy is busy correcting; without one it says so on stderr, fails at once and
// starts nothing, although the bus could activate the program. The running copy's answers to
// ActivateAction: success only for a correction that will run.
#include "platform/linux/dbus/ApplicationActivation.h"
#include "platform/linux/dbus/ServicesBus.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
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
    ~CorrectSelectionCommandTest() override { QDBusConnection::disconnectFromBus(QStringLiteral("caller")); }

    // ActivateAction(action) as another process calls it, while this one serves the bus.
    QDBusMessage activateAction(const QString &action)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(ServicesBus::serviceName, ServicesBus::objectPath,
                                                           QStringLiteral("org.freedesktop.Application"),
                                                           QStringLiteral("ActivateAction"));
        call << action << QVariantList() << QVariantMap();
        QDBusPendingCallWatcher watcher(caller.asyncCall(call, 30000));
        EXPECT_TRUE(QTest::qWaitFor([&watcher] { return watcher.isFinished(); }, 30000));
        return watcher.reply();
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
    // Its own connection: calls on the one that serves would be answered without the bus.
    QDBusConnection caller = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("caller"));
};

TEST_F(CorrectSelectionCommandTest, TheRunningCopyRunsTheCorrection)
{
    int corrections = 0;
    int reopened = 0;
    CorrectionServiceProvider provider([](QString, WritingStyle) { return true; });
    bool busy = false;
    ASSERT_EQ(ServicesBus::registerProvider(
                  provider, [&reopened] { ++reopened; },
                  [&corrections, &busy] {
                      ++corrections;
                      return !busy;
                  },
                  bus),
              ServicesRegistration::registered);

    const CommandRun run = correctSelectionCommand();
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.toStdString();
    EXPECT_EQ(corrections, 1);
    EXPECT_EQ(reopened, 0) << "the command does not open the editor";

    // A key bound to the command, pressed while a correction runs: no failure for the desktop to show.
    busy = true;
    const CommandRun whileBusy = correctSelectionCommand();
    EXPECT_EQ(whileBusy.exitCode, 0) << whileBusy.errors.toStdString();
    EXPECT_TRUE(whileBusy.errors.contains(QStringLiteral("A correction is already running"))) << whileBusy.errors.toStdString();
    EXPECT_EQ(corrections, 2);

    bus.unregisterObject(ServicesBus::objectPath);
    bus.interface()->unregisterService(ServicesBus::serviceName);
}

TEST_F(CorrectSelectionCommandTest, ActivateActionAnswersAnErrorForACallThatDidNothing)
{
    int corrections = 0;
    bool busy = false;
    CorrectionServiceProvider provider([](QString, WritingStyle) { return true; });
    ASSERT_EQ(ServicesBus::registerProvider(
                  provider, [] {},
                  [&corrections, &busy] {
                      ++corrections;
                      return !busy;
                  },
                  bus),
              ServicesRegistration::registered);

    struct Case {
        const char *what;
        QString action;
        bool busy;
        QString error; // empty for a success
        int corrections;
    };
    const Case cases[] = {
        {"the correction runs", QStringLiteral("correct-selection"), false, {}, 1},
        {"one runs already", QStringLiteral("correct-selection"), true, ServicesBus::busyError, 1},
        {"an unknown action", QStringLiteral("open-settings"), false, ApplicationActivation::unknownActionError, 0},
        {"names are exact", QStringLiteral("Correct-Selection"), false, ApplicationActivation::unknownActionError, 0},
        {"an empty name", QString(), false, ApplicationActivation::unknownActionError, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        corrections = 0;
        busy = c.busy;
        const QDBusMessage reply = activateAction(c.action);
        if (c.error.isEmpty()) {
            EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorName().toStdString();
            EXPECT_TRUE(reply.arguments().isEmpty());
        } else {
            EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
            EXPECT_EQ(reply.errorName(), c.error);
            EXPECT_FALSE(reply.errorMessage().isEmpty());
        }
        EXPECT_EQ(corrections, c.corrections);
    }

    bus.unregisterObject(ServicesBus::objectPath);
    bus.interface()->unregisterService(ServicesBus::serviceName);
}

// While the program still launches its stand-in answers: the first correction asked for is kept and
// runs once the program has launched; the others would be turned away by it, and are answered so.
TEST_F(CorrectSelectionCommandTest, OnlyTheFirstCorrectionAskedForDuringTheLaunchIsKept)
{
    ASSERT_EQ(ServicesBus::claimName(bus), ServicesRegistration::registered);
    EXPECT_EQ(activateAction(QStringLiteral("correct-selection")).type(), QDBusMessage::ReplyMessage);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(activateAction(QStringLiteral("correct-selection")).errorName(), ServicesBus::busyError);
    EXPECT_EQ(activateAction(QStringLiteral("other")).errorName(), ApplicationActivation::unknownActionError);

    int corrections = 0;
    CorrectionServiceProvider provider([](QString, WritingStyle) { return true; });
    ASSERT_EQ(ServicesBus::registerProvider(
                  provider, [] {},
                  [&corrections] {
                      ++corrections;
                      return true;
                  },
                  bus),
              ServicesRegistration::registered);
    EXPECT_EQ(corrections, 0) << "after the launch that registers";
    EXPECT_TRUE(QTest::qWaitFor([&corrections] { return corrections > 0; }, 5000));
    QTest::qWait(100);
    EXPECT_EQ(corrections, 1);
    EXPECT_EQ(activateAction(QStringLiteral("correct-selection")).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(corrections, 2);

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
