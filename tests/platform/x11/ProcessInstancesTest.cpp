/*
 * Starts real "sleep" processes and checks that the lookup by program name finds their
 * identifiers, finds this process under its own name, and leaves out copies that belong to another
 * desktop session. The tests need a "sleep" program that can be started by name, and each child
 * has to be running before the lookup is made.
 */
#include "platform/linux/x11/ProcessInstances.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <array>

namespace ww::test {
namespace {

TEST(ProcessInstancesTest, FindsEveryProcessOfAProgramAndThisOne)
{
    EXPECT_EQ(ownProgramId(), QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    EXPECT_TRUE(runningProcessIdentifiers(ownProgramId()).contains(static_cast<qint32>(QCoreApplication::applicationPid())));

    // Two children, so that a lookup stopping at its first match would fail.
    std::array<QProcess, 2> sleepers;
    for (QProcess &sleeper : sleepers) {
        sleeper.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        // The identifier is known only once the child has started.
        ASSERT_TRUE(sleeper.waitForStarted());
    }
    // Taken once while both run, so killing the first child in the loop below does not disturb the
    // check of the second.
    const QList<qint32> found = runningProcessIdentifiers(QStringLiteral("sleep"));
    for (QProcess &sleeper : sleepers) {
        EXPECT_TRUE(found.contains(static_cast<qint32>(sleeper.processId())));
        sleeper.kill();
        sleeper.waitForFinished();
    }
    EXPECT_FALSE(runningProcessIdentifiers(QStringLiteral("sleep")).contains(static_cast<qint32>(sleepers[0].processId())));
    EXPECT_TRUE(runningProcessIdentifiers(QStringLiteral("no-such-program")).isEmpty());
}

TEST(ProcessInstancesTest, LeavesOutCopiesInAnotherSession)
{
    // qgetenv gives an empty array for an unset variable too, so this flag is what tells the two
    // apart when the environment is put back.
    const bool hadBus = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray ownBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // Gives this process a known bus address; a child counts as being in the same session when its
    // address equals this one.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/this-session/bus");
    const struct {
        const char *bus;
        bool counted;
    } cases[] = {{"unix:path=/run/user/this-session/bus", true}, {"unix:path=/run/user/another-session/bus", false}};
    for (const auto &c : cases) {
        QProcess sleeper;
        // Taken from the current environment, so a child differs from this process in the bus
        // address alone.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(c.bus));
        sleeper.setProcessEnvironment(environment);
        sleeper.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        ASSERT_TRUE(sleeper.waitForStarted());
        // Looks for this child's identifier instead of counting results, because other "sleep"
        // processes may be running on the machine.
        EXPECT_EQ(runningProcessIdentifiers(QStringLiteral("sleep")).contains(static_cast<qint32>(sleeper.processId())), c.counted)
            << c.bus;
        sleeper.kill();
        sleeper.waitForFinished();
    }
    // Later tests in the same program must see the bus address they would have seen without this
    // one.
    if (hadBus)
        qputenv("DBUS_SESSION_BUS_ADDRESS", ownBus);
    else
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

} // namespace
} // namespace ww::test
