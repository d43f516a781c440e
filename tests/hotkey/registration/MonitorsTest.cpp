/*
 * Covers two monitors that report to the hotkey log. One verifies that a stored shortcut is still
 * registered, tries to enable it again if not, and logs the status together with what triggered
 * the check; it runs after a launch delay and after system events. The other lists the processes
 * of a program id and logs the number besides its own when that changes. Checks that the first
 * monitor schedules itself run from the event loop, so the tests pump it before reading the log.
 */
#include "app/hotkey/registration/HotkeyRegistrationMonitor.h"
#include "app/hotkey/registration/OtherInstanceMonitor.h"
#include "tests/support/fakes/RecordingHotkeyLogger.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace ww::test {
namespace {

using namespace std::chrono_literals;

struct FakeRegistrar final : HotkeyRegistrar {
    bool stored = true;
    bool registered = true;
    bool reenableWorks = true;
    int reenables = 0;
    bool hasShortcut() const override { return stored; }
    bool isRegistered() const override { return registered; }
    // The result is scripted: registered takes the value of reenableWorks, so asking
    // isRegistered() again afterwards shows either a recovery or a lasting loss.
    void reenable() override
    {
        ++reenables;
        registered = reenableWorks;
    }
};

// std::get throws on another kind of event, so a wrong log entry fails the test instead of being
// misread.
HotkeyLog::HotkeyRegistration registration(const HotkeyLogEvent &event)
{
    return std::get<HotkeyLog::HotkeyRegistration>(event);
}

struct MonitorFixture {
    FakeRegistrar registrar;
    RecordingHotkeyLogger logger;
    SystemEvents events;
    int failures = 0;
    // Stands last because it is built from the members above, which must exist before it and
    // outlast it.
    HotkeyRegistrationMonitor monitor{registrar, logger, events, 0ms, [this] { ++failures; }};
};

TEST(HotkeyRegistrationMonitorTest, StatusOfEachState)
{
    struct Case {
        const char *label;
        bool stored, registered, reenableWorks;
        HotkeyRegistrationStatus status;
        int reenables;
    };
    // The last row is unregistered too, yet reenable() is not called: with no shortcut stored
    // there is nothing to bring back and no failure to report.
    const Case cases[] = {
        {"registered", true, true, true, HotkeyRegistrationStatus::registered, 0},
        {"lost and registered again", true, false, true, HotkeyRegistrationStatus::reenabled, 1},
        {"lost for good", true, false, false, HotkeyRegistrationStatus::failed, 1},
        {"removed by the user", false, false, false, HotkeyRegistrationStatus::notSet, 0},
    };
    for (const Case &c : cases) {
        MonitorFixture f;
        f.registrar.stored = c.stored;
        f.registrar.registered = c.registered;
        f.registrar.reenableWorks = c.reenableWorks;
        EXPECT_EQ(f.monitor.verify(HotkeyCheckTrigger::wake), c.status) << c.label;
        EXPECT_EQ(f.registrar.reenables, c.reenables) << c.label;
        ASSERT_EQ(f.logger.events.size(), 1u) << c.label;
        EXPECT_EQ(registration(f.logger.events[0]).status, c.status) << c.label;
        EXPECT_EQ(registration(f.logger.events[0]).trigger, HotkeyCheckTrigger::wake) << c.label;
        EXPECT_EQ(f.failures, c.status == HotkeyRegistrationStatus::failed ? 1 : 0) << c.label;
    }
}

TEST(HotkeyRegistrationMonitorTest, FirstFailureIsReportedOnceAndEveryCheckLogged)
{
    MonitorFixture f;
    f.registrar.registered = false;
    f.registrar.reenableWorks = false;
    for (const HotkeyCheckTrigger trigger : {HotkeyCheckTrigger::launch, HotkeyCheckTrigger::wake, HotkeyCheckTrigger::menuClosed})
        EXPECT_EQ(f.monitor.verify(trigger), HotkeyRegistrationStatus::failed);
    EXPECT_EQ(f.failures, 1);
    EXPECT_EQ(f.logger.events.size(), 3u);
}

TEST(HotkeyRegistrationMonitorTest, EachEventChecksOnceAfterItAndTheLaunchCheckAfterTheDelay)
{
    MonitorFixture f;
    f.monitor.start();
    EXPECT_TRUE(f.logger.events.empty()) << "the launch check waits for the event loop";
    QCoreApplication::processEvents();
    ASSERT_EQ(f.logger.events.size(), 1u);
    EXPECT_EQ(registration(f.logger.events[0]).trigger, HotkeyCheckTrigger::launch);

    const std::pair<void (SystemEvents::*)(), HotkeyCheckTrigger> triggers[] = {
        {&SystemEvents::menuClosed, HotkeyCheckTrigger::menuClosed},
        {&SystemEvents::screenChanged, HotkeyCheckTrigger::screenChange},
        {&SystemEvents::woke, HotkeyCheckTrigger::wake},
    };
    for (const auto &[signal, trigger] : triggers) {
        // Emptied for each signal, so that the size of 1 below counts this event's check alone.
        f.logger.events.clear();
        emit(f.events.*signal)();
        EXPECT_TRUE(f.logger.events.empty()) << "checked after the work already waiting";
        QCoreApplication::processEvents();
        ASSERT_EQ(f.logger.events.size(), 1u);
        EXPECT_EQ(registration(f.logger.events[0]).trigger, trigger);
    }
}

TEST(HotkeyRegistrationMonitorTest, LaunchCheckWaitsForTheDelayAndNotAfterDestruction)
{
    FakeRegistrar registrar;
    RecordingHotkeyLogger logger;
    SystemEvents events;
    {
        // Due at 50 ms but destroyed at once, so its launch check must go with it. The live
        // monitor is due at 100 ms; by then a check left behind would have logged as well, giving
        // 2 entries instead of 1.
        HotkeyRegistrationMonitor gone(registrar, logger, events, 50ms, nullptr);
        gone.start();
    }
    HotkeyRegistrationMonitor monitor(registrar, logger, events, 100ms, nullptr);
    QElapsedTimer timer;
    timer.start();
    monitor.start();
    // The 2000 ms are an upper limit: the wait ends as soon as the log has an entry.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !logger.events.empty(); }, 2000));
    EXPECT_GE(timer.elapsed(), 100);
    EXPECT_EQ(logger.events.size(), 1u) << "the destroyed monitor, due earlier, checked nothing";
    emit events.woke();
    QCoreApplication::processEvents();
    EXPECT_EQ(logger.events.size(), 2u) << "only the live monitor follows the events";
}

TEST(OtherInstanceMonitorTest, LogsEachNewCountAndNeverCountsItself)
{
    RecordingHotkeyLogger logger;
    // The monitor's own process id is 1 and is left out, so {7, 8, 1} and {7, 8} both count 2. The
    // third run counts 0, which logs nothing but is remembered, so the 2 after it is new again.
    const QList<QList<qint32>> runs{{7, 8, 1}, {7, 8}, {1}, {9, 1, 7}};
    int run = 0;
    OtherInstanceMonitor monitor(QStringLiteral("wordwarden"), 1, logger, [&](const QString &programId) {
        EXPECT_EQ(programId, "wordwarden");
        // Relies on one lookup per check: a second one would shift the later runs and read past
        // the end of the list.
        return runs[run++];
    });
    EXPECT_TRUE(monitor.check());
    EXPECT_TRUE(monitor.check());
    EXPECT_FALSE(monitor.check());
    EXPECT_TRUE(monitor.check());
    ASSERT_EQ(logger.events.size(), 2u) << "counts 2, 2, 0, 2 log at the first and the fourth check";
    EXPECT_EQ(std::get<HotkeyLog::OtherInstanceRunning>(logger.events[0]).count, 2);
    EXPECT_EQ(std::get<HotkeyLog::OtherInstanceRunning>(logger.events[1]).count, 2);
}

} // namespace
} // namespace ww::test
