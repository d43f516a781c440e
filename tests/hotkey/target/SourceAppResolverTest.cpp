/*
 * Checks how the resolver finds the application a hotkey is meant for: another application in
 * front is taken at once, and if this program is in front, the last other one is activated and
 * waited for. The fakes script what is in front by the number of reads and record activations and
 * sleeps, so a test can tell how far the resolver got.
 */
#include "app/hotkey/target/SourceAppResolver.h"
#include "core/async/RunToCompletion.h"
#include "tests/support/fakes/FakeSleeper.h"

#include <gtest/gtest.h>

#include <functional>

namespace ww::test {
namespace {

constexpr qint32 ownPid = 100;
const TargetApp own{"org.wordwarden.Wordwarden", ownPid};
const TargetApp editor{"org.example.Editor", 200};

// The front changes as the script says, counted in reads.
struct ScriptedFrontmost final : FrontmostAppProvider {
    // Has to be set before resolve(): calling an empty std::function throws.
    std::function<std::optional<TargetApp>(int read)> front;
    mutable int reads = 0;
    // The number passed is the count before this read, so the first read gets 0. The counter is
    // mutable because the interface makes the method const.
    std::optional<TargetApp> frontmostApp() const override { return front(reads++); }
};

struct FixedTracker final : LastActiveAppTracking {
    std::optional<TargetApp> last;
    std::optional<TargetApp> lastOtherApp() const override { return last; }
};

struct RecordingActivator final : AppActivating {
    bool running = true;
    bool accepts = true;
    int activations = 0;
    bool isRunning(qint32) const override { return running; }
    bool activate(qint32) override
    {
        ++activations;
        return accepts;
    }
};

struct ResolverFixture {
    ScriptedFrontmost frontmost;
    FixedTracker tracker;
    RecordingActivator activator;
    FakeSleeper sleeper;
    // Declared after the fakes it refers to, since members are initialised in the order of their
    // declaration.
    SourceAppResolver resolver{frontmost, tracker, activator, sleeper, ownPid};
    std::optional<TargetApp> resolve() { return runToCompletion(resolver.resolve()); }
};

TEST(SourceAppResolverTest, AnotherFrontmostApplicationAtOnce)
{
    ResolverFixture f;
    f.frontmost.front = [](int) { return editor; };
    EXPECT_EQ(f.resolve(), editor);
    EXPECT_EQ(f.activator.activations, 0);
    EXPECT_TRUE(f.sleeper.sleeps.isEmpty());
}

TEST(SourceAppResolverTest, ThisApplicationInFrontActivatesTheLastOtherOne)
{
    ResolverFixture f;
    f.tracker.last = TargetApp{"", editor.pid}; // remembered without an id: reported as remembered
    // Read 0 finds this program and leads to the activation. Reads 1 and 2 still find it, with a
    // sleep of 50 after each, and read 3 finds the editor: two sleeps.
    f.frontmost.front = [](int read) { return read < 3 ? own : editor; };
    EXPECT_EQ(f.resolve(), (TargetApp{"", editor.pid}));
    EXPECT_EQ(f.activator.activations, 1);
    EXPECT_EQ(f.sleeper.sleeps, (QList<int>{50, 50}));
}

TEST(SourceAppResolverTest, FailuresGiveNothing)
{
    struct Case {
        const char *label;
        std::optional<TargetApp> front;
        std::optional<TargetApp> last;
        bool running;
        bool accepts;
        int activations;
        int sleeps;
    };
    // The two counts show where each attempt stops: no activation without a running application to
    // activate, and no sleep after a refused one.
    const Case cases[] = {
        {"no frontmost application", std::nullopt, editor, true, true, 0, 0},
        {"nothing remembered", own, std::nullopt, true, true, 0, 0},
        {"remembered application quit", own, editor, false, true, 0, 0},
        {"activation refused", own, editor, true, false, 1, 0},
        {"never comes to the front", own, editor, true, true, 1, 20},
    };
    for (const Case &c : cases) {
        ResolverFixture f;
        f.frontmost.front = [&](int) { return c.front; };
        f.tracker.last = c.last;
        f.activator.running = c.running;
        f.activator.accepts = c.accepts;
        EXPECT_EQ(f.resolve(), std::nullopt) << c.label;
        EXPECT_EQ(f.activator.activations, c.activations) << c.label;
        EXPECT_EQ(f.sleeper.sleeps.size(), c.sleeps) << c.label;
        // 21 reads for 20 sleeps: one before the activation, then one ahead of each sleep, with no
        // further read after the last.
        if (c.sleeps == 20) {
            EXPECT_EQ(f.frontmost.reads, 21) << "the first read, then 20 after activating";
        }
    }
}

} // namespace
} // namespace ww::test
