#pragma once

#include "core/async/Sleeper.h"

#include <QList>

#include <functional>

namespace ww::test {

// A sleeper on a virtual clock: every wait returns at once, adds its length to `now` and is recorded.
class FakeSleeper final : public Sleeper {
public:
    using Sleeper::sleep;
    QCoro::Task<> sleep(int milliseconds) override
    {
        sleeps.append(milliseconds);
        now += milliseconds;
        if (onSleep)
            onSleep(now);
        co_return;
    }

    QList<int> sleeps;
    int now = 0;
    std::function<void(int now)> onSleep; // e.g. a change that happens at some moment
};

} // namespace ww::test
