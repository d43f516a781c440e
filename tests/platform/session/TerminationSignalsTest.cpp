#include "platform/linux/session/TerminationSignals.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace ww {
namespace {

// Each signal that ends a desktop program comes through the event loop to the terminate it was
// given, and the loop's own end is the exit; without the handler the signal kills the process.
TEST(TerminationSignalsDeathTest, EachSignalEndsTheLoopThroughTerminate)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(number);
        EXPECT_EXIT(
            {
                TerminationSignals handlers([] { QCoreApplication::exit(7); });
                if (!handlers.installed())
                    std::_Exit(1);
                QTimer::singleShot(0, [number] { std::raise(number); });
                std::_Exit(QCoreApplication::exec());
            },
            testing::ExitedWithCode(7), "");
    }
}

TEST(TerminationSignalsTest, ItsHandlersGoWithItAndASecondCanThenBeInstalled)
{
    struct sigaction before = {};
    sigaction(SIGTERM, nullptr, &before);
    {
        TerminationSignals handlers([] {});
        ASSERT_TRUE(handlers.installed());
        TerminationSignals second([] {});
        EXPECT_FALSE(second.installed()) << "one at a time";
    }
    struct sigaction after = {};
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    TerminationSignals again([] {});
    EXPECT_TRUE(again.installed());
}

} // namespace
} // namespace ww
