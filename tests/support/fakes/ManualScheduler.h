/*
 * Keeps scheduled work in a list and runs it only when a test moves the clock. The list and the
 * handles given to callers share each entry, so a cancel through a handle is seen by the next
 * search for due work.
 */
#pragma once

#include "app/hotkey/indicator/IndicatorScheduler.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace ww::test {

// A scheduler on a clock the test moves: advanceTo() runs the work that has come due, in time order.
class ManualScheduler final : public IndicatorScheduler {
public:
    std::unique_ptr<ScheduledWork> schedule(std::chrono::milliseconds after, std::function<void()> work) override
    {
        auto entry = std::make_shared<Entry>(Entry{now + after, std::move(work)});
        entries.push_back(entry);
        return std::make_unique<Handle>(entry);
    }

    void advanceTo(std::chrono::milliseconds time)
    {
        // Searches afresh after each run, since work may schedule or cancel other work. If work
        // due at 100 schedules more after 50, advanceTo(200) runs both, at 100 and 150.
        for (;;) {
            std::shared_ptr<Entry> next;
            for (const auto &entry : entries) {
                // The strict comparison lets work scheduled first go first when due times are
                // equal.
                if (!entry->cancelled && !entry->ran && entry->due <= time && (!next || entry->due < next->due))
                    next = entry;
            }
            if (!next)
                break;
            now = next->due;
            // Marked before the call, so work that itself advances the clock is not run twice.
            next->ran = true;
            next->work();
        }
        now = time;
    }
    void advanceBy(std::chrono::milliseconds step) { advanceTo(now + step); }

    // Work that can still run.
    std::size_t pendingCount() const
    {
        std::size_t count = 0;
        for (const auto &entry : entries)
            count += !entry->cancelled && !entry->ran;
        return count;
    }

    std::chrono::milliseconds now{0};

private:
    struct Entry {
        std::chrono::milliseconds due;
        std::function<void()> work;
        bool cancelled = false;
        bool ran = false;
    };
    // Dropping the handle without cancel() leaves the work pending, as the list still holds the
    // entry.
    struct Handle final : ScheduledWork {
        explicit Handle(std::shared_ptr<Entry> entry) : entry(std::move(entry)) {}
        void cancel() override { entry->cancelled = true; }
        std::shared_ptr<Entry> entry;
    };
    std::vector<std::shared_ptr<Entry>> entries;
};

} // namespace ww::test
