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

    std::array<QProcess, 2> sleepers;
    for (QProcess &sleeper : sleepers) {
        sleeper.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        ASSERT_TRUE(sleeper.waitForStarted());
    }
    const QList<qint32> found = runningProcessIdentifiers(QStringLiteral("sleep"));
    for (QProcess &sleeper : sleepers) {
        EXPECT_TRUE(found.contains(static_cast<qint32>(sleeper.processId())));
        sleeper.kill();
        sleeper.waitForFinished();
    }
    EXPECT_FALSE(runningProcessIdentifiers(QStringLiteral("sleep")).contains(static_cast<qint32>(sleepers[0].processId())));
    EXPECT_TRUE(runningProcessIdentifiers(QStringLiteral("no-such-program")).isEmpty());
}

} // namespace
} // namespace ww::test
